// The host's one state record and its constants.
#pragma once

#include "platform/win32/win32.h"

using VerifyScreenSavePwdProc = BOOL(WINAPI*)(HWND window);
using ImmAssociateContextFn = HIMC(WINAPI*)(HWND window, HIMC context);

struct SaverHostStateRecord {
  HINSTANCE Instance;
  BOOL IsWin95Family;
  HWND SaverWindow;
  BOOL IsPreview;
  BOOL IsClosing;    // a close has been accepted; no more frames
  BOOL IsVerifying;  // the password prompt is up
  HMODULE PasswordLibrary;
  VerifyScreenSavePwdProc VerifyPasswordProc;  // null while no password is in force
  UINT AutoPlayMessage;                        // 0 when none is registered
  HMODULE ImeLibrary;
  ImmAssociateContextFn ImmAssociateContextProc;
  HIMC SavedInputContext;
  POINT ReferenceCursor;  // mouse movement is measured from here
  DWORD LastVerifyTick;   // end of the last verification; NoVerifyTick before any
};

constexpr DWORD NoVerifyTick = 0xFFFFFFFFu;

// The process-wide instance.
extern SaverHostStateRecord SaverHostState;

// The largest movement, |dx| + |dy| in pixels, that keeps the saver running.
constexpr DWORD MouseMoveThreshold = 4;
// Closes within this many milliseconds of a password prompt are refused.
constexpr DWORD VerifyDebounceMs = 200;
// Sent by the host to its own window to run the password check.
constexpr UINT VerifyPasswordMessage = WM_APP;

constexpr const char* SaverWindowClassName = "WindowsScreenSaverClass";
constexpr const char* FullScreenTitle = "Screen Saver";
constexpr const char* PreviewTitle = "Preview";
