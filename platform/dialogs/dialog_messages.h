// Messages to dialogs and controls: the dialog manager's default processing,
// each control kind's own messages, click notifications and the keys that
// press buttons.
#pragma once

#include "platform/dialogs/dialog_records.h"
#include "platform/win32/win32.h"

#include <string>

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

// Caption text as FLTK labels take it: its symbol prefix '@' doubled so that
// it shows as itself.
std::string FltkLabelText(const std::string& text);
