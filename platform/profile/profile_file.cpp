// GetPrivateProfileStringA and WritePrivateProfileStringA over real INI files
// in the per-user configuration directory. A write replaces the whole file
// atomically (profile_replace.h). Writers in one directory take turns (a lock
// on the directory, profile_directory_lock.h), so two processes that write
// keys at the same time never lose each other's keys. Reads of an unchanged
// file reuse the text read before (profile_snapshot.h). Only what the program
// uses is here: no listing of keys or sections, no deletion.
#include "platform/win32/win32.h"

#include "platform/profile/file_descriptor.h"
#include "platform/profile/profile_directory_lock.h"
#include "platform/profile/profile_location.h"
#include "platform/profile/profile_replace.h"
#include "platform/profile/profile_snapshot.h"
#include "platform/profile/profile_text.h"
#include "platform/win32/text_buffer.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the profile file really is: a symbolic link in its place (a user's
// dotfiles) is followed, so that the rename replaces the file and keeps the link.
ProfileLocation ResolveLinkedFile(const ProfileLocation& location) {
  struct stat info;
  if (lstat(location.Path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return location;
  char* target = realpath(location.Path.c_str(), nullptr);
  if (target == nullptr) return location;
  ProfileLocation resolved;
  resolved.Path = target;
  std::free(target);
  std::size_t slash = resolved.Path.rfind('/');
  resolved.Directory = slash == 0 ? "/" : resolved.Path.substr(0, slash);
  return resolved;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
  if (buffer == nullptr || size == 0) return 0;
  std::string_view result = defaultText != nullptr ? defaultText : "";
  ProfileLocation location;
  if (section != nullptr && key != nullptr && FindProfileLocation(fileName, location)) {
    const ProfileFileSnapshot& contents = ReadProfileFile(location.Path);
    if (contents.State() == FileState::Read) {
      if (auto span = contents.Find(section, key)) {
        result = std::string_view(contents.Text()).substr(span->Begin, span->End - span->Begin);
      }
    }
  }
  return static_cast<DWORD>(CopyTextToBuffer(result, buffer, size));
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (section == nullptr || key == nullptr || value == nullptr) return FALSE;
  ProfileLocation location;
  if (!FindProfileLocation(fileName, location) || !CreateProfileDirectory(location)) return FALSE;
  location = ResolveLinkedFile(location);

  FileDescriptor directory(open(location.Directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const std::string name = location.Path.substr(location.Path.rfind('/') + 1);
  DirectoryLock lock = LockProfileDirectory(directory.Get(), location.Directory, name.c_str());
  if (lock == DirectoryLock::Failed) return FALSE;
  if (lock == DirectoryLock::Taken) RemoveStaleTemporaryFiles(location.Directory, name);
  const ProfileFileSnapshot& contents = ReadProfileFile(location.Path);
  if (contents.State() == FileState::Unreadable) return FALSE;
  // A file the user made read-only stays as it is, as it would in place.
  if (contents.State() == FileState::Read && access(location.Path.c_str(), W_OK) != 0) return FALSE;

  if (!IsWritableProfileSection(section) || !IsWritableProfileKey(key)) return FALSE;
  // A key that is there already is changed where the section's index found
  // it, which is where SetProfileValue would change it, without another pass
  // over a large file; a value that stays the same writes nothing.
  std::optional<ProfileValueSpan> found;
  if (contents.State() == FileState::Read) found = contents.Find(section, key);
  const std::string_view line = ProfileValueLine(value);
  if (found && std::string_view(contents.Text()).substr(found->Begin, found->End - found->Begin) == line) return TRUE;
  std::string text = contents.Text();
  if (found) {
    text.replace(found->Begin, found->End - found->Begin, line);
  } else if (!SetProfileValue(text, section, key, value)) {
    return FALSE;
  }
  const mode_t mode = contents.Mode();
  ForgetProfileFile();
  return ReplaceProfileFile(directory.Get(), location.Directory, location.Path, text, mode) ? TRUE : FALSE;
}
