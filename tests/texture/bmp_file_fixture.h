// What the bitmap reader's tests share: colours as 0xRRGGBB, a pattern of
// distinct colours, the header's size fields, and a fixture with a folder of
// its own for files.
#pragma once

#include "platform/bitmap/bmp_decoder.h"
#include "tests/support/bmp_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
  std::string m_strDir = MakeTestDirectory();
  std::string Path(const char* name) const { return m_strDir + "/" + name; }
};
