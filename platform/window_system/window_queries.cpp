// Reading and changing windows by handle. Our windows answer from their
// records; dialog handles go to the dialogs; any other handle is a window of
// another program, which the back end reads from the display (a vanished or
// made-up one is only a failed call).
#include "platform/win32/window_router.h"
#include "platform/window_system/back_end.h"
#include "platform/window_system/window_table.h"

#include <cstdint>

BOOL GetClientRect(HWND window, LPRECT rect) {
  if (rect == nullptr) return FALSE;
  if (WindowRecord* record = FindWindowRecord(window)) {
    *rect = RECT{0, 0, record->Width, record->Height};
    return TRUE;
  }
  return ActiveBackEnd().ForeignClientRect(window, rect) ? TRUE : FALSE;
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
  if (point == nullptr) return FALSE;
  return ActiveBackEnd().TranslateToScreen(window, point) ? TRUE : FALSE;
}

// The parent (or owner) of a window; null for a top-level window.
HWND GetParent(HWND window) {
  if (const DialogWindowOps* dialogs = DialogOwnerOf(window)) return dialogs->Parent(window);
  if (WindowRecord* record = FindWindowRecord(window)) return record->Parent;
  return ActiveBackEnd().ForeignParent(window);
}

BOOL IsWindow(HWND window) {
  if (window == nullptr) return FALSE;
  if (DialogOwnerOf(window) != nullptr || FindWindowRecord(window) != nullptr) return TRUE;
  return ActiveBackEnd().ForeignExists(window) ? TRUE : FALSE;
}

// Any program's top-level window, ours included, as the display lists them.
HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  return ActiveBackEnd().FindTopLevelWindow(className, windowName);
}

// GWL_HINSTANCE: the instance the window was created with; 0 otherwise.
LONG GetWindowLongA(HWND window, int index) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || index != GWL_HINSTANCE) return 0;
  return static_cast<LONG>(reinterpret_cast<std::uintptr_t>(record->Instance));
}

// GWLP_HINSTANCE: the instance the window was created with, at full width;
// 0 otherwise.
LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || index != GWLP_HINSTANCE) return 0;
  return reinterpret_cast<LONG_PTR>(record->Instance);
}

// Sets a title through WM_SETTEXT (which the window may refuse).
BOOL SetWindowTextA(HWND window, LPCSTR text) {
  if (const DialogWindowOps* dialogs = DialogOwnerOf(window)) return dialogs->SetText(window, text);
  if (FindWindowRecord(window) == nullptr) return FALSE;
  return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

// Ours through WM_GETTEXT, another program's as the display has it.
int GetWindowTextA(HWND window, LPSTR buffer, int maxCount) {
  if (const DialogWindowOps* dialogs = DialogOwnerOf(window)) return dialogs->GetText(window, buffer, maxCount);
  if (buffer == nullptr || maxCount <= 0) return 0;
  buffer[0] = 0;
  if (FindWindowRecord(window) != nullptr) {
    return static_cast<int>(
        SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
  }
  return ActiveBackEnd().ForeignTitle(window, buffer, maxCount);
}

BOOL EnableWindow(HWND window, BOOL enable) {
  if (const DialogWindowOps* dialogs = DialogOwnerOf(window)) return dialogs->Enable(window, enable);
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  bool wasDisabled = !record->Enabled;
  record->Enabled = enable != FALSE;
  if (wasDisabled == (enable != FALSE)) record->Proc(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

// Windows of other programs count as enabled.
BOOL IsWindowEnabled(HWND window) {
  if (const DialogWindowOps* dialogs = DialogOwnerOf(window)) return dialogs->IsEnabled(window);
  if (WindowRecord* record = FindWindowRecord(window)) return record->Enabled ? TRUE : FALSE;
  return IsWindow(window);
}

// A dialog's control by id; for our windows, a child created with that id.
HWND GetDlgItem(HWND dialog, int id) {
  if (const DialogWindowOps* dialogs = DialogOwnerOf(dialog)) return dialogs->GetItem(dialog, id);
  for (auto& record : WindowRecords()) {
    if (record->Parent == dialog && (record->Style & WS_CHILD) &&
        reinterpret_cast<std::uintptr_t>(record->Menu) == static_cast<std::uintptr_t>(id)) {
      return record->Handle;
    }
  }
  return nullptr;
}
