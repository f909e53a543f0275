// The BMP reader: the forms it takes decode to the pixels they store, and
// every other input, from a lying header to a cut file, is refused without a
// crash or an allocation the input does not cover; a file on disk decodes as
// its bytes do (the file sources' own refusals: bmp_file_source_*_test).
#include "platform/bitmap/bmp_decoder.h"
#include "tests/support/bmp_writer.h"
#include "tests/texture/allocation_log.h"
#include "tests/texture/bmp_file_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Returns a 256-entry palette where no entry is grey and entry i differs from i's grey.
std::vector<std::uint32_t> ColourfulPalette(int entries) {
  // The palette has as many entries as asked for. Red is i ^ 0xFF and blue is i ^ 0x5A, so the two
  // can never be equal and no entry is grey; red also always differs from i itself. Entry 4, for
  // example, is 0xFB0C5E.
  std::vector<std::uint32_t> palette;
  for (int i = 0; i < entries; ++i)
    palette.push_back((static_cast<std::uint32_t>(255 - i) << 16) | (static_cast<std::uint32_t>(i * 3 & 0xFF) << 8) |
                      static_cast<std::uint32_t>(i ^ 0x5A));
  return palette;
}

// Value gives the raw number stored for a column and row, and Expected the 0xRRGGBB colour the
// decoder must show there. They are the same function for plain 24-bit colour and differ for
// palette indices, packed 16-bit values and 32-bit values with extra bits.
struct DecodeCase {
  const char* Name;
  BmpForm Form;
  StoredValue Value;
  std::function<Colour(int, int)> Expected;
};

// Scales an n-bit channel level to 0..255 the way a bitmap viewer does.
std::uint32_t Scale(std::uint32_t level, std::uint32_t top) { return (level * 255 + top / 2) / top; }

