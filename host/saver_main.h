// The program's start: the mode dispatcher and the modes it runs besides the
// saver window.
#pragma once

#include "platform/win32/win32.h"

// Reads the mode from the command-line tail, runs it and returns the exit
// code.
int SaverMain(HINSTANCE instance, const char* tail);

// The configuration dialog, modal, owned by parent (no owner when null):
// 1 after OK, 2 after Cancel, -1 when it cannot be made.
int ShowConfigDialog(HWND parent);

// Runs before the configuration dialog is shown; this program has nothing to
// prepare.
BOOL PrepareConfigDialog(HINSTANCE instance);

// The platform's dialog for changing the screen-saver password, owned by
// window; nothing when the platform has no such dialog.
void ChangeSaverPassword(HWND window);
