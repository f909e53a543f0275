#include "scene/hsv_to_rgb.h"

#include <cmath>

namespace {

constexpr float SixtiethOfHue = 0.016666668f;  // 1/60 in single precision

// Sector position (hue / 60) of a hue that the table does not cover directly,
// reduced into [0, 6).
float ReducedSectorPosition(float h) {
  float wrapped = std::fmod(h, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  if (!std::isfinite(wrapped)) wrapped = 0.0f;
  float x = wrapped * SixtiethOfHue;
  // NOTE: hues a hair below 360 round to exactly 6, the start of the circle.
  if (x >= 6.0f) x -= 6.0f;
  return x;
}

}  // namespace

void HsvToRgb(float h, float s, float v, float& r, float& g, float& b) {
  if (s == 0.0f) {
    r = g = b = v;
    return;
  }
  if (h == 360.0f) h = 0.0f;
  float x = h * SixtiethOfHue;
  // Only hues whose sector lies outside 0 to 5 take the slow path; slightly
  // negative hues keep their sector 0 and negative fraction.
  if (!(x > -1.0f && x < 6.0f)) x = ReducedSectorPosition(h);
  const int sector = static_cast<int>(x);
  const float f = x - static_cast<float>(sector);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
  }
}
