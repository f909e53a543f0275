// The profile functions on Windows with a bare file name placed in the
// user's application-data folder (%APPDATA%\Zorvane). The platform's own
// functions put a bare name in the Windows folder, which a standard user may
// not write: a 64-bit program is refused there and a 32-bit one is redirected
// to a store of its own, so the settings would be lost. A name with a folder
// is passed on as it is; so is a bare name when the user's folder cannot be
// found, as the platform would take it.
#include "platform/win32/win32.h"

#include <shlobj.h>

#include <cstring>
#include <string>

// win32.h renames the two functions to these; here the platform's own are meant.
#undef GetPrivateProfileStringA
#undef WritePrivateProfileStringA

namespace {

constexpr const char* ProgramFolder = "Zorvane";

bool IsBareName(LPCSTR fileName) { return std::strpbrk(fileName, "\\/:") == nullptr; }

// The file's full path in the user's folder, that folder made when `create`;
// the name as given when it is not bare or the folder is unknown.
std::string ProfilePath(LPCSTR fileName, bool create) {
  if (fileName == nullptr || !IsBareName(fileName)) return fileName != nullptr ? fileName : "";
  char appData[MAX_PATH] = {};
  const int folder = CSIDL_APPDATA | (create ? CSIDL_FLAG_CREATE : 0);
  if (FAILED(SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, appData))) return fileName;
  std::string directory = std::string(appData) + "\\" + ProgramFolder;
  if (create) CreateDirectoryA(directory.c_str(), nullptr);  // fails harmlessly when it exists
  std::string path = directory + "\\" + fileName;
  // The profile functions take paths of the platform's size only.
  return path.size() < static_cast<std::size_t>(MAX_PATH) ? path : std::string(fileName);
}

}  // namespace

DWORD GetUserProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size, LPCSTR fileName) {
  const std::string path = ProfilePath(fileName, false);
  return GetPrivateProfileStringA(section, key, defaultText, buffer, size, fileName ? path.c_str() : nullptr);
}

BOOL WriteUserProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  const std::string path = ProfilePath(fileName, true);
  return WritePrivateProfileStringA(section, key, value, fileName ? path.c_str() : nullptr);
}
