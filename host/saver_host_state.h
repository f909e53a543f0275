// The host's one state record and its constants.
#pragma once

#include "platform/win32/win32.h"

using VerifyScreenSavePwdProc = BOOL(WINAPI*)(HWND window);
using ImmAssociateContextFn = HIMC(WINAPI*)(HWND window, HIMC context);

constexpr DWORD NoVerifyTick = 0xFFFFFFFFu;

struct SaverHostStateRecord {
  HINSTANCE Instance = nullptr;
  BOOL IsWin95Family = FALSE;
  HWND SaverWindow = nullptr;
  BOOL IsPreview = FALSE;
  BOOL IsClosing = FALSE;    // a close has been accepted; no more frames
  BOOL IsVerifying = FALSE;  // the password prompt is up
  HMODULE PasswordLibrary = nullptr;
  VerifyScreenSavePwdProc VerifyPasswordProc = nullptr;  // null while no password is in force
  UINT AutoPlayMessage = 0;                              // 0 when none is registered
  HMODULE ImeLibrary = nullptr;
  ImmAssociateContextFn ImmAssociateContextProc = nullptr;
  HIMC SavedInputContext = nullptr;
  POINT ReferenceCursor = {0, 0};       // mouse movement is measured from here
  DWORD LastVerifyTick = NoVerifyTick;  // end of the last verification; NoVerifyTick before any
};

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
