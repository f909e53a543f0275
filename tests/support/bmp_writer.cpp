// BMP files made for the tests and the tests' scratch folders
// (bmp_writer.h).
#include "tests/support/bmp_writer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr std::uint8_t PaddingJunk = 0xEE;

// Appends the little-endian bytes of a 16-bit value.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Appends the little-endian bytes of a 32-bit value.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v);
  Put16(out, v >> 16);
}

// Returns whether this form carries its masks after (or inside) the header.
bool HasMasks(const BmpForm& form) { return form.Compression == 3 || form.Compression == 6; }

// Appends the header that follows the file header.
void PutInfoHeader(std::vector<std::uint8_t>& out, const BmpForm& form, std::uint32_t imageBytes) {
  Put32(out, form.HeaderSize);
  if (form.HeaderSize == 12) {
    Put16(out, static_cast<std::uint32_t>(form.Width));
    Put16(out, static_cast<std::uint32_t>(form.Height));
    Put16(out, form.Planes);
    Put16(out, form.Bits);
    return;
  }
  Put32(out, static_cast<std::uint32_t>(form.Width));
  Put32(out, static_cast<std::uint32_t>(form.Height));
  Put16(out, form.Planes);
  Put16(out, form.Bits);
  Put32(out, form.Compression);
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, form.ColoursUsed);
  Put32(out, 0);
  // The later headers hold the masks, then fields this reader leaves alone.
  if (form.HeaderSize >= 52)
    for (int i = 0; i < 3; ++i) Put32(out, form.Masks[i]);
  if (form.HeaderSize >= 56) Put32(out, form.Masks[3]);
  while (out.size() < 14 + form.HeaderSize) out.push_back(0);
}

// Appends one stored pixel value in the form's depth.
void PutPixel(std::vector<std::uint8_t>& row, std::uint16_t bits, int column, std::uint32_t v) {
  switch (bits) {
    case 1:
    case 4: {
      int perByte = 8 / bits;
      if (column % perByte == 0) row.push_back(0);
      int shift = 8 - bits * (column % perByte + 1);
      row.back() = static_cast<std::uint8_t>(row.back() | ((v & ((1u << bits) - 1)) << shift));
      break;
    }
    case 8:
      row.push_back(static_cast<std::uint8_t>(v));
      break;
    case 16:
      Put16(row, v);
      break;
    case 24:
      row.push_back(static_cast<std::uint8_t>(v));        // blue
      row.push_back(static_cast<std::uint8_t>(v >> 8));   // green
      row.push_back(static_cast<std::uint8_t>(v >> 16));  // red
      break;
    default:
      Put32(row, v);
  }
}

}  // namespace

std::vector<std::uint8_t> MakeBmp(const BmpForm& form, const StoredValue& value) {
  int width = form.Width > 0 ? form.Width : 0;
  int rows = form.Height < 0 ? -form.Height : form.Height;
  std::size_t stride = (static_cast<std::size_t>(width) * form.Bits + 31) / 32 * 4;

  std::vector<std::uint8_t> tail;  // masks after a 40-byte header, palette, rows
  if (HasMasks(form) && form.HeaderSize == 40)
    for (int i = 0; i < (form.Compression == 6 ? 4 : 3); ++i) Put32(tail, form.Masks[i]);
  for (std::uint32_t entry : form.Palette) {
    tail.push_back(static_cast<std::uint8_t>(entry));
    tail.push_back(static_cast<std::uint8_t>(entry >> 8));
    tail.push_back(static_cast<std::uint8_t>(entry >> 16));
    if (form.HeaderSize != 12) tail.push_back(0);
  }
  std::size_t pixelOffset = 14 + form.HeaderSize + tail.size();
  for (int r = 0; r < rows; ++r) {
    std::vector<std::uint8_t> row;
    for (int c = 0; c < width; ++c) PutPixel(row, form.Bits, c, value(c, r));
    // The last partly used byte of a 1- or 4-bit row keeps zero low bits.
    while (row.size() < stride) row.push_back(PaddingJunk);
    tail.insert(tail.end(), row.begin(), row.end());
  }

  std::vector<std::uint8_t> out{'B', 'M'};
  Put32(out, static_cast<std::uint32_t>(14 + form.HeaderSize + tail.size()));
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(pixelOffset));
  PutInfoHeader(out, form, static_cast<std::uint32_t>(stride * rows));
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

void Poke32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void Poke16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t v) {
  bytes[offset] = static_cast<std::uint8_t>(v);
  bytes[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The first of bmp.0, bmp.1, ... that this call creates itself (a folder
// made at once by another process is passed over).
std::string MakeTestDirectory() {
  namespace fs = std::filesystem;
  const char* scratch = std::getenv("ZORVANE_SCRATCH");
  std::error_code error;
  const fs::path base = scratch && *scratch ? fs::path(scratch) : fs::temp_directory_path(error);
  for (int n = 0; n < 10000; ++n) {
    const fs::path folder = base / ("bmp." + std::to_string(n));
    if (fs::create_directory(folder, error)) return folder.string();
    if (error) break;
  }
  return std::string();
}