// The returned cases outlive this function's locals, so the lambdas that need a palette or another
// lambda capture it by value. A capture by reference would dangle once the table is returned.
std::vector<DecodeCase> DecodeCases() {
  auto palette256 = ColourfulPalette(256);
  auto palette16 = ColourfulPalette(16);
  // Five bits each of red, green and blue from the top down, with bit 15 clear. Column 1, row 1
  // gives the levels 5, 7 and 2, stored as 0x14E2.
  auto rgb555 = [](int c, int r) {
    return static_cast<std::uint32_t>(((c * 5) & 31) << 10 | ((r * 7) & 31) << 5 | ((c + r) & 31));
  };
  // Unpacks the same value and widens each level with rounding. The levels 5, 7 and 2 become 41,
  // 58 and 16, so 0x14E2 must show as 0x293A10.
  auto rgb555Colour = [=](int c, int r) {
    std::uint32_t v = rgb555(c, r);
    return Scale(v >> 10 & 31, 31) << 16 | Scale(v >> 5 & 31, 31) << 8 | Scale(v & 31, 31);
  };
  // Green has six bits here, so its top level is 63 and red moves up to bit 11. At column 1, row 1
  // the green level 10 widens to (2550 + 31) / 63 = 40.
  auto rgb565 = [](int c, int r) {
    return static_cast<std::uint32_t>(((c * 5) & 31) << 11 | ((r * 9 + c) & 63) << 5 | ((c + r) & 31));
  };
  auto rgb565Colour = [=](int c, int r) {
    std::uint32_t v = rgb565(c, r);
    return Scale(v >> 11 & 31, 31) << 16 | Scale(v >> 5 & 63, 63) << 8 | Scale(v & 31, 31);
  };
  // 32 bits stored as 0xAARRGGBB with junk in the top byte, or red in the low byte.
  auto xrgb = [](int c, int r) { return 0xA5000000u | PatternColour(c, r); };
  // Swaps red and blue and puts junk in the top byte: the colour 0x123456 is stored as 0x7F563412.
  auto abgr = [](int c, int r) {
    Colour p = PatternColour(c, r);
    return 0x7F000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16);
  };
  auto pattern = [](int c, int r) { return PatternColour(c, r); };
  // The masks on this and the next index keep it inside a full palette, which matters because
  // fromPalette looks it up without a range check. Column 4, row 2 gives 270, which wraps to 14.
  auto index8 = [](int c, int r) { return static_cast<std::uint32_t>((c * 17 + r * 101) & 0xFF); };
  auto index4 = [](int c, int r) { return static_cast<std::uint32_t>((c * 3 + r * 5) & 0xF); };
  // The row term is a multiple of 3 and drops out, so every row has its ones at columns 0, 3, 6, 9
  // and 12.
  auto index1 = [](int c, int r) { return static_cast<std::uint32_t>((c + r * 3) % 3 == 0); };
  // Turns an index function into the colours expected from it, holding copies of both the palette
  // and the function.
  auto fromPalette = [](const std::vector<std::uint32_t>& p, const StoredValue& v) {
    return [p, v](int c, int r) { return p[v(c, r)]; };
  };

  std::vector<DecodeCase> cases;
  // Five pixels take 15 bytes, so each stored row ends in one padding byte.
  cases.push_back({"24 bits, odd width, bottom-up", {.Width = 5, .Height = 3}, pattern, pattern});
  cases.push_back({"24 bits, top-down", {.Width = 3, .Height = -4}, pattern, pattern});
  // Four pixels take exactly 12 bytes: a row without padding, which a reader that always adds some
  // would get wrong.
  cases.push_back({"24 bits, width a multiple of four", {.Width = 4, .Height = 2}, pattern, pattern});
  cases.push_back({"24 bits, V4 header", {.Width = 6, .Height = 2, .HeaderSize = 108}, pattern, pattern});
  cases.push_back({"24 bits, V5 header", {.Width = 7, .Height = 3, .HeaderSize = 124}, pattern, pattern});
  // The core header stores its width and height in 16 bits each, so its fields lie elsewhere than
  // in the longer headers.
  cases.push_back({"24 bits, OS/2 core header", {.Width = 5, .Height = 2, .HeaderSize = 12}, pattern, pattern});
  cases.push_back({"8 bits through a 256-entry palette",
                   {.Width = 5, .Height = 3, .Bits = 8, .Palette = palette256},
                   index8,
                   fromPalette(palette256, index8)});
  cases.push_back({"8 bits, OS/2 core header with three-byte entries",
                   {.Width = 3, .Height = 2, .Bits = 8, .HeaderSize = 12, .Palette = palette256},
                   index8,
                   fromPalette(palette256, index8)});
  {
    // Only four entries given: indices beyond them show black.
    auto four = ColourfulPalette(4);
    // Only the expectation is filled up with black; the file itself keeps four entries. In this 5
    // by 2 image just pixel 0,0 has an index below 4, as the next one is already 17.
    auto padded = four;
    padded.resize(256, 0);
    cases.push_back({"8 bits with a short palette",
                     {.Width = 5, .Height = 2, .Bits = 8, .ColoursUsed = 4, .Palette = four},
                     index8,
                     fromPalette(padded, index8)});
  }
  // Seven pixels fill three and a half bytes, so the last half byte used must not turn into an
  // eighth pixel.
  cases.push_back({"4 bits, odd width",
                   {.Width = 7, .Height = 3, .Bits = 4, .Palette = palette16},
                   index4,
                   fromPalette(palette16, index4)});
  // Thirteen pixels use one whole byte and five bits of the next.
  cases.push_back({"1 bit, width across bytes",
                   {.Width = 13, .Height = 3, .Bits = 1, .Palette = {0x102030, 0xF0E0D0}},
                   index1,
                   fromPalette({0x102030, 0xF0E0D0}, index1)});
  cases.push_back({"16 bits, 5-5-5 without masks", {.Width = 3, .Height = 2, .Bits = 16}, rgb555, rgb555Colour});
  // Compression 3 means that channel masks say where each colour lies. With the 40-byte header
  // they follow it, ahead of the rows.
  cases.push_back({"16 bits, 5-6-5 masks after the header",
                   {.Width = 5, .Height = 2, .Bits = 16, .Compression = 3, .Masks = {0xF800, 0x07E0, 0x001F, 0}},
                   rgb565,
                   rgb565Colour});
  // The same masks, but now they are part of the header, so the reader must not look for another
  // set after it.
  cases.push_back(
      {"16 bits, 5-6-5 masks in a 52-byte header",
       {.Width = 3, .Height = 2, .Bits = 16, .HeaderSize = 52, .Compression = 3, .Masks = {0xF800, 0x07E0, 0x001F, 0}},
       rgb565,
       rgb565Colour});
  // The stored top byte is 0xA5, and the expected colour shows that it must be ignored.
  cases.push_back({"32 bits without masks", {.Width = 3, .Height = 3, .Bits = 32}, xrgb, pattern});
  // Only the masks tell the reader that red is in the low byte; with the usual order assumed, red
  // and blue would come out swapped.
  cases.push_back({"32 bits, red in the low byte, masks in a V5 header",
                   {.Width = 3,
                    .Height = -2,
                    .Bits = 32,
                    .HeaderSize = 124,
                    .Compression = 3,
                    .Masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}},
                   abgr,
                   pattern});
  // Compression 6 puts a fourth mask, for alpha, after the header. Alpha is 0xA5 here and must
  // leave the colour unchanged.
  cases.push_back({"32 bits, four masks after the header",
                   {.Width = 2,
                    .Height = 2,
                    .Bits = 32,
                    .Compression = 6,
                    .Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
                   xrgb,
                   pattern});
  // This header has room for the alpha mask too, and a zero there means that the file has no
  // alpha.
  cases.push_back({"32 bits, 56-byte header",
                   {.Width = 2,
                    .Height = 3,
                    .Bits = 32,
                    .HeaderSize = 56,
                    .Compression = 3,
                    .Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0}},
                   xrgb,
                   pattern});
  return cases;
}

