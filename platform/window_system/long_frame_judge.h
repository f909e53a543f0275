// The judging half of the watch over long frames
// (WatchForCloseDuringLongFrames, platform/win32/long_frame_close.h), as
// the rest of the window system sees it: the loop's notes to it and the
// end of the watch with its window. The back end's thread reads the input
// (back_end.h, "The watch over long frames").
#pragma once

#include "platform/win32/win32.h"

// The window's thread is back in its message loop, so whatever it painted
// is done.
void NoteMessageLoopEntered();
// The window's thread leaves its message loop to dispatch a paint of
// `window`, which may take long.
void NotePaintDispatched(HWND window);

// The window is going away: the watch over it ends, the back end's thread
// with it. Nothing for another window.
void EndLongFrameWatch(HWND window);
