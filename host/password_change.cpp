// The password-change mode: the platform's dialog, loaded at run time
// (password_change.h).
#include "host/password_change.h"

#include "platform/win32/proc_address.h"

namespace {
using PwdChangePasswordProc = DWORD(WINAPI*)(LPCSTR provider, HWND owner, DWORD reserved1, LPVOID reserved2);
}  // namespace

void ChangeSaverPassword(HWND window) {
  HMODULE library = LoadLibraryA("MPR.DLL");
  if (library == nullptr) return;
  auto change = GetProcAddressAs<PwdChangePasswordProc>(library, "PwdChangePasswordA");
  if (change != nullptr) change("SCRSAVE", window, 0, nullptr);
  FreeLibrary(library);
}
