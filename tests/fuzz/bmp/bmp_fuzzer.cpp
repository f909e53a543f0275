// Feeds arbitrary bytes to the BMP reader, from memory and from a file, and
// checks what it accepts: a consistent layout, rows copied from where the
// header points, every pixel readable, the side limit honoured, and both
// ways of reading agreeing.
#include "platform/bitmap/bmp_decoder.h"

#include <sys/mman.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Stops the run with a message when an invariant does not hold.
void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "bmp fuzzer: %s\n", what);
    std::abort();
  }
}

// Checks everything an accepted bitmap promises about itself and the input.
void CheckAccepted(const DecodedBitmap& bitmap, const std::uint8_t* data, std::size_t size) {
  const unsigned bits = bitmap.BitsPerPixel;
  Require(bitmap.Width > 0 && bitmap.Height > 0, "size not positive");
  Require(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32, "unknown depth");
  std::uint64_t stride = (static_cast<std::uint64_t>(bitmap.Width) * bits + 31) / 32 * 4;
  Require(bitmap.RowStride == stride, "row stride not the padded row");
  Require(bitmap.Rows.size() == stride * static_cast<std::uint64_t>(bitmap.Height), "rows not height × stride");
  Require(bitmap.Rows.size() <= size, "more row bytes than input");
  Require(bitmap.Palette.size() == (bits <= 8 ? std::size_t{1} << bits : 0), "palette size");
  std::uint32_t offset = static_cast<std::uint32_t>(data[10] | data[11] << 8 | data[12] << 16) |
                         static_cast<std::uint32_t>(data[13]) << 24;
  Require(offset + bitmap.Rows.size() <= size, "rows past the input");
  Require(std::memcmp(data + offset, bitmap.Rows.data(), bitmap.Rows.size()) == 0, "rows not the stored bytes");
  // Every pixel of every row can be read; the sum keeps the reads alive.
  unsigned sum = 0;
  for (std::int32_t r = 0; r < bitmap.Height; ++r)
    for (std::int32_t c = 0; c < bitmap.Width; ++c) {
      BitmapColour colour = BitmapPixelColour(bitmap, c, r);
      sum += colour.Red + colour.Green + colour.Blue;
    }
  Require(sum <= 765u * static_cast<unsigned>(bitmap.Rows.size() * 8 + 1), "impossible colour sum");
}

// Decodes the same bytes through a file and checks the result matches.
void CheckFileAgrees(const std::uint8_t* data, std::size_t size, bool accepted, const DecodedBitmap& fromMemory) {
  int file = memfd_create("bmp", MFD_CLOEXEC);
  if (file < 0) return;
  bool written = write(file, data, size) == static_cast<ssize_t>(size);
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", file);
  DecodedBitmap fromFile;
  if (written) {
    Require(DecodeBitmapFile(path, fromFile) == accepted, "file and memory disagree on acceptance");
    Require(fromFile.Rows == fromMemory.Rows && fromFile.Palette.size() == fromMemory.Palette.size() &&
                fromFile.Width == fromMemory.Width && fromFile.Height == fromMemory.Height &&
                fromFile.TopDown == fromMemory.TopDown,
            "file and memory disagree on content");
  }
  close(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DecodedBitmap bitmap;
  bool accepted = DecodeBitmapBytes(data, size, bitmap);
  if (accepted) {
    CheckAccepted(bitmap, data, size);
    std::int32_t longest = bitmap.Width > bitmap.Height ? bitmap.Width : bitmap.Height;
    DecodedBitmap limited;
    Require(DecodeBitmapBytes(data, size, limited, longest), "refused at its own longest side");
    Require(!DecodeBitmapBytes(data, size, limited, longest - 1), "taken beyond the side limit");
    Require(limited.Rows.empty() && limited.Width == 0, "a refusal left content behind");
  } else {
    Require(bitmap.Rows.empty() && bitmap.Palette.empty() && bitmap.Width == 0, "a refusal left content behind");
  }
  CheckFileAgrees(data, size, accepted, bitmap);
  return 0;
}
