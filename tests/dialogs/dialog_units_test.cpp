// Dialog-unit arithmetic: rounding, font sizes at each resolution, the
// average character width and the Xft.dpi text.
#include "platform/dialogs/dialog_units.h"

#include <gtest/gtest.h>

// The negative rows tell rounding away from zero from rounding up: -10 * 5 / 4 is -12.5 and must
// give -13, where adding a half and flooring would give -12.
TEST(DialogUnits, MultipliesAndDividesRoundingHalvesAwayFromZero) {
  struct Case {
    int A, B, C, Expected;
  };
  const Case cases[] = {
      {247, 6, 4, 371},   // 370.5
      {313, 13, 8, 509},  // 508.625
      {10, 6, 4, 15},
      {5, 13, 8, 8},                     // 8.125
      {3, 13, 8, 5},                     // 4.875
      {-10, 5, 4, -13},                  // -12.5
      {7, -3, 2, -11},                   // -10.5
      {1, 1, 0, 0},                      // no divisor
      {100000, 100000, 100000, 100000},  // the product needs 64 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDivRounded(c.A, c.B, c.C), c.Expected) << c.A << " * " << c.B << " / " << c.C;
  }
}

TEST(DialogUnits, EightPointFontGrowsWithTheResolution) {
  struct Case {
    int Dpi, Pixels;
  };
  // A point is 1/72 inch, so the size is points * dpi / 72, rounded: 8 * 96 / 72 is 10.67 and
  // gives 11, 8 * 120 / 72 is 13.33 and gives 13.
  const Case cases[] = {{96, 11}, {120, 13}, {144, 16}, {192, 21}, {288, 32}};
  for (const Case& c : cases) EXPECT_EQ(FontPixelSize(8, c.Dpi), c.Pixels) << c.Dpi << " dpi";
}

TEST(DialogUnits, AverageWidthRoundsTheAlphabetsWidthOverFiftyTwo) {
  EXPECT_EQ(AverageCharWidth(312), 6);  // exactly 6
  EXPECT_EQ(AverageCharWidth(337), 6);  // 6.48
  EXPECT_EQ(AverageCharWidth(338), 7);  // 6.5
  EXPECT_EQ(AverageCharWidth(0), 0);
}

TEST(DialogUnits, QuarterCharacterAcrossAndEighthOfHeightDown) {
  const DialogBaseUnits base{6, 13};
  EXPECT_EQ(DialogUnitsToPixelsX(4, base), 6);
  EXPECT_EQ(DialogUnitsToPixelsY(8, base), 13);
  EXPECT_EQ(DialogUnitsToPixelsX(247, base), 371);
  EXPECT_EQ(DialogUnitsToPixelsY(313, base), 509);
  // Twice the base units (a screen of twice the resolution) give twice the size, to a pixel.
  const DialogBaseUnits twice{12, 26};
  // Scaling happens before rounding, so the result is not simply doubled: 247 * 12 / 4 is exactly
  // 741, while twice the rounded 371 would be 742.
  EXPECT_EQ(DialogUnitsToPixelsX(247, twice), 741);
  EXPECT_EQ(DialogUnitsToPixelsY(313, twice), 1017);
}

TEST(DialogUnits, ResolutionResourceFallsBackToTheBaseResolution) {
  struct Case {
    const char* Text;
    int Dpi;
  };
  // Text that is no finite number gives 96, lower values are raised to 96 and huge ones held at
  // 9600; fractions round, so 144.5 becomes 145.
  const Case cases[] = {
      {nullptr, 96}, {"", 96},     {"abc", 96}, {"192", 192}, {"96", 96},    {"144.5", 145},
      {"72", 96},    {"-192", 96}, {"nan", 96}, {"inf", 96},  {" 120", 120}, {"1e9", 9600},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DotsPerInchFromResource(c.Text), c.Dpi) << (c.Text ? c.Text : "(none)");
  }
}
