// The joint between the host's window procedure and the saver window
// object: the object is attached at the window's first message and every
// message the host passes on goes through the object's message maps.
#pragma once

#include "platform/win32/win32.h"

// Hands a saver window message to g_pSaverWnd; 0 when there is no object.
LRESULT SaverWndBridge(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
