// The hexcone conversion: examples round the circle, grey, and hues at and
// outside its ends.
#include "scene/hsv_to_rgb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct HsvCase {
  float Hue, Saturation, Value;
  float Red, Green, Blue;
};

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

void ExpectRgb(const HsvCase& c, float tolerance) {
  float r = -1, g = -1, b = -1;
  HsvToRgb(c.Hue, c.Saturation, c.Value, r, g, b);
  EXPECT_NEAR(r, c.Red, tolerance);
  EXPECT_NEAR(g, c.Green, tolerance);
  EXPECT_NEAR(b, c.Blue, tolerance);
}

TEST(HsvToRgb, HexconeExamplesAroundTheCircle) {
  const HsvCase cases[] = {
      {0, 1, 1, 1, 0, 0},
      {60, 1, 1, 1, 1, 0},
      {120, 1, 1, 0, 1, 0},
      {180, 1, 1, 0, 1, 1},
      {240, 1, 1, 0, 0, 1},
      {260, 1, 1, 1.0f / 3, 0, 1},
      {300, 1, 1, 1, 0, 1},
      {330, 1, 1, 1, 0, 0.5f},
      {360, 1, 1, 1, 0, 0},
      {30, 0.5f, 0.8f, 0.8f, 0.6f, 0.4f},  // sector 0 with p, t from s and v
      {210, 0.5f, 1, 0.5f, 0.75f, 1},      // sector 3 uses q
  };
  for (const HsvCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "hue " << c.Hue << " s " << c.Saturation << " v " << c.Value);
    ExpectRgb(c, 2e-6f);
  }
}

TEST(HsvToRgb, ZeroSaturationGivesGreyOfTheValueForAnyHue) {
  for (float hue : {0.0f, 77.0f, 260.0f, 360.0f, -45.0f, 1e30f, NaN}) {
    SCOPED_TRACE(hue);
    ExpectRgb({hue, 0, 0.25f, 0.25f, 0.25f, 0.25f}, 0);
  }
}

TEST(HsvToRgb, HueJustBelow360IsRedNotOffTheTable) {
  // 359.99997 / 60 rounds to exactly 6 in single precision.
  const float hue = std::nextafter(360.0f, 0.0f);
  ASSERT_EQ(hue * 0.016666668f, 6.0f);
  ExpectRgb({hue, 1, 1, 1, 0, 0}, 1e-5f);
}

TEST(HsvToRgb, HuesOutsideTheCircleAreTakenRoundIt) {
  const HsvCase cases[] = {
      {-90, 1, 1, 0.5f, 0, 1},  // as 270
      {-360, 1, 1, 1, 0, 0},    // as 0
      {480, 1, 1, 0, 1, 0},     // as 120
      {720 + 260, 1, 1, 1.0f / 3, 0, 1},
      {Inf, 1, 1, 1, 0, 0},  // not a number of degrees: as 0
      {-Inf, 1, 1, 1, 0, 0},
      {NaN, 1, 1, 1, 0, 0},
  };
  for (const HsvCase& c : cases) {
    SCOPED_TRACE(c.Hue);
    ExpectRgb(c, 1e-4f);
  }
}

TEST(HsvToRgb, SlightlyNegativeHueStaysInTheFirstSector) {
  // The depth colouring can land a hair below 0; it must stay red, not jump.
  float r, g, b;
  HsvToRgb(-2e-5f, 1, 1, r, g, b);
  EXPECT_FLOAT_EQ(r, 1.0f);
  EXPECT_NEAR(g, 0.0f, 1e-6f);
  EXPECT_EQ(b, 0.0f);
}

TEST(HsvToRgb, HuesBetweenMinusSixtyAndZeroKeepTheFirstSectorWithANegativeGreen) {
  const HsvCase cases[] = {
      {-30, 1, 1, 1, -0.5f, 0},
      {std::nextafter(std::nextafter(-60.0f, 0.0f), 0.0f), 1, 1, 1, -1, 0},
      {-30, 0.5f, 1, 1, 0.25f, 0.5f},  // t = v (1 - s (1 - f)) with f = -1/2
  };
  for (const HsvCase& c : cases) {
    SCOPED_TRACE(c.Hue);
    ExpectRgb(c, 1e-6f);
  }
  // The float just above -60 rounds to a sector position of -1 and is taken
  // round the circle, as 300.
  const float edge = std::nextafter(-60.0f, 0.0f);
  ASSERT_EQ(edge * 0.016666668f, -1.0f);
  ExpectRgb({edge, 1, 1, 1, 0, 1}, 1e-6f);
}

}  // namespace
