// Window life as the back end sees it.
#pragma once

#include "platform/win32/win32.h"

// Runs the destruction of one of our windows exactly once: WM_DESTROY, its
// own child windows, WM_NCDESTROY, then the native window (unless the
// display has destroyed it already) and the record. False when there was
// nothing to do.
bool DestroyWindowRecord(HWND window, bool displayDestroyedIt);
