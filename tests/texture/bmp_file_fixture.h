// What the bitmap reader's tests share: colours as 0xRRGGBB, a pattern of
// distinct colours, the header's size fields, and a fixture with a folder of
// its own for files, with the check of a large file that both file sources
// make.
#pragma once

#include "platform/bitmap/bmp_decoder.h"
#include "tests/support/bmp_writer.h"
#include "tests/texture/allocation_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Colour = std::uint32_t;  // 0xRRGGBB

// Returns the colour as 0xRRGGBB for comparisons.
inline Colour Packed(BitmapColour c) {
  return (static_cast<Colour>(c.Red) << 16) | (static_cast<Colour>(c.Green) << 8) | c.Blue;
}

// A distinct colour for every pixel of a small picture.
inline Colour PatternColour(int c, int r) {
  return (static_cast<Colour>((c * 37 + r * 11 + 5) & 0xFF) << 16) |
         (static_cast<Colour>((r * 53 + c + 9) & 0xFF) << 8) | static_cast<Colour>((c * 71 + r * 29 + 1) & 0xFF);
}

// Offsets of the info header's width and height in a file's bytes.
constexpr std::size_t WidthField = 18, HeightField = 22;

class BmpFile : public ::testing::Test {
 protected:
  std::string m_Dir = MakeTestDirectory();
  std::string Path(const char* name) const { return m_Dir + "/" + name; }

  // A 4 x 4 picture at the start of a file that `extend` makes large (all
  // but its start a hole), then the same with a header claiming `lyingHeight`
  // rows of 2^20 pixels, more than the file holds: the first decodes, the
  // second is refused, and neither allocates more than a page.
  void ExpectALargeFileReadOnlyWhereItsHeaderPoints(const std::function<bool(const std::string&)>& extend,
                                                    std::uint32_t lyingHeight) {
    std::vector<std::uint8_t> bytes = MakeBmp({.Width = 4, .Height = 4}, PatternColour);
    const std::string large = Path("large.bmp");
    WriteBytes(large, bytes);
    ASSERT_TRUE(extend(large));
    DecodedBitmap bitmap;
    StartAllocationLog();
    bool decoded = DecodeBitmapFile(large.c_str(), bitmap);
    AllocationLog log = StopAllocationLog();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(Packed(BitmapPixelColour(bitmap, 3, 3)), PatternColour(3, 3));
    EXPECT_LE(log.LargestRequest, 4096u);

    Poke32(bytes, WidthField, 1 << 20);
    Poke32(bytes, HeightField, lyingHeight);
    const std::string lying = Path("large-lying.bmp");
    WriteBytes(lying, bytes);
    ASSERT_TRUE(extend(lying));
    StartAllocationLog();
    decoded = DecodeBitmapFile(lying.c_str(), bitmap);
    log = StopAllocationLog();
    EXPECT_FALSE(decoded);
    EXPECT_LE(log.LargestRequest, 4096u);
  }
};
