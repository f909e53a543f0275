// The BMP reader's memory source (bmp_byte_source.h; the file source is in
// bmp_file_source_posix.cpp and bmp_file_source_windows.cpp).
#include "platform/bitmap/bmp_byte_source.h"

#include <cstring>

BitmapMemorySource::BitmapMemorySource(const std::uint8_t* data, std::size_t size) : m_Data(data) {
  m_Size = data ? size : 0;
}

bool BitmapMemorySource::ReadAt(std::uint64_t offset, void* destination, std::size_t count) const {
  if (offset > m_Size || count > m_Size - offset) return false;
  if (count > 0) std::memcpy(destination, m_Data + offset, count);
  return true;
}
