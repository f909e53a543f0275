// The watch over long frames (WatchForCloseDuringLongFrames) as the window
// code sees it: a window's destruction ends the watch over it. The message
// loop's notes to the watch, when its thread comes back and when it leaves
// with a paint to dispatch, are declared in window_system/back_end.h.
#pragma once

#include "platform/win32/win32.h"

// The window is going away: the watch over it ends, its thread is joined and
// its connection closed. Nothing for another window.
void EndLongFrameWatch(HWND window);
