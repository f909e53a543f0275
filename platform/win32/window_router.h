// The seam between the X back end and the dialogs. Dialog windows and their
// controls are owned by platform/dialogs; the window operations of the X back
// end (SendMessageA, SetWindowTextA, GetWindowTextA, EnableWindow, IsWindow,
// GetDlgItem, ...) hand a handle that the dialogs own to these operations
// instead of treating it as an X window of their own.
#pragma once

#include "platform/win32/win32.h"

struct DialogWindowOps {
  bool (*Owns)(HWND window);  // a dialog or one of its controls
  LRESULT (*Send)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL (*Post)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL (*SetText)(HWND window, LPCSTR text);
  int (*GetText)(HWND window, LPSTR buffer, int maxCount);
  BOOL (*Enable)(HWND window, BOOL enable);
  BOOL (*IsEnabled)(HWND window);
  HWND (*GetItem)(HWND dialog, int id);
  HWND (*Parent)(HWND window);
};

// Installed once by platform/dialogs; null until then.
void SetDialogWindowOps(const DialogWindowOps* ops);
const DialogWindowOps* GetDialogWindowOps();
