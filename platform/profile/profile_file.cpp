// GetPrivateProfileStringA and WritePrivateProfileStringA over real INI files
// in the per-user configuration directory, and our batch of writes
// (BeginProfileWriteBatch). A write replaces the whole file atomically
// (profile_replace.h). Writers in one directory take turns (a lock on the
// directory, profile_directory_lock.h), so two processes that write keys at
// the same time never lose each other's keys. Reads of an unchanged file
// reuse the text read before (profile_snapshot.h). Only what the program uses
// is here: no listing of keys or sections, no deletion.
#include "platform/win32/win32.h"

#include "platform/profile/file_descriptor.h"
#include "platform/profile/profile_directory_lock.h"
#include "platform/profile/profile_location.h"
#include "platform/profile/profile_replace.h"
#include "platform/profile/profile_snapshot.h"
#include "platform/profile/profile_text.h"
#include "platform/profile/profile_text_edit.h"
#include "platform/profile/profile_write_batch.h"
#include "platform/win32/text_buffer.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Applies `writes` in order to the file as it is now, as single writes one
// after another would, under the directory's lock, and replaces the file
// once if they change it.
BOOL StoreProfileWrites(LPCSTR fileName, const std::vector<ProfileWrite>& writes) {
  ProfileLocation location;
  if (!FindProfileLocation(fileName, location) || !CreateProfileDirectory(location)) return FALSE;
  location = ResolveLinkedFile(location);

  FileDescriptor directory(open(location.Directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const std::string name = location.Path.substr(location.Path.rfind('/') + 1);
  DirectoryLock lock = LockProfileDirectory(directory.Get(), location.Directory, name.c_str());
  if (lock == DirectoryLock::Failed) return FALSE;
  if (lock == DirectoryLock::Taken) RemoveStaleTemporaryFiles(location.Directory, name);
  const ProfileFileSnapshot& contents = ReadProfileFile(location.Path);
  if (contents.State() == ProfileFileSnapshot::FileState::Unreadable) return FALSE;
  // A file the user made read-only stays as it is, as it would in place.
  if (contents.State() == ProfileFileSnapshot::FileState::Read && access(location.Path.c_str(), W_OK) != 0)
    return FALSE;

  ProfileTextEdit edit(contents);
  for (const ProfileWrite& write : writes) {
    if (!edit.Set(write.Section, write.Key, write.Value)) return FALSE;
  }
  // A write that leaves the text as it was writes nothing.
  if (!edit.Changed()) return TRUE;
  const std::vector<std::string_view> parts = edit.Parts();
  const mode_t mode = contents.Mode();
  bool replaced = ReplaceProfileFile(directory.Get(), location.Directory, location.Path, parts, mode);
  // NOTE: only now, since the parts are views on the text that was read.
  ForgetProfileFile();
  return replaced ? TRUE : FALSE;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
  if (buffer == nullptr || size == 0) return 0;
  std::string_view result = defaultText != nullptr ? defaultText : "";
  ProfileLocation location;
  if (section != nullptr && key != nullptr && FindProfileLocation(fileName, location)) {
    if (const ProfileWrite* recorded = FindBatchedWrite(fileName, section, key)) {
      return static_cast<DWORD>(CopyTextToBuffer(ProfileValueAsRead(recorded->Value), buffer, size));
    }
    const ProfileFileSnapshot& contents = ReadProfileFile(location.Path);
    if (contents.State() == ProfileFileSnapshot::FileState::Read) {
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
  if (!FindProfileLocation(fileName, location)) return FALSE;
  if (!IsWritableProfileSection(section) || !IsWritableProfileKey(key)) return FALSE;
  ProfileWrite write{section, key, std::string(ProfileValueLine(value))};
  if (RecordBatchedWrite(fileName, write)) return TRUE;
  return StoreProfileWrites(fileName, {write});
}

BOOL BeginProfileWriteBatch(LPCSTR fileName) {
  ProfileLocation location;
  if (!FindProfileLocation(fileName, location)) return FALSE;
  OpenProfileWriteBatch(fileName);
  return TRUE;
}

BOOL EndProfileWriteBatch(LPCSTR fileName) {
  if (fileName == nullptr) return FALSE;
  std::vector<ProfileWrite> writes;
  switch (CloseProfileWriteBatch(fileName, writes)) {
    case BatchClose::NotOpen:
      return FALSE;
    case BatchClose::StillOpen:
      return TRUE;
    case BatchClose::Closed:
      break;
  }
  return StoreProfileWrites(fileName, writes);
}
