// A file descriptor that is closed when it goes out of scope.
#pragma once

#include <unistd.h>

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_Fd(fd) {}
  ~FileDescriptor() {
    if (m_Fd >= 0) close(m_Fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_Fd; }
  // Closes now and tells whether the close succeeded.
  bool Close() {
    int fd = m_Fd;
    m_Fd = -1;
    return close(fd) == 0;
  }

 private:
  int m_Fd;
};
