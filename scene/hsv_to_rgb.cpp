// The hue's place within its sixth of the colour circle (hsv_to_rgb.h; the
// rest of the conversion is inline there).
#include "scene/hsv_to_rgb.h"

#include <cmath>

float ReducedHueSectorPosition(float h) {
  float wrapped = std::fmod(h, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  if (!std::isfinite(wrapped)) wrapped = 0.0f;
  float x = wrapped * SixtiethOfHue;
  // NOTE: hues a hair below 360 round to exactly 6, the start of the circle.
  if (x >= 6.0f) x -= 6.0f;
  return x;
}
