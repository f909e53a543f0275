// The Windows 95 family's password check, its library and the
// screen-saver-running state (password_check.h).
#include "host/password_check.h"

#include "host/saver_host_state.h"
#include "platform/win32/proc_address.h"

namespace {

constexpr const char* DesktopKey = "Control Panel\\Desktop";
constexpr const char* UsePasswordValue = "ScreenSaveUsePassword";

// The user's password switch: the registry value read as a number of at
// most 4 bytes, little-endian; a shorter value gives its bytes zero-extended.
bool PasswordSwitchOn(HKEY key) {
  BYTE data[4] = {0, 0, 0, 0};
  DWORD size = sizeof(data);
  if (RegQueryValueExA(key, UsePasswordValue, nullptr, nullptr, data, &size) != ERROR_SUCCESS) return false;
  DWORD value = 0;
  for (DWORD i = 0; i < size && i < sizeof(data); ++i) value |= static_cast<DWORD>(data[i]) << (8 * i);
  return value != 0;
}

}  // namespace

// Runs the password check inside the window's own message handling, at most
// once at a time and not again within the debounce time of the last one.
BOOL VerifySaverPassword(HWND window) {
  SaverHostStateRecord& host = SaverHostState;
  if (host.IsVerifying || host.IsClosing) return FALSE;
  if (host.VerifyPasswordProc == nullptr) {
    host.IsClosing = TRUE;
    return TRUE;
  }
  const DWORD now = GetTickCount();
  if (host.LastVerifyTick != NoVerifyTick && now - host.LastVerifyTick < VerifyDebounceMs) return FALSE;

  host.IsVerifying = TRUE;
  // Ticks already queued would draw frames the moment the prompt is up.
  MSG pending{};
  PeekMessageA(&pending, window, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD);
  PeekMessageA(&pending, window, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD);
  const LRESULT answer = SendMessageA(window, VerifyPasswordMessage, 0, 0);
  host.IsClosing = answer != 0 ? TRUE : FALSE;
  host.IsVerifying = FALSE;
  if (!host.IsClosing) SetCursor(nullptr);
  host.LastVerifyTick = GetTickCount();
  return host.IsClosing;
}

void LoadPasswordLibrary() {
  SaverHostStateRecord& host = SaverHostState;
  if (!host.IsWin95Family) return;
  if (host.PasswordLibrary != nullptr) ReleasePasswordLibrary();
  HKEY key = nullptr;
  if (RegOpenKeyA(HKEY_CURRENT_USER, DesktopKey, &key) != ERROR_SUCCESS) return;
  if (PasswordSwitchOn(key)) {
    host.PasswordLibrary = LoadLibraryA("PASSWORD.CPL");
    if (host.PasswordLibrary != nullptr) {
      host.VerifyPasswordProc = GetProcAddressAs<VerifyScreenSavePwdProc>(host.PasswordLibrary, "VerifyScreenSavePwd");
      if (host.VerifyPasswordProc != nullptr) {
        SetScreenSaverRunning(TRUE);
      } else {
        ReleasePasswordLibrary();
      }
    }
  }
  RegCloseKey(key);
}

// The running state goes off with the check function.
void ReleasePasswordLibrary() {
  SaverHostStateRecord& host = SaverHostState;
  if (!host.IsWin95Family || host.PasswordLibrary == nullptr) return;
  FreeLibrary(host.PasswordLibrary);
  host.PasswordLibrary = nullptr;
  if (host.VerifyPasswordProc != nullptr) {
    host.VerifyPasswordProc = nullptr;
    SetScreenSaverRunning(FALSE);
  }
}

void SetScreenSaverRunning(BOOL on) {
  if (!SaverHostState.IsWin95Family) return;
  BOOL previous = FALSE;
  SystemParametersInfoA(SPI_SCREENSAVERRUNNING, static_cast<UINT>(on), &previous, 0);
}