TEST(BmpDecoder, EveryTakenFormShowsThePixelsItStores) {
  for (const DecodeCase& test : DecodeCases()) {
    SCOPED_TRACE(test.Name);
    std::vector<std::uint8_t> bytes = MakeBmp(test.Form, test.Value);
    DecodedBitmap bitmap;
    ASSERT_TRUE(DecodeBitmapBytes(bytes.data(), bytes.size(), bitmap));
    // A negative height marks a file stored from the top row down, while the decoded height is the
    // plain number of rows.
    int rows = test.Form.Height < 0 ? -test.Form.Height : test.Form.Height;
    EXPECT_EQ(bitmap.Width, test.Form.Width);
    EXPECT_EQ(bitmap.Height, rows);
    EXPECT_EQ(bitmap.BitsPerPixel, test.Form.Bits);
    EXPECT_EQ(bitmap.TopDown, test.Form.Height < 0);
    // Rows are kept as stored, padding included, so the stride is a multiple of four and the
    // buffer has to be exactly stride times rows.
    EXPECT_EQ(bitmap.RowStride % 4, 0u);
    EXPECT_EQ(bitmap.Rows.size(), bitmap.RowStride * static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < test.Form.Width; ++c)
        ASSERT_EQ(Packed(BitmapPixelColour(bitmap, c, r)), test.Expected(c, r)) << "pixel " << c << "," << r;
  }
}

