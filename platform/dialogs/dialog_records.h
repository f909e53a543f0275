// What the dialog manager knows of each running dialog and its controls,
// and the handle table through which the Windows-style operations find them.
// A dialog's handle is its X window id; a control's handle comes from
// 0x20000000 up, a range X never hands out, and is never reused.
#pragma once

#include "platform/dialogs/control_kind.h"
#include "platform/dialogs/dialog_display.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/win32/win32.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class Fl_Widget;
class Fl_Double_Window;

struct DialogControl {
  HWND Handle = nullptr;
  HWND Dialog = nullptr;
  DWORD Id = DialogNoId;
  ControlKind Kind = ControlKind::Other;
  DWORD Style = 0;
  bool IsDefault = false;    // the default push button
  std::string Text;          // the caption as given (labels, buttons, boxes)
  Fl_Widget* Widget = nullptr;  // owned by the dialog's window
  int RangeMin = 0;          // a slider's range (the platform's default 0..100)
  int RangeMax = 100;
};

struct DialogRecord {
  HWND Handle = nullptr;
  HWND Owner = nullptr;
  DLGPROC Proc = nullptr;
  DialogFont Font{};
  std::string Title;
  std::unique_ptr<Fl_Double_Window> Window;
  std::vector<std::unique_ptr<DialogControl>> Controls;  // template order
  std::deque<MSG> Posted;  // messages posted to the dialog or its controls
  bool Enabled = true;
  bool Ended = false;
  INT_PTR Result = 0;

  DialogRecord();
  ~DialogRecord();
};

// Enters a dialog whose window has been shown, and its controls, in the
// handle table; RemoveDialog takes them out again.
void RegisterDialog(DialogRecord* dialog);
void RemoveDialog(DialogRecord* dialog);

// The running dialog or control with the given handle, or null.
DialogRecord* FindDialog(HWND handle);
DialogControl* FindControl(HWND handle);

// Asks every running dialog to close (WM_CLOSE) and every box or chooser
// shown from one to go away; EndRequested then stays true.
void RequestEveryDialogEnd();
bool EndRequested();

// A fresh control handle.
HWND NewControlHandle();

// Makes the X back end hand the dialogs' handles to this layer; done before
// the first dialog runs.
void InstallDialogWindowOps();

// Sends the messages posted to the dialog and its controls, in order, until
// none is left or the dialog has ended.
void DeliverPostedMessages(DialogRecord& dialog);

// Delivers a message to a dialog's procedure with the dialog manager's own
// processing of what the procedure leaves unhandled.
LRESULT SendToDialog(DialogRecord& dialog, UINT message, WPARAM wParam, LPARAM lParam);

// A control's own handling of the messages sent to it.
LRESULT SendToControl(DialogControl& control, UINT message, WPARAM wParam, LPARAM lParam);

// Sets and reads a control's text: an edit's contents, any other control's caption.
void SetControlText(DialogControl& control, const char* text);
std::string ControlText(const DialogControl& control);

// Tells the dialog that a button or check box was clicked (WM_COMMAND with BN_CLICKED).
void NotifyClicked(DialogControl& control);

// The dialog manager's answers to keys and the close box: Enter presses the
// focused push button or else the default one, Escape and the close box cancel.
void PressEnter(DialogRecord& dialog);
void PressEscape(DialogRecord& dialog);
void PressCloseBox(DialogRecord& dialog);
