// Builds bitmap files byte by byte for the tests, in any of the header forms
// and depths, with the padding of every row filled with junk so that a reader
// that does not skip it shows wrong pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct BmpForm {
  std::int32_t Width = 1;
  std::int32_t Height = 1;  // as written: negative for a top-down file
  std::uint16_t Bits = 24;
  std::uint32_t HeaderSize = 40;  // 12, 40, 52, 56, 108 or 124
  std::uint32_t Compression = 0;
  std::uint32_t Masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha; written for bit fields
  std::uint32_t ColoursUsed = 0;
  std::vector<std::uint32_t> Palette;  // 0xRRGGBB entries
  std::uint16_t Planes = 1;
};

// The value stored for pixel (column, storedRow): a palette index, a 16- or
// 32-bit packed value, or 0xRRGGBB for 24 bits.
using StoredValue = std::function<std::uint32_t(int column, int storedRow)>;

// Returns the bytes of the bitmap file `form` describes, its pixels given by `value`.
std::vector<std::uint8_t> MakeBmp(const BmpForm& form, const StoredValue& value);

// Overwrites the little-endian 32-bit value at `offset` of a file's bytes.
void Poke32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t v);

// Overwrites the little-endian 16-bit value at `offset` of a file's bytes.
void Poke16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t v);

// Writes `bytes` to `path`, replacing it.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Returns a fresh directory for one test's files under ZORVANE_SCRATCH (or the
// system's temporary directory).
std::string MakeTestDirectory();
