// Hue, saturation and value to red, green and blue (the hexcone model).
// Inline, so that the frame's calls with saturation and value 1 fold down to
// a few operations per particle.
#pragma once

constexpr float SixtiethOfHue = 0.016666668f;  // 1/60 in single precision

// Sector position (hue / 60) of a hue whose sector lies outside 0 to 5,
// reduced into [0, 6); a hue that is not a finite number counts as 0.
float ReducedHueSectorPosition(float h);

// Converts a hue in degrees (0 to 360) with saturation and value from 0 to 1.
// A hue between -60 and 0 keeps the first sector (see below); any other hue
// outside 0 to 360 is taken round the colour circle.
inline void HsvToRgb(float h, float s, float v, float& r, float& g, float& b) {
  if (s == 0.0f) {
    r = g = b = v;
    return;
  }
  if (h == 360.0f) h = 0.0f;
  float x = h * SixtiethOfHue;
  // Only hues whose sector lies outside 0 to 5 take the slow path. So every
  // hue in (-60, 0) keeps sector 0 with a negative fraction, as the conversion
  // gives: at saturation and value 1 its green is that fraction, down to -1,
  // and GL gets the negative component as it stands. The one exception is the
  // float just above -60, whose sixtieth rounds to -1: it goes round the
  // circle, as 300.
  if (!(x > -1.0f && x < 6.0f)) x = ReducedHueSectorPosition(h);
  const int sector = static_cast<int>(x);
  const float f = x - static_cast<float>(sector);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0:
      r = v;
      g = t;
      b = p;
      break;
    case 1:
      r = q;
      g = v;
      b = p;
      break;
    case 2:
      r = p;
      g = v;
      b = t;
      break;
    case 3:
      r = p;
      g = q;
      b = v;
      break;
    case 4:
      r = t;
      g = p;
      b = v;
      break;
    default:
      r = v;
      g = p;
      b = q;
      break;
  }
}
