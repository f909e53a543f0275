// The handle table of the running dialogs and their controls, through which
// the Windows-style operations find them. A dialog's handle is its X window
// id; a control's handle comes from 0x20000000 up, a range X never hands
// out, and is never reused.
#pragma once

#include "platform/dialogs/dialog_records.h"
#include "platform/win32/win32.h"

// Enters a dialog whose window has been shown, and its controls, in the
// handle table; RemoveDialog takes them out again.
void RegisterDialog(DialogRecord* dialog);
void RemoveDialog(DialogRecord* dialog);

// The running dialog or control with the given handle, or null.
DialogRecord* FindDialog(HWND handle);
DialogControl* FindControl(HWND handle);

// The window a handle stands for on the screen: a control's dialog, any
// other handle itself (null stays null).
HWND ContainingWindow(HWND handle);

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
