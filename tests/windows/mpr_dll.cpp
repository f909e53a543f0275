// The tests' MPR.DLL: its PwdChangePasswordA shows nothing and records the
// call: the provider's name, the owner window and the foreground window of
// that moment (decimal handles), and the two reserved arguments.
#include "password_calls.h"

#include <cstdio>

extern "C" __declspec(dllexport) DWORD WINAPI
    PwdChangePasswordA(LPCSTR provider, HWND owner, DWORD reserved1, LPVOID reserved2) {
  char details[256];
  const auto number = [](HWND window) { return static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)); };
  std::snprintf(details, sizeof details, "provider=%s owner=%lu foreground=%lu reserved=%lu,%p",
                provider ? provider : "(null)", number(owner), number(GetForegroundWindow()),
                static_cast<unsigned long>(reserved1), reserved2);
  RecordPasswordCall("PwdChangePasswordA", details);
  return 0;
}
