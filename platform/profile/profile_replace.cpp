#include "platform/profile/profile_replace.h"

#include "platform/profile/file_descriptor.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

// Writes all of `text` to a file descriptor.
bool WriteAll(int fd, const std::string& text) {
  FileSizeSignalIgnored limitFailsTheWrite;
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

}  // namespace

bool ReplaceProfileFile(const std::string& directory, const std::string& path, const std::string& text, mode_t mode) {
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
