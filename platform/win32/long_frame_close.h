// Our own: a window that closes at once even while its thread is drawing a
// long frame. The thread reads its input only between frames, and a frame
// can take seconds; meanwhile the platform watches the input and the
// termination signals on the side, and asks the window's owner whether they
// close it.
#pragma once

#include "platform/win32/win32.h"

// Whether `message` would close `window` at once, by its owner's rules: an
// input message (WM_KEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN,
// WM_MOUSEMOVE with the cursor at `cursor` in screen coordinates, or
// WM_ACTIVATEAPP with wParam 0 when the focus has gone to another window), or
// WM_CLOSE, which a termination signal sends. It is called on another thread
// while the window's thread is inside a paint, so it may only read state that
// a paint leaves alone, and it calls nothing of the platform.
using CloseAtOnceTest = BOOL (*)(HWND window, UINT message, WPARAM wParam, POINT cursor);

// Watches, for as long as the window lives, over the paints of its thread
// that take long (tens of milliseconds): an input or termination signal that
// `closes` answers TRUE for then takes the window off the screen at once,
// which also ends the grabs of a full-screen window, and WM_CLOSE is posted
// to it when the thread is back in its message loop (a termination signal
// posts its own). Short paints are left alone: their thread reads the input
// itself. One window at a time; FALSE when the window is not one of ours or
// the watch cannot be set up, and then input is read between frames only
// (always on Windows, which has no such watch).
BOOL WatchForCloseDuringLongFrames(HWND window, CloseAtOnceTest closes);

// TRUE once the watch has taken its window off the screen during a paint:
// that window is closing, so the paint in progress may stop where it is and
// skip the rest of its frame, its swap included; the close follows as soon
// as the thread is back in its loop. Cheap enough to ask every few thousand
// particles; any thread may ask. FALSE again once the window has gone.
BOOL FrameAbandoned();
