// The configuration mode: the dialog of template 2003 under the dialog
// object's bridge.
#pragma once

#include "platform/win32/win32.h"

// The configuration dialog, modal, owned by parent (no owner when null):
// 1 after OK, 2 after Cancel, -1 when it cannot be made.
int ShowConfigDialog(HWND parent);

// Runs before the configuration dialog is shown; this program has nothing to
// prepare.
BOOL PrepareConfigDialog(HINSTANCE instance);
