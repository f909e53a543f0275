// The BMP reader: the headers, the masks and palettes, and the rows
// (bmp_decoder.h; the layer's notes: platform/README.md).
#include "platform/bitmap/bmp_decoder.h"

#include "platform/bitmap/bmp_byte_source.h"

#include <new>

namespace {

constexpr std::uint64_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t LargestHeaderSize = 124;

// Compression values of the info header that this reader takes.
constexpr std::uint32_t CompressionNone = 0;
constexpr std::uint32_t CompressionBitFields = 3;
constexpr std::uint32_t CompressionAlphaBitFields = 6;

// Returns the little-endian 16-bit value at `p`.
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Returns the little-endian 32-bit value at `p`.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Returns whether a header of this size is one of the forms the reader knows.
bool IsKnownHeaderSize(std::uint32_t size) {
  return size == CoreHeaderSize || size == InfoHeaderSize || size == 52 || size == 56 || size == 108 ||
         size == LargestHeaderSize;
}

// Returns whether the depth is one a bitmap may have.
bool IsKnownDepth(std::uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// What the headers say, before the palette and rows are read.
struct BitmapLayout {
  std::uint64_t PixelOffset = 0;
  std::uint32_t HeaderSize = 0;                 // the size of the info (or core) header
  std::uint8_t Header[LargestHeaderSize] = {};  // its bytes
  std::uint32_t Compression = CompressionNone;
  std::uint32_t ColoursUsed = 0;       // 0: all that the depth has
  std::uint64_t HeaderEnd = 0;         // first byte after the headers and any masks
  std::uint32_t PaletteEntries = 0;    // entries the file stores
  std::uint32_t PaletteEntrySize = 4;  // 3 in the OS/2 core form
};

// Reads the file header and the bytes of the info header that follows it;
// false unless the file starts with "BM" and a header size the reader knows.
bool ReadHeaderBytes(const BitmapByteSource& source, BitmapLayout& layout) {
  std::uint8_t file[FileHeaderSize + 4];
  if (!source.ReadAt(0, file, sizeof file) || file[0] != 'B' || file[1] != 'M') return false;
  layout.PixelOffset = ReadU32(file + 10);
  layout.HeaderSize = ReadU32(file + 14);
  if (!IsKnownHeaderSize(layout.HeaderSize)) return false;
  if (!source.ReadAt(FileHeaderSize, layout.Header, layout.HeaderSize)) return false;
  layout.HeaderEnd = FileHeaderSize + layout.HeaderSize;
  return true;
}

// Reads the picture's size, depth and row order from the header, in the
// core or the info form; false for a size or depth the reader does not take.
bool ReadPictureFields(std::int32_t maxSide, DecodedBitmap& bitmap, BitmapLayout& layout) {
  const std::uint8_t* header = layout.Header;
  std::int64_t width, height;
  std::uint16_t planes;
  if (layout.HeaderSize == CoreHeaderSize) {
    width = ReadU16(header + 4);
    height = ReadU16(header + 6);
    planes = ReadU16(header + 8);
    bitmap.BitsPerPixel = ReadU16(header + 10);
    layout.PaletteEntrySize = 3;
    // The core form has neither 16 nor 32 bits per pixel.
    if (bitmap.BitsPerPixel == 16 || bitmap.BitsPerPixel == 32) return false;
  } else {
    width = static_cast<std::int32_t>(ReadU32(header + 4));
    height = static_cast<std::int32_t>(ReadU32(header + 8));
    planes = ReadU16(header + 12);
    bitmap.BitsPerPixel = ReadU16(header + 14);
    layout.Compression = ReadU32(header + 16);
    layout.ColoursUsed = ReadU32(header + 32);
  }
  if (planes != 1 || !IsKnownDepth(bitmap.BitsPerPixel)) return false;
  // A negative height marks rows stored from the top down.
  if (height < 0) {
    bitmap.TopDown = true;
    height = -height;
  }
  if (width <= 0 || height <= 0 || width > maxSide || height > maxSide || height > INT32_MAX) return false;
  bitmap.Width = static_cast<std::int32_t>(width);
  bitmap.Height = static_cast<std::int32_t>(height);
  return true;
}

// Finds where each channel lies in a 16- or 32-bit pixel: the file's masks
// (in the header, or after a 40-byte one) or the fixed layout of that depth;
// false for a compression the reader does not take.
bool ReadChannelMasks(const BitmapByteSource& source, DecodedBitmap& bitmap, BitmapLayout& layout) {
  const std::uint16_t bits = bitmap.BitsPerPixel;
  const std::uint32_t compression = layout.Compression;
  if (compression == CompressionBitFields || compression == CompressionAlphaBitFields) {
    if (bits != 16 && bits != 32) return false;
    std::uint8_t masks[12];
    if (layout.HeaderSize >= 52) {
      for (int i = 0; i < 12; ++i) masks[i] = layout.Header[40 + i];
    } else {
      // The 40-byte header is followed by the masks (three, or four with alpha).
      std::uint64_t maskBytes = compression == CompressionAlphaBitFields ? 16 : 12;
      if (!source.ReadAt(layout.HeaderEnd, masks, sizeof masks)) return false;
      layout.HeaderEnd += maskBytes;
      if (layout.HeaderEnd > source.Size()) return false;
    }
    bitmap.RedMask = ReadU32(masks);
    bitmap.GreenMask = ReadU32(masks + 4);
    bitmap.BlueMask = ReadU32(masks + 8);
  } else if (compression != CompressionNone) {
    return false;
  } else if (bits == 16) {
    bitmap.RedMask = 0x7C00;
    bitmap.GreenMask = 0x03E0;
    bitmap.BlueMask = 0x001F;
  } else if (bits == 32) {
    bitmap.RedMask = 0x00FF0000;
    bitmap.GreenMask = 0x0000FF00;
    bitmap.BlueMask = 0x000000FF;
  }
  return true;
}

// Places the palette between the headers and the rows; false when the rows
// start inside the headers.
bool PlacePalette(const DecodedBitmap& bitmap, BitmapLayout& layout) {
  if (layout.PixelOffset < layout.HeaderEnd) return false;
  const std::uint16_t bits = bitmap.BitsPerPixel;
  if (bits <= 8) {
    // Entries the palette claims beyond the room before the rows are not
    // the file's, and show black.
    std::uint32_t full = 1u << bits;
    std::uint32_t entries = (layout.ColoursUsed == 0 || layout.ColoursUsed > full) ? full : layout.ColoursUsed;
    std::uint64_t room = (layout.PixelOffset - layout.HeaderEnd) / layout.PaletteEntrySize;
    layout.PaletteEntries = room < entries ? static_cast<std::uint32_t>(room) : entries;
  }
  return true;
}

// Reads the file and info headers into `bitmap` and `layout`; false for any
// form the reader does not take.
bool ReadHeaders(const BitmapByteSource& source, std::int32_t maxSide, DecodedBitmap& bitmap, BitmapLayout& layout) {
  return ReadHeaderBytes(source, layout) && ReadPictureFields(maxSide, bitmap, layout) &&
         ReadChannelMasks(source, bitmap, layout) && PlacePalette(bitmap, layout);
}

// Reads the palette that follows the headers, padding it to its full size with black.
bool ReadPalette(const BitmapByteSource& source, const BitmapLayout& layout, DecodedBitmap& bitmap) {
  if (bitmap.BitsPerPixel > 8) return true;
  std::uint8_t stored[256 * 4];
  std::size_t bytes = static_cast<std::size_t>(layout.PaletteEntries) * layout.PaletteEntrySize;
  if (!source.ReadAt(layout.HeaderEnd, stored, bytes)) return false;
  bitmap.Palette.assign(std::size_t{1} << bitmap.BitsPerPixel, BitmapColour{0, 0, 0});
  for (std::uint32_t i = 0; i < layout.PaletteEntries; ++i) {
    const std::uint8_t* entry = stored + i * layout.PaletteEntrySize;
    bitmap.Palette[i] = BitmapColour{entry[2], entry[1], entry[0]};
  }
  return true;
}

// Reads the stored rows after checking that the file holds all of them.
bool ReadRows(const BitmapByteSource& source, const BitmapLayout& layout, DecodedBitmap& bitmap) {
  std::uint64_t stride = (static_cast<std::uint64_t>(bitmap.Width) * bitmap.BitsPerPixel + 31) / 32 * 4;
  if (layout.PixelOffset > source.Size()) return false;
  std::uint64_t room = source.Size() - layout.PixelOffset;
  if (stride > room || static_cast<std::uint64_t>(bitmap.Height) > room / stride) return false;
  std::uint64_t total = stride * static_cast<std::uint64_t>(bitmap.Height);
  if (total > SIZE_MAX) return false;
  bitmap.RowStride = static_cast<std::size_t>(stride);
  // NOTE: the size is backed by the file, but a huge file may still exceed
  // what the process can have; that is a failed load, not a crash.
  try {
    bitmap.Rows.resize(static_cast<std::size_t>(total));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return source.ReadAt(layout.PixelOffset, bitmap.Rows.data(), bitmap.Rows.size());
}

// Decodes from any source, leaving `bitmap` empty on failure.
bool DecodeBitmap(const BitmapByteSource& source, DecodedBitmap& bitmap, std::int32_t maxSide) {
  bitmap = DecodedBitmap{};
  BitmapLayout layout;
  if (ReadHeaders(source, maxSide, bitmap, layout) && ReadPalette(source, layout, bitmap) &&
      ReadRows(source, layout, bitmap))
    return true;
  bitmap = DecodedBitmap{};
  return false;
}

// Returns one channel of a packed pixel value scaled to 0..255.
std::uint8_t MaskedChannel(std::uint32_t value, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = __builtin_ctz(mask);
  std::uint64_t top = mask >> shift;
  std::uint64_t level = (value & mask) >> shift;
  return static_cast<std::uint8_t>((level * 255 + top / 2) / top);
}

}  // namespace

bool DecodeBitmapFile(const char* path, DecodedBitmap& bitmap, std::int32_t maxSide) {
  BitmapFileSource source(path);
  if (!source.IsValid()) {
    bitmap = DecodedBitmap{};
    return false;
  }
  return DecodeBitmap(source, bitmap, maxSide);
}

bool DecodeBitmapBytes(const std::uint8_t* data, std::size_t size, DecodedBitmap& bitmap, std::int32_t maxSide) {
  return DecodeBitmap(BitmapMemorySource(data, size), bitmap, maxSide);
}

BitmapColour BitmapPixelColour(const DecodedBitmap& bitmap, std::int32_t column, std::int32_t storedRow) {
  const std::uint8_t* row = bitmap.StoredRow(storedRow);
  const std::size_t c = static_cast<std::size_t>(column);
  switch (bitmap.BitsPerPixel) {
    case 1:
      return bitmap.Palette[(row[c >> 3] >> (7 - (c & 7))) & 1];
    case 4:
      return bitmap.Palette[(row[c >> 1] >> ((c & 1) ? 0 : 4)) & 0xF];
    case 8:
      return bitmap.Palette[row[c]];
    case 16: {
      std::uint32_t value = ReadU16(row + 2 * c);
      return {MaskedChannel(value, bitmap.RedMask), MaskedChannel(value, bitmap.GreenMask),
              MaskedChannel(value, bitmap.BlueMask)};
    }
    case 24:
      return {row[3 * c + 2], row[3 * c + 1], row[3 * c]};
    default: {
      std::uint32_t value = ReadU32(row + 4 * c);
      return {MaskedChannel(value, bitmap.RedMask), MaskedChannel(value, bitmap.GreenMask),
              MaskedChannel(value, bitmap.BlueMask)};
    }
  }
}
