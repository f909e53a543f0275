// Text into a buffer the caller gives with its size, the way the platform's
// text functions fill one (GetWindowTextA, LoadStringA, the profile reader).
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// Copies as much of text as fits in size bytes with a NUL after it, and
// returns the number of bytes copied (without the NUL). With no buffer or a
// size of 0 nothing is written and 0 returned.
inline std::size_t CopyTextToBuffer(std::string_view text, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return 0;
  const std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return length;
}
