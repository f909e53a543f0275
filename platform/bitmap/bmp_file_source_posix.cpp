// The file source on POSIX calls.
#include "platform/bitmap/bmp_byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

// Opens the file without blocking and keeps it only when it is a regular file.
BitmapFileSource::BitmapFileSource(const char* path) {
  if (!path || !*path) return;
  // NOTE: O_NONBLOCK so that opening a FIFO with no writer returns at once;
  // the type check below then refuses it.
  int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (file < 0) return;
  struct stat info;
  if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
    close(file);
    return;
  }
  m_File = file;
  m_Size = static_cast<std::uint64_t>(info.st_size);
}

BitmapFileSource::~BitmapFileSource() {
  if (m_File != NoFile) close(static_cast<int>(m_File));
}

// Reads the range with pread, retrying short reads; a file that shrank since
// it was opened fails here instead of leaving bytes unset.
bool BitmapFileSource::ReadAt(std::uint64_t offset, void* destination, std::size_t count) const {
  if (m_File == NoFile || offset > m_Size || count > m_Size - offset) return false;
  auto* out = static_cast<char*>(destination);
  while (count > 0) {
    ssize_t got = pread(static_cast<int>(m_File), out, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    offset += static_cast<std::uint64_t>(got);
    count -= static_cast<std::size_t>(got);
  }
  return true;
}
