// Conversions between dialog units, points and pixels.
#include "platform/dialogs/dialog_units.h"

#include <cmath>
#include <cstdlib>

// Scales integers through one 64-bit ratio that rounds the magnitude and restores the sign last,
// so -3 × 1 / 2 gives -2; horizontal units use floating point instead, since their base may be
// fractional.
int MulDivRounded(int a, int b, int c) {
  if (c == 0) return 0;
  long long product = static_cast<long long>(a) * b;
  long long half = std::llabs(static_cast<long long>(c)) / 2;
  bool negative = (product < 0) != (c < 0);
  long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
  return static_cast<int>(negative ? -magnitude : magnitude);
}

int FontPixelSize(int points, int dpi) { return MulDivRounded(points, dpi, 72); }

// A letter pair's width is truncated, then halved rounding up: 345 pixels give 13, then 7.
int AverageCharWidth(int alphabetWidth) { return (alphabetWidth / 26 + 1) / 2; }

int DialogUnitsToPixelsX(int units, DialogBaseUnits base) {
  return static_cast<int>(std::lround(units * base.X / 4.0));
}

int DialogUnitsToPixelsY(int units, DialogBaseUnits base) { return MulDivRounded(units, base.Y, 8); }

int DotsPerInchFromResource(const char* text) {
  if (text == nullptr) return BaseDotsPerInch;
  char* end = nullptr;
  double value = std::strtod(text, &end);
  // end == text means that no number was read.
  if (end == text || !std::isfinite(value) || value < BaseDotsPerInch) return BaseDotsPerInch;
  if (value > 100 * BaseDotsPerInch) return 100 * BaseDotsPerInch;  // a nonsense value stays drawable
  return static_cast<int>(std::lround(value));
}
