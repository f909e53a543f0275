// The file source on the Windows file functions.
#include "platform/bitmap/bmp_byte_source.h"
#include "platform/win32/win32.h"

namespace {
HANDLE HandleOf(std::intptr_t file) { return reinterpret_cast<HANDLE>(file); }
}  // namespace

// Opens the file for reading, sharing it with writers, and keeps it only when
// it is a file on a disk (a pipe, console or device is refused; a folder does
// not open without backup semantics).
BitmapFileSource::BitmapFileSource(const char* path) {
  if (!path || !*path) return;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart < 0) {
    CloseHandle(file);
    return;
  }
  m_File = reinterpret_cast<std::intptr_t>(file);
  m_Size = static_cast<std::uint64_t>(size.QuadPart);
}

BitmapFileSource::~BitmapFileSource() {
  if (m_File != NoFile) CloseHandle(HandleOf(m_File));
}

// Reads the range at its offset (the handle's own position is not used),
// retrying short reads; a file that shrank since it was opened fails here
// instead of leaving bytes unset.
bool BitmapFileSource::ReadAt(std::uint64_t offset, void* destination, std::size_t count) const {
  if (m_File == NoFile || offset > m_Size || count > m_Size - offset) return false;
  auto* out = static_cast<char*>(destination);
  while (count > 0) {
    constexpr std::size_t MostPerRead = 1u << 30;
    const DWORD want = static_cast<DWORD>(count < MostPerRead ? count : MostPerRead);
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(HandleOf(m_File), out, want, &got, &at) || got == 0) return false;
    out += got;
    offset += got;
    count -= got;
  }
  return true;
}