TEST(BmpDecoder, StoredRowsKeepTheFilesOwnOrderAndBytes) {
  // An 8-bit file of width 5: each stored row is 8 bytes, the last 3 padding.
  std::vector<std::uint8_t> bytes = MakeBmp({.Width = 5, .Height = -2, .Bits = 8, .Palette = ColourfulPalette(256)},
                                            [](int c, int r) { return static_cast<std::uint32_t>(10 * r + c); });
  DecodedBitmap bitmap;
  ASSERT_TRUE(DecodeBitmapBytes(bytes.data(), bytes.size(), bitmap));
  EXPECT_TRUE(bitmap.TopDown);
  ASSERT_EQ(bitmap.RowStride, 8u);
  // 0xEE is the padding in the written file. Finding it here shows that the rows are copied whole
  // rather than trimmed to the width.
  const std::uint8_t expected[] = {0, 1, 2, 3, 4, 0xEE, 0xEE, 0xEE, 10, 11, 12, 13, 14, 0xEE, 0xEE, 0xEE};
  ASSERT_EQ(bitmap.Rows.size(), sizeof expected);
  EXPECT_EQ(std::memcmp(bitmap.Rows.data(), expected, sizeof expected), 0);
  // Row 1 begins one stride in, at byte 8, not at byte 5 where the pixels of row 0 end.
  EXPECT_EQ(bitmap.StoredRow(1)[0], 10);
}

// Offsets of the fields of a file with the 40-byte header.
// (WidthField and HeightField: bmp_file_fixture.h).
constexpr std::size_t PixelOffsetField = 10, HeaderSizeField = 14, PlanesField = 26, BitsField = 28,
                      CompressionField = 30, ColoursUsedField = 46;

// Spoil changes a copy of a good file in place, so a refusal comes from that change alone.
struct RejectCase {
  const char* Name;
  std::function<void(std::vector<std::uint8_t>&)> Spoil;
};

TEST(BmpDecoder, RefusesEveryFormItDoesNotTakeAndEveryLie) {
  const std::vector<RejectCase> cases = {
      {"another signature", [](auto& b) { b[1] = 'A'; }},
      {"the 64-byte OS/2 2 header", [](auto& b) { Poke32(b, HeaderSizeField, 64); }},
      {"a header size of zero", [](auto& b) { Poke32(b, HeaderSizeField, 0); }},
      {"run-length 8-bit compression", [](auto& b) { Poke32(b, CompressionField, 1); }},
      {"run-length 4-bit compression", [](auto& b) { Poke32(b, CompressionField, 2); }},
      {"JPEG compression", [](auto& b) { Poke32(b, CompressionField, 4); }},
      {"PNG compression", [](auto& b) { Poke32(b, CompressionField, 5); }},
      {"bit fields on a 24-bit file", [](auto& b) { Poke32(b, CompressionField, 3); }},
      {"2 bits per pixel", [](auto& b) { Poke16(b, BitsField, 2); }},
      {"0 bits per pixel", [](auto& b) { Poke16(b, BitsField, 0); }},
      {"64 bits per pixel", [](auto& b) { Poke16(b, BitsField, 64); }},
      {"no planes", [](auto& b) { Poke16(b, PlanesField, 0); }},
      {"two planes", [](auto& b) { Poke16(b, PlanesField, 2); }},
      {"zero width", [](auto& b) { Poke32(b, WidthField, 0); }},
      {"negative width", [](auto& b) { Poke32(b, WidthField, static_cast<std::uint32_t>(-5)); }},
      {"zero height", [](auto& b) { Poke32(b, HeightField, 0); }},
      {"the most negative height", [](auto& b) { Poke32(b, HeightField, 0x80000000u); }},
      {"a width and height whose product overflows",
       [](auto& b) {
         // At four bytes a pixel the rows would need 4 * (2^31 - 1)^2 bytes, just under 2^64. That
         // is beyond a signed 64-bit number, so a wrapped product could look small enough to fit.
         Poke32(b, WidthField, 0x7FFFFFFF);
         Poke32(b, HeightField, 0x7FFFFFFF);
         Poke16(b, BitsField, 32);
       }},
      {"a huge top-down height", [](auto& b) { Poke32(b, HeightField, static_cast<std::uint32_t>(-0x7FFFFFFF)); }},
      {"one more row than the file holds", [](auto& b) { Poke32(b, HeightField, 4); }},
      {"a wider row than the file holds", [](auto& b) { Poke32(b, WidthField, 6); }},
      {"rows starting past the end", [](auto& b) { Poke32(b, PixelOffsetField, 0xFFFFFFF0u); }},
      {"rows starting one byte too late", [](auto& b) { Poke32(b, PixelOffsetField, 55); }},
      {"rows starting inside the header", [](auto& b) { Poke32(b, PixelOffsetField, 20); }},
      {"the last byte missing", [](auto& b) { b.pop_back(); }},
  };
  // 5 × 3 at 24 bits: 54 header bytes and three 16-byte rows.
  const std::vector<std::uint8_t> good = MakeBmp({.Width = 5, .Height = 3}, PatternColour);
  // The file has no spare byte, which the size cases rely on. A fourth row needs 64 bytes of
  // pixels, a width of 6 needs three 20-byte rows, 60 in all, and rows starting at 55 would end at
  // 103 of 102 bytes.
  ASSERT_EQ(good.size(), 54u + 48u);
  DecodedBitmap bitmap;
  // Shows that the unspoiled file is taken, and leaves the bitmap filled so that the first refusal
  // has something to clear.
  ASSERT_TRUE(DecodeBitmapBytes(good.data(), good.size(), bitmap));
  for (const RejectCase& test : cases) {
    SCOPED_TRACE(test.Name);
    // The copy is made before the log starts, so its own allocation is not counted against the
    // decoder.
    std::vector<std::uint8_t> bytes = good;
    test.Spoil(bytes);
    StartAllocationLog();
    bool decoded = DecodeBitmapBytes(bytes.data(), bytes.size(), bitmap);
    // Stopped before the checks, which may allocate as well.
    AllocationLog log = StopAllocationLog();
    EXPECT_FALSE(decoded);
    // A refusal must also empty the result, so that a caller cannot go on with the picture decoded
    // before.
    EXPECT_TRUE(bitmap.Rows.empty());
    EXPECT_EQ(bitmap.Width, 0);
    // The log notes the size of a request even when it fails, so a huge allocation that was turned
    // down would still show here.
    EXPECT_LE(log.LargestRequest, good.size());
  }
}

