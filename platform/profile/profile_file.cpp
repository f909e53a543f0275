// GetPrivateProfileStringA and WritePrivateProfileStringA over real INI files
// in the per-user configuration directory. A write replaces the whole file
// atomically: the new text goes to a temporary file in the same directory,
// which is flushed to disk and renamed over the old one, so a crash, a full
// disk or another writer leaves either the old file or the new one, whole.
// Writers in one directory take turns (a lock on the directory), so two
// processes that write keys at the same time never lose each other's keys.
// Only what the program uses is here: no listing of keys or sections, no
// deletion.
#include "platform/win32/win32.h"

#include "platform/profile/profile_location.h"
#include "platform/profile/profile_text.h"
#include "platform/win32/text_buffer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_fd; }
  // Closes now and tells whether the close succeeded.
  bool Close() {
    int fd = m_fd;
    m_fd = -1;
    return close(fd) == 0;
  }

 private:
  int m_fd;
};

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

// Writes all of `text` to a file descriptor.
bool WriteAll(int fd, const std::string& text) {
  const char* at = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t put = write(fd, at, left);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    at += put;
    left -= static_cast<std::size_t>(put);
  }
  return true;
}

// Replaces the file at `path` with `text`, through a flushed temporary file in
// `directory` and a rename. On failure the old file is untouched and the
// temporary file is gone.
bool ReplaceFileAtomically(const std::string& directory, const std::string& path, const std::string& text,
                           mode_t mode) {
  std::string name = path.substr(path.rfind('/') + 1);
  std::string temporary = directory + "/." + name + ".XXXXXX";
  FileDescriptor file(mkostemp(temporary.data(), O_CLOEXEC));
  if (file.Get() < 0) return false;
  bool written = WriteAll(file.Get(), text) && fchmod(file.Get(), mode) == 0 && fsync(file.Get()) == 0;
  written = file.Close() && written;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

// Takes the directory's writer lock, waiting for another writer to finish.
bool LockDirectory(const FileDescriptor& directory) {
  if (directory.Get() < 0) return false;
  while (flock(directory.Get(), LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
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
  return static_cast<DWORD>(CopyTextToBuffer(result, buffer, size));
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (section == nullptr || key == nullptr || value == nullptr) return FALSE;
  ProfileLocation location;
  if (!FindProfileLocation(fileName, location) || !CreateProfileDirectory(location)) return FALSE;
  location = ResolveLinkedFile(location);

  FileDescriptor directory(open(location.Directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!LockDirectory(directory)) return FALSE;
  FileContents contents = ReadProfileFile(location.Path);
  if (contents.State == FileState::Unreadable) return FALSE;
  // A file the user made read-only stays as it is, as it would in place.
  if (contents.State == FileState::Read && access(location.Path.c_str(), W_OK) != 0) return FALSE;

  std::string text = contents.Text;
  if (!SetProfileValue(text, section, key, value)) return FALSE;
  if (contents.State == FileState::Read && text == contents.Text) return TRUE;
  return ReplaceFileAtomically(location.Directory, location.Path, text, contents.Mode) ? TRUE : FALSE;
}
