// The version query, the registry read and the screen-saver-running state.
// Linux reports platform id 2 (not of the Windows 95 family) and has no
// "Control Panel\Desktop" key; the test hooks change both.
#include "platform/win32/name_compare.h"
#include "platform/win32/test_hooks.h"
#include "platform/win32/win32.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct RegistryValue {
  std::string Name;
  DWORD Value;
};

struct VersionAndRegistryState {
  DWORD PlatformId = VER_PLATFORM_WIN32_NT;
  std::vector<RegistryValue> DesktopValues;  // the key exists while non-empty
  TestScreenSaverRunningLog RunningLog{0, 0};
  // The one key that can be opened; its handle is this field's address.
  char DesktopKey = 0;
};

VersionAndRegistryState g_State;

HKEY DesktopKeyHandle() { return reinterpret_cast<HKEY>(&g_State.DesktopKey); }

// Reads the leading decimal number of text and moves past it and one dot.
DWORD TakeVersionNumber(const char*& text) {
  char* end = nullptr;
  unsigned long value = std::strtoul(text, &end, 10);
  text = (*end == '.') ? end + 1 : end;
  return static_cast<DWORD>(value);
}

}  // namespace

// Fills the version record: the running kernel's release numbers and the
// platform id (2 unless a test hook set another).
BOOL GetVersionExA(OSVERSIONINFOA* info) {
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) return FALSE;
  utsname system{};
  const char* release = (uname(&system) == 0) ? system.release : "";
  info->dwMajorVersion = TakeVersionNumber(release);
  info->dwMinorVersion = TakeVersionNumber(release);
  info->dwBuildNumber = TakeVersionNumber(release);
  info->dwPlatformId = g_State.PlatformId;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  return TRUE;
}

// Opens "Control Panel\Desktop" under HKEY_CURRENT_USER when a test hook gave
// it values; every other key, and that one on Linux, is not found.
LONG RegOpenKeyA(HKEY key, LPCSTR subKey, HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (key != HKEY_CURRENT_USER || !SameNameIgnoringCase(subKey, "Control Panel\\Desktop") ||
      g_State.DesktopValues.empty()) {
    return ERROR_FILE_NOT_FOUND;
  }
  *result = DesktopKeyHandle();
  return ERROR_SUCCESS;
}

// Reads a DWORD value of the open key. A null data pointer asks only for the
// type and size; a buffer smaller than 4 bytes gets ERROR_MORE_DATA.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (key != DesktopKeyHandle()) return ERROR_INVALID_HANDLE;
  for (const RegistryValue& value : g_State.DesktopValues) {
    if (!SameNameIgnoringCase(value.Name.c_str(), valueName)) continue;
    if (type != nullptr) *type = REG_DWORD;
    if (data == nullptr) {
      if (dataSize != nullptr) *dataSize = sizeof(DWORD);
      return ERROR_SUCCESS;
    }
    if (dataSize == nullptr) return ERROR_INVALID_PARAMETER;
    if (*dataSize < sizeof(DWORD)) {
      *dataSize = sizeof(DWORD);
      return ERROR_MORE_DATA;
    }
    std::memcpy(data, &value.Value, sizeof(DWORD));
    *dataSize = sizeof(DWORD);
    return ERROR_SUCCESS;
  }
  return ERROR_FILE_NOT_FOUND;
}

// Closes a key that RegOpenKeyA opened.
LONG RegCloseKey(HKEY key) { return key == DesktopKeyHandle() ? ERROR_SUCCESS : ERROR_INVALID_HANDLE; }

// Only the screen-saver-running state is known. Linux has no such state: the
// call is noted for the test hook, the previous value reported, and nothing
// else happens.
BOOL SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT) {
  if (action != SPI_SCREENSAVERRUNNING) return FALSE;
  if (pvParam != nullptr) *static_cast<BOOL*>(pvParam) = static_cast<BOOL>(g_State.RunningLog.LastState);
  g_State.RunningLog.Calls += 1;
  g_State.RunningLog.LastState = uiParam;
  return TRUE;
}

void TestHookSetPlatformId(DWORD platformId) { g_State.PlatformId = platformId; }

void TestHookSetRegistryDword(const char* valueName, DWORD value) {
  for (RegistryValue& existing : g_State.DesktopValues) {
    if (SameNameIgnoringCase(existing.Name.c_str(), valueName)) {
      existing.Value = value;
      return;
    }
  }
  g_State.DesktopValues.push_back({valueName, value});
}

void TestHookClearRegistry() { g_State.DesktopValues.clear(); }

TestScreenSaverRunningLog TestHookScreenSaverRunningLog() { return g_State.RunningLog; }

void TestHookResetScreenSaverRunningLog() { g_State.RunningLog = {0, 0}; }
