// The rules by which the full-screen saver closes: a key, a button, a mouse
// movement beyond the threshold, loss of activation or a power event.
#pragma once

#include "platform/win32/win32.h"

// The default window procedure of the saver window object: the close rules,
// then the platform's default processing.
LRESULT SaverDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
