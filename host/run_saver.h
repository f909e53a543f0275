// The saver window's run: its class, its creation in full screen or as a
// preview, and the message loop until it is gone.
#pragma once

#include "platform/win32/win32.h"

// Runs the saver: full screen when parent is null, else as a preview inside
// parent. Returns the exit code.
int RunSaver(HWND parent);

// Registers the saver window class and creates the window of the mode (a
// preview inside parent, or full screen); null when that fails. RunSaver's
// first half, without the single-instance test and the password library.
HWND CreateSaverWindow(HWND parent);