TEST(BmpDecoder, APaletteEndsWhereTheRowsBegin) {
  // An 8-bit file that claims 256 palette entries but has room for two before
  // its rows: the rows are not read as colours; the missing entries are black.
  auto index = [](int c, int) { return static_cast<std::uint32_t>(c); };
  std::vector<std::uint8_t> bytes =
      MakeBmp({.Width = 3, .Height = 1, .Bits = 8, .ColoursUsed = 2, .Palette = {0x123456, 0xFFFFFF}}, index);
  // Only the claimed count changes; the rows still begin right after the two real entries, at 14 +
  // 40 + 8 = 62.
  Poke32(bytes, ColoursUsedField, 256);
  DecodedBitmap bitmap;
  ASSERT_TRUE(DecodeBitmapBytes(bytes.data(), bytes.size(), bitmap));
  // The palette still gets its full claimed size, so each 8-bit index has an entry to look up.
  ASSERT_EQ(bitmap.Palette.size(), 256u);
  EXPECT_EQ(Packed(BitmapPixelColour(bitmap, 0, 0)), 0x123456u);
  EXPECT_EQ(Packed(BitmapPixelColour(bitmap, 1, 0)), 0xFFFFFFu);
  // Entry 2 would lie where the row is stored, so black shows that the row's bytes were not taken
  // for a colour.
  EXPECT_EQ(Packed(BitmapPixelColour(bitmap, 2, 0)), 0u);

  // The same with no palette at all.
  std::vector<std::uint8_t> bare = MakeBmp({.Width = 3, .Height = 1, .Bits = 8}, index);
  ASSERT_TRUE(DecodeBitmapBytes(bare.data(), bare.size(), bitmap));
  // Index 1 was white in the file before, so black also shows that no palette is left over in the
  // reused bitmap.
  EXPECT_EQ(Packed(BitmapPixelColour(bitmap, 1, 0)), 0u);
}

