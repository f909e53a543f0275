// The watch over long frames (WatchForCloseDuringLongFrames) as the window
// code sees it: a window's destruction ends the watch over it; and the
// message loop's notes to it, the table's NoteMessageLoopEntered and
// NotePaintDispatched (window_system/back_end.h says what each means).
#pragma once

#include "platform/win32/win32.h"

// The window is going away: the watch over it ends, its thread is joined and
// its connection closed. Nothing for another window.
void EndLongFrameWatch(HWND window);

void NoteMessageLoopEntered();
void NotePaintDispatched(HWND window);
