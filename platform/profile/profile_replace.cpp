// Replacing a profile file whole through a locked temporary file
// (profile_replace.h; the layer's notes: platform/README.md).
#include "platform/profile/profile_replace.h"

#include "platform/profile/file_descriptor.h"
#include "platform/win32/test_hooks.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// mkostemp's six random characters, from letters and digits.
constexpr std::size_t RandomPartLength = 6;
// A writer whose new temporary file is taken away (by a process that took it
// for a stale one) makes another; this many times at most.
constexpr int TemporaryAttempts = 8;

struct ReplaceState {
  void (*TemporaryCreated)(const char* path) = nullptr;  // test hook
};

ReplaceState g_Replace;

// The temporary files of a profile file are named ".NAME.zorvane-temporary-XXXXXX".
std::string TemporaryPrefix(const std::string& fileName) { return "." + fileName + ".zorvane-temporary-"; }

bool IsTemporaryName(std::string_view name, const std::string& prefix) {
  if (name.size() != prefix.size() + RandomPartLength || name.substr(0, prefix.size()) != prefix) return false;
  for (char c : name.substr(prefix.size())) {
    bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) return false;
  }
  return true;
}

// True when `path` names the file open as `fd`.
bool NamesOpenFile(const std::string& path, int fd) {
  struct stat named;
  struct stat open;
  return lstat(path.c_str(), &named) == 0 && fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
         named.st_ino == open.st_ino;
}

// A temporary file as a writer of this user makes it: a regular file of this
// user, with this one name only.
bool IsOurOwnFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_uid == geteuid() && info.st_nlink == 1;
}

// A limit on the size of files (RLIMIT_FSIZE, or a quota that acts the same
// way) raises SIGXFSZ, whose default action ends the process. While this
// object lives the signal is ignored, so the write fails with EFBIG like any
// other failed write; then the disposition is given back, so that neither
// the process nor a program it runs later ignores the signal.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    m_Ignoring = sigaction(SIGXFSZ, &ignore, &m_Previous) == 0;
  }
  ~FileSizeSignalIgnored() {
    if (m_Ignoring) sigaction(SIGXFSZ, &m_Previous, nullptr);
  }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction m_Previous {};
  bool m_Ignoring = false;
};

// Writes all of `parts`, one after another, to a file descriptor.
bool WriteAll(int fd, const std::vector<std::string_view>& parts) {
  FileSizeSignalIgnored limitFailsTheWrite;
  for (std::string_view part : parts) {
    const char* at = part.data();
    std::size_t left = part.size();
    while (left > 0) {
      ssize_t put = write(fd, at, left);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      at += put;
      left -= static_cast<std::size_t>(put);
    }
  }
  return true;
}

// Creates a temporary file in `directory` and locks it. The lock comes a
// moment after the creation: a process removing stale temporary files may
// take and remove it in between, or its name may then be another file's. So
// once locked, the name must still be the file's own; otherwise it starts
// over with a new one. Sets `temporary` to the name; -1 when none can be had.
int CreateLockedTemporary(const std::string& directory, const std::string& fileName, std::string& temporary) {
  for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
    temporary = directory + "/" + TemporaryPrefix(fileName) + "XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    if (g_Replace.TemporaryCreated != nullptr) g_Replace.TemporaryCreated(temporary.c_str());
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (NamesOpenFile(temporary, fd)) return fd;
    } else if (errno != EWOULDBLOCK) {
      unlink(temporary.c_str());
      close(fd);
      return -1;
    }
    // Whoever holds or removed it removes the name; it is no longer ours.
    close(fd);
  }
  return -1;
}

}  // namespace

bool ReplaceProfileFile(int directoryFd, const std::string& directory, const std::string& path,
                        const std::vector<std::string_view>& parts, mode_t mode) {
  std::string fileName = path.substr(path.rfind('/') + 1);
  std::string temporary;
  FileDescriptor file(CreateLockedTemporary(directory, fileName, temporary));
  if (file.Get() < 0) return false;
  bool written = WriteAll(file.Get(), parts) && fchmod(file.Get(), mode) == 0 && fsync(file.Get()) == 0;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  // NOTE: the lock ends with the close, after the rename: until then the
  // temporary file is a live writer's.
  file.Close();
  // The new name is on disk only once the directory is. A failure here is
  // not reported: the file has been replaced, and this process sees it.
  fsync(directoryFd);
  return true;
}

void RemoveStaleTemporaryFiles(const std::string& directory, const std::string& fileName) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return;
  const std::string prefix = TemporaryPrefix(fileName);
  while (const dirent* entry = readdir(listing)) {
    if (!IsTemporaryName(entry->d_name, prefix)) continue;
    std::string path = directory + "/" + entry->d_name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !IsOurOwnFile(info)) continue;
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    // A lock taken at once means that no writer holds the file; the name
    // must still be that file's when it is removed.
    if (file.Get() >= 0 && fstat(file.Get(), &info) == 0 && IsOurOwnFile(info) &&
        flock(file.Get(), LOCK_EX | LOCK_NB) == 0 && NamesOpenFile(path, file.Get())) {
      unlink(path.c_str());
    }
  }
  closedir(listing);
}

void TestHookProfileTemporaryCreated(void (*hook)(const char* path)) { g_Replace.TemporaryCreated = hook; }
