// The window procedure of the saver window class: what the host decides
// itself before a message reaches the window object.
#pragma once

#include "platform/win32/win32.h"

// Consumes the messages the host handles itself and passes the rest to the
// saver window object through its bridge.
LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
