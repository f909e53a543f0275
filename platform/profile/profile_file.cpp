// GetPrivateProfileStringA and WritePrivateProfileStringA over real INI files
// in the per-user configuration directory. A write replaces the whole file
// atomically (profile_replace.h). Writers in one directory take turns (a lock
// on the directory, profile_directory_lock.h), so two processes that write
// keys at the same time never lose each other's keys. Only what the program
// uses is here: no listing of keys or sections, no deletion.
#include "platform/win32/win32.h"

#include "platform/profile/file_descriptor.h"
#include "platform/profile/profile_directory_lock.h"
#include "platform/profile/profile_location.h"
#include "platform/profile/profile_replace.h"
#include "platform/profile/profile_text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class FileState { Missing, Read, Unreadable };

// What reading a profile file found.
struct FileContents {
  FileState State = FileState::Missing;
  std::string Text;
  mode_t Mode = 0600;  // permission bits of the file that was read
};

// Reads a whole regular file. Anything that is not one (a directory, a FIFO)
// is unreadable; the file not being there is a state of its own.
FileContents ReadProfileFile(const std::string& path) {
  FileContents contents;
  // NOTE: O_NONBLOCK so that a FIFO in the file's place cannot hang the open.
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    contents.State = (errno == ENOENT) ? FileState::Missing : FileState::Unreadable;
    return contents;
  }
  contents.State = FileState::Unreadable;
  struct stat info;
  if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return contents;
  contents.Mode = info.st_mode & 07777;
  char chunk[16384];
  for (;;) {
    ssize_t got = read(file.Get(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return contents;
    if (got == 0) break;
    contents.Text.append(chunk, static_cast<std::size_t>(got));
  }
  contents.State = FileState::Read;
  return contents;
}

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
  FileContents contents;
  if (section != nullptr && key != nullptr && FindProfileLocation(fileName, location)) {
    contents = ReadProfileFile(location.Path);
    if (contents.State == FileState::Read) {
      if (auto span = FindProfileValue(contents.Text, section, key)) {
        result = std::string_view(contents.Text).substr(span->Begin, span->End - span->Begin);
      }
    }
  }
  std::size_t copied = std::min<std::size_t>(result.size(), size - 1);
  std::memcpy(buffer, result.data(), copied);
  buffer[copied] = '\0';
  return static_cast<DWORD>(copied);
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
  FileContents contents = ReadProfileFile(location.Path);
  if (contents.State == FileState::Unreadable) return FALSE;
  // A file the user made read-only stays as it is, as it would in place.
  if (contents.State == FileState::Read && access(location.Path.c_str(), W_OK) != 0) return FALSE;

  std::string text = contents.Text;
  if (!SetProfileValue(text, section, key, value)) return FALSE;
  if (contents.State == FileState::Read && text == contents.Text) return TRUE;
  return ReplaceProfileFile(location.Directory, location.Path, text, contents.Mode) ? TRUE : FALSE;
}
