// Where a profile file named by its bare name lives, and making that folder
// (profile_location.h; the layer's notes: platform/README.md).
#include "platform/profile/profile_location.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <sys/stat.h>

namespace {

// The value of an environment variable when it is an absolute path.
const char* AbsolutePathVariable(const char* name) {
  const char* value = std::getenv(name);
  return (value != nullptr && value[0] == '/') ? value : nullptr;
}

// Tells whether a name names a file inside a directory and nothing else.
bool IsBareFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

}  // namespace

bool FindProfileLocation(const char* fileName, ProfileLocation& location) {
  if (fileName == nullptr || !IsBareFileName(fileName)) return false;
  if (const char* config = AbsolutePathVariable("XDG_CONFIG_HOME")) {
    location.Directory = config;
  } else if (const char* home = AbsolutePathVariable("HOME")) {
    location.Directory = std::string(home) + "/.config";
  } else {
    return false;
  }
  while (location.Directory.size() > 1 && location.Directory.back() == '/') location.Directory.pop_back();
  location.Path = location.Directory + (location.Directory == "/" ? "" : "/") + fileName;
  return true;
}

bool CreateProfileDirectory(const ProfileLocation& location) {
  const std::string& directory = location.Directory;
  // Each component from the root down; the ones that exist are passed over.
  for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
    std::string part = directory.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info;
  return stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
