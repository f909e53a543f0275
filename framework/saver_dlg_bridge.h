// The joint between the dialog manager and the dialog object: the dialog is
// attached to g_pSaverDlg at its first message and every message goes
// through the object's message maps.
#pragma once

#include "platform/win32/win32.h"

// The dialog procedure the configuration mode runs the dialog with: attaches
// the dialog window to g_pSaverDlg at its first message and hands it every
// message.
INT_PTR CALLBACK SaverDlgBridge(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
