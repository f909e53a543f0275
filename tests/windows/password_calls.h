// What the tests' stand-ins for the Windows 95 family's password components
// (password_cpl.cpp, mpr_dll.cpp) share: they run inside the saver's
// process and append a line for each call to password-calls.txt in its
// current folder, with the platform family the process is told it runs on.
#pragma once

#include <windows.h>

#include <cstdio>

// Appends "NAME platform=ID DETAILS" to the calls' file; ID is the
// version record's platform id (1 for the Windows 95 family, 2 for NT).
inline void RecordPasswordCall(const char* name, const char* details) {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  const DWORD platform = GetVersionExA(&version) ? version.dwPlatformId : 0xFFFFFFFFu;
  FILE* file = std::fopen("password-calls.txt", "a");
  if (file == nullptr) return;
  std::fprintf(file, "%s platform=%lu %s\n", name, static_cast<unsigned long>(platform), details);
  std::fclose(file);
}