TEST(BmpDecoder, RefusesMasksTheFileDoesNotHold) {
  DecodedBitmap bitmap;

  // Bit fields after a 40-byte header, cut inside the masks.
  std::vector<std::uint8_t> masks =
      MakeBmp({.Width = 1, .Height = 1, .Bits = 32, .Compression = 3, .Masks = {0xFF0000, 0xFF00, 0xFF, 0}},
              [](int, int) { return 0u; });
  // Leaves the 14-byte file header, the 40-byte header and two of the masks.
  masks.resize(14 + 40 + 8);
  EXPECT_FALSE(DecodeBitmapBytes(masks.data(), masks.size(), bitmap));

  // The core header has no 16- or 32-bit forms.
  std::vector<std::uint8_t> core = MakeBmp({.Width = 2, .Height = 2, .Bits = 24, .HeaderSize = 12}, PatternColour);
  // In the core header the bit count is 10 bytes in, after the size, width, height and planes.
  Poke16(core, 14 + 10, 32);
  EXPECT_FALSE(DecodeBitmapBytes(core.data(), core.size(), bitmap));
}

TEST(BmpDecoder, EveryShortenedFileIsRefused) {
  // Header, palette and rows all present: any cut loses part of one of them.
  std::vector<std::uint8_t> bytes = MakeBmp({.Width = 3, .Height = 2, .Bits = 4, .Palette = ColourfulPalette(16)},
                                            [](int c, int r) { return static_cast<std::uint32_t>(c + r); });
  DecodedBitmap bitmap;
  // The whole file must decode first, or the refusals below would prove nothing about the cuts.
  ASSERT_TRUE(DecodeBitmapBytes(bytes.data(), bytes.size(), bitmap));
  // Runs from an empty input to one byte short. The file is 14 + 40 bytes of headers, 64 of
  // palette and two 4-byte rows, 126 in all, so the cuts fall in each of these parts.
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(DecodeBitmapBytes(bytes.data(), size, bitmap)) << "cut to " << size << " bytes";
  // A null pointer is refused even with a size that claims there are bytes behind it.
  EXPECT_FALSE(DecodeBitmapBytes(nullptr, 1000, bitmap));
}

TEST(BmpDecoder, MaxSideLimitsBothSides) {
  std::vector<std::uint8_t> bytes = MakeBmp({.Width = 8, .Height = -6}, PatternColour);
  DecodedBitmap bitmap;
  // The limit itself is still allowed: a width of 8 passes at 8 and fails at 7, where the six rows
  // alone would fit.
  EXPECT_TRUE(DecodeBitmapBytes(bytes.data(), bytes.size(), bitmap, 8));
  EXPECT_FALSE(DecodeBitmapBytes(bytes.data(), bytes.size(), bitmap, 7));
  // Here the width is well inside the limit and the height of 9 alone goes over it.
  std::vector<std::uint8_t> tall = MakeBmp({.Width = 2, .Height = 9}, PatternColour);
  EXPECT_FALSE(DecodeBitmapBytes(tall.data(), tall.size(), bitmap, 8));
}

TEST_F(BmpFile, ARegularFileDecodesLikeItsBytes) {
  std::vector<std::uint8_t> bytes = MakeBmp({.Width = 5, .Height = 3}, PatternColour);
  WriteBytes(Path("a.bmp"), bytes);
  DecodedBitmap fromFile, fromMemory;
  ASSERT_TRUE(DecodeBitmapFile(Path("a.bmp").c_str(), fromFile));
  ASSERT_TRUE(DecodeBitmapBytes(bytes.data(), bytes.size(), fromMemory));
  // Compares the stored rows byte for byte, padding included.
  EXPECT_EQ(fromFile.Rows, fromMemory.Rows);
  EXPECT_EQ(fromFile.Width, 5);
}

}  // namespace
