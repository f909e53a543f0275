// The watch over long frames (WatchForCloseDuringLongFrames) as the message
// loop and the window code see it: the loop says when its thread comes back
// and when it leaves with a paint to dispatch, and a window's destruction
// ends the watch over it.
#pragma once

#include "platform/win32/win32.h"

// The window's thread is back in its message loop: whatever it paints is
// done.
void NoteMessageLoopEntered();

// The window's thread leaves its message loop to dispatch a paint of
// `window`, which may take long.
void NotePaintDispatched(HWND window);

// The window is going away: the watch over it ends, its thread is joined and
// its connection closed. Nothing for another window.
void EndLongFrameWatch(HWND window);
