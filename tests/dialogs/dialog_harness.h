// Running real dialogs from a test: a recording dialog procedure whose
// answers a test sets, fixture templates, and xdotool acting on the dialog
// window from outside, as a user would.
#pragma once

#include "platform/module_resources/resource_table.h"
#include "platform/win32/win32.h"

#include <functional>
#include <string>
#include <vector>

namespace dialog_harness {

struct SeenMessage {
  HWND Window;
  UINT Message;
  WPARAM WParam;
  LPARAM LParam;
};

// What the recording procedure does; reset for every test.
struct Script {
  INT_PTR InitResult = TRUE;
  std::function<void(HWND)> OnInit;
  // Answers WM_COMMAND; by default OK and Cancel end the dialog with their id.
  std::function<INT_PTR(HWND, WPARAM, LPARAM)> OnCommand;
  // Answers any other message; 0 (not handled) by default.
  std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> OnOther;
  std::vector<SeenMessage> Seen;
};

Script& CurrentScript();
void ResetScript();

// The dialog procedure that records every message and follows the script.
INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The WM_COMMAND messages seen, as (id, notification, control handle).
struct SeenCommand {
  int Id;
  int Code;
  HWND Control;
};
std::vector<SeenCommand> SeenCommands();

// Numbers of the messages seen, in order.
std::vector<UINT> SeenNumbers();

// Runs xdotool in the background once a window titled exactly `title` is
// viewable: gives it the keyboard focus, then runs one xdotool for each of
// `steps` (its arguments, where %1 stands for the window's id; "type" takes
// the rest of its step as text). Returns at once. A test's last step should
// end the dialog, so that no key is left over for the next test's window.
void ActOnWindow(const std::string& title, const std::vector<std::string>& steps);

// Stops whatever ActOnWindow started that is still running.
void StopActions();

// Sends the window manager's close request (WM_DELETE_WINDOW) to a window
// from another X client, as a click on the close box does.
void RequestClose(HWND window);

// The test's own scratch directory (made fresh).
std::string ScratchDirectory(const std::string& name);

}  // namespace dialog_harness
