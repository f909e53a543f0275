// The handle table of running dialogs and their controls, and the window
// operations through which the X back end reaches them.
#include "platform/dialogs/dialog_registry.h"

#include "platform/dialogs/dialog_messages.h"
#include "platform/win32/window_router.h"
#include "platform/window_system/window_handles.h"

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Widget.H>

#include <algorithm>

namespace {

struct DialogRegistry {
  // Made at the first use and never destroyed, so that a window operation
  // made during static destruction still finds an empty table.
  std::vector<DialogRecord*>* Running = nullptr;
  bool EndRequested = false;
};
constinit DialogRegistry g_Registry;

std::vector<DialogRecord*>& RunningDialogs() {
  if (g_Registry.Running == nullptr) g_Registry.Running = new std::vector<DialogRecord*>();
  return *g_Registry.Running;
}

// The dialog a handle belongs to: the dialog itself or a control's dialog.
DialogRecord* DialogOf(HWND handle) { return FindDialog(ContainingWindow(handle)); }

bool Owns(HWND window) { return DialogOf(window) != nullptr; }

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (DialogRecord* dialog = FindDialog(window)) return SendToDialog(*dialog, message, wParam, lParam);
  if (DialogControl* control = FindControl(window)) return SendToControl(*control, message, wParam, lParam);
  return 0;
}

BOOL Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogRecord* dialog = DialogOf(window);
  if (dialog == nullptr) return FALSE;
  dialog->Posted.push_back(MSG{window, message, wParam, lParam, 0, {0, 0}});
  return TRUE;
}

BOOL SetText(HWND window, LPCSTR text) {
  return Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : "")) != 0 ? TRUE : FALSE;
}

int GetText(HWND window, LPSTR buffer, int maxCount) {
  if (buffer == nullptr || maxCount <= 0) return 0;
  buffer[0] = '\0';
  return static_cast<int>(Send(window, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

// Returns nonzero when the window was disabled before, as the platform does.
BOOL Enable(HWND window, BOOL enable) {
  if (DialogRecord* dialog = FindDialog(window)) {
    const bool wasDisabled = !dialog->Enabled;
    dialog->Enabled = enable != FALSE;
    return wasDisabled ? TRUE : FALSE;
  }
  DialogControl* control = FindControl(window);
  if (control == nullptr || control->Widget == nullptr) return FALSE;
  const bool wasDisabled = control->Widget->active() == 0;
  if (enable != FALSE) {
    control->Widget->activate();
  } else {
    control->Widget->deactivate();
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsEnabled(HWND window) {
  if (DialogRecord* dialog = FindDialog(window)) return dialog->Enabled ? TRUE : FALSE;
  DialogControl* control = FindControl(window);
  if (control == nullptr || control->Widget == nullptr) return FALSE;
  return control->Widget->active() != 0 ? TRUE : FALSE;
}

HWND GetItem(HWND dialogHandle, int id) {
  DialogRecord* dialog = FindDialog(dialogHandle);
  if (dialog == nullptr || static_cast<DWORD>(id) == DialogNoId) return nullptr;
  for (const auto& control : dialog->Controls) {
    if (control->Id == static_cast<DWORD>(id)) return control->Handle;
  }
  return nullptr;
}

// A control's parent is its dialog; a dialog's is its owner.
HWND Parent(HWND window) {
  if (DialogRecord* dialog = FindDialog(window)) return dialog->Owner;
  if (DialogControl* control = FindControl(window)) return control->Dialog;
  return nullptr;
}

const DialogWindowOps Ops = {Owns, Send, Post, SetText, GetText, Enable, IsEnabled, GetItem, Parent};

}  // namespace

void RegisterDialog(DialogRecord* dialog) { RunningDialogs().push_back(dialog); }

void RemoveDialog(DialogRecord* dialog) {
  auto& dialogs = RunningDialogs();
  dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), dialog), dialogs.end());
}

DialogRecord* FindDialog(HWND handle) {
  if (handle == nullptr) return nullptr;
  for (DialogRecord* dialog : RunningDialogs()) {
    if (dialog->Handle == handle) return dialog;
  }
  return nullptr;
}

DialogControl* FindControl(HWND handle) {
  if (handle == nullptr) return nullptr;
  for (DialogRecord* dialog : RunningDialogs()) {
    for (const auto& control : dialog->Controls) {
      if (control->Handle == handle) return control.get();
    }
  }
  return nullptr;
}

HWND ContainingWindow(HWND handle) {
  if (DialogControl* control = FindControl(handle)) return control->Dialog;
  return handle;
}

void RequestEveryDialogEnd() {
  g_Registry.EndRequested = true;
  for (DialogRecord* dialog : RunningDialogs()) Post(dialog->Handle, WM_CLOSE, 0, 0);
}

bool EndRequested() { return g_Registry.EndRequested; }

HWND NewControlHandle() { return NewWindowHandle(); }

void DeliverPostedMessages(DialogRecord& dialog) {
  while (!dialog.Posted.empty() && !dialog.Ended) {
    const MSG message = dialog.Posted.front();
    dialog.Posted.pop_front();
    Send(message.hwnd, message.message, message.wParam, message.lParam);
  }
}

// The table is made before another thread can reach it through the operations.
void InstallDialogWindowOps() {
  RunningDialogs();
  SetDialogWindowOps(&Ops);
}
