#include "platform/bitmap/bmp_byte_source.h"

#include <cstring>

BitmapMemorySource::BitmapMemorySource(const std::uint8_t* data, std::size_t size) : m_pData(data) {
  m_nSize = data ? size : 0;
}

// Copies from memory after checking the range lies within the block.
bool BitmapMemorySource::ReadAt(std::uint64_t offset, void* destination, std::size_t count) const {
  if (offset > m_nSize || count > m_nSize - offset) return false;
  if (count > 0) std::memcpy(destination, m_pData + offset, count);
  return true;
}
