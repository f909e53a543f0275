// Our own reader of Windows bitmap (BMP) files. It takes the uncompressed
// forms: 1, 4, 8, 16, 24 and 32 bits per pixel, with the OS/2 core header
// (12 bytes), the info header (40 bytes), the 52- and 56-byte header forms
// that carry their own channel masks, and the V4 (108) and V5 (124) headers;
// compression "none" for every depth, and channel masks (bit fields, with or
// without an alpha mask) for 16 and 32 bits.
//
// It rejects everything else: another signature than "BM", other header
// sizes, run-length, JPEG, PNG and CMYK compression, zero or negative widths,
// a zero height, a plane count other than 1, a depth not listed above, rows
// that start inside the headers, and any file whose headers, masks or pixel
// rows do not lie wholly inside it. Only regular files are read; a directory,
// FIFO or device fails at once without blocking. Nothing is allocated that
// the file's size does not cover: the stored rows are checked against the
// file size first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct BitmapColour {
  std::uint8_t Red;
  std::uint8_t Green;
  std::uint8_t Blue;
};

// One decoded bitmap. The pixel rows are kept exactly as the file stores
// them, padding included, in the file's own row order.
struct DecodedBitmap {
  std::int32_t Width = 0;          // pixels per row, above 0
  std::int32_t Height = 0;         // number of rows, above 0
  std::uint16_t BitsPerPixel = 0;  // 1, 4, 8, 16, 24 or 32
  bool TopDown = false;            // the first stored row is the picture's top row
  std::size_t RowStride = 0;       // bytes per stored row, a multiple of four
  std::vector<std::uint8_t> Rows;  // Height × RowStride bytes
  // For 1, 4 and 8 bits per pixel: exactly 2^BitsPerPixel entries; entries the
  // file does not give (fewer colours used, or no room before the rows) are
  // black. Empty for the other depths.
  std::vector<BitmapColour> Palette;
  // For 16 and 32 bits per pixel: where each channel lies in a pixel value.
  std::uint32_t RedMask = 0;
  std::uint32_t GreenMask = 0;
  std::uint32_t BlueMask = 0;

  // Returns the first byte of stored row `storedRow` (0 is the first row the file stores).
  const std::uint8_t* StoredRow(std::int32_t storedRow) const {
    return Rows.data() + static_cast<std::size_t>(storedRow) * RowStride;
  }
};

// No limit on the sides beyond what the file's size allows.
constexpr std::int32_t BitmapAnySide = INT32_MAX;

// Decodes the bitmap file at `path` into `bitmap`. Fails, leaving `bitmap`
// empty, for anything that is not a bitmap of the forms above or whose width
// or height exceeds `maxSide`.
bool DecodeBitmapFile(const char* path, DecodedBitmap& bitmap, std::int32_t maxSide = BitmapAnySide);

// The same for a bitmap file held in memory.
bool DecodeBitmapBytes(const std::uint8_t* data, std::size_t size, DecodedBitmap& bitmap,
                       std::int32_t maxSide = BitmapAnySide);

// Returns the colour that pixel (column, storedRow) shows, through the palette
// or the channel masks. Both must lie inside the bitmap.
BitmapColour BitmapPixelColour(const DecodedBitmap& bitmap, std::int32_t column, std::int32_t storedRow);
