#include "platform/wayland/pointer_report.h"

#include <cmath>

namespace {

// The pixel a position lies in, as X reports pointer positions.
int PixelOf(double coordinate) { return static_cast<int>(std::floor(coordinate)); }

}  // namespace

void PointerEntered(PointerReport& report, double x, double y) {
  report.Origin = report.Reported;
  report.EnterX = PixelOf(x);
  report.EnterY = PixelOf(y);
}

POINT PointerMoved(PointerReport& report, double x, double y) {
  report.Reported =
      POINT{report.Origin.x + (PixelOf(x) - report.EnterX), report.Origin.y + (PixelOf(y) - report.EnterY)};
  return report.Reported;
}
