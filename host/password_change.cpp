#include "host/password_change.h"

namespace {
using PwdChangePasswordProc = DWORD (*)(LPCSTR provider, HWND owner, DWORD reserved1, LPVOID reserved2);
}  // namespace

void ChangeSaverPassword(HWND window) {
  HMODULE library = LoadLibraryA("MPR.DLL");
  if (library == nullptr) return;
  auto change = reinterpret_cast<PwdChangePasswordProc>(GetProcAddress(library, "PwdChangePasswordA"));
  if (change != nullptr) change("SCRSAVE", window, 0, nullptr);
  FreeLibrary(library);
}
