// A mode's refresh rate from RandR's figures: the dot clock over the
// horizontal and vertical totals, twice that for an interlaced mode (its
// fields), half for a double-scan one; no rate from a mode without a clock.
#include <gtest/gtest.h>

#include "platform/x11/display_refresh.h"

#include <X11/extensions/randr.h>

namespace {

TEST(DisplayRefresh, ModeRatesFromClockAndTotals) {
  struct Case {
    const char* What;
    unsigned long DotClock;
    unsigned HTotal;
    unsigned VTotal;
    unsigned long Flags;
    double Hz;
  };
  const Case cases[] = {
      {"1920x1080 at 60 Hz", 148500000, 2200, 1125, 0, 60.0},
      {"1280x720 at 60 Hz", 74250000, 1650, 750, 0, 60.0},
      {"1280x720 at 75 Hz", 92812500, 1650, 750, 0, 75.0},
      {"640x480 at 59.94 Hz", 25175000, 800, 525, 0, 59.94},
      {"1920x1080 interlaced: 60 fields a second", 74250000, 2200, 1125, RR_Interlace, 60.0},
      {"a double-scan mode: each line twice", 25175000, 800, 525, RR_DoubleScan, 29.97},
      {"no dot clock (Xvfb)", 0, 800, 525, 0, 0.0},
      {"no totals", 25175000, 0, 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ModeRefreshRateHz(c.DotClock, c.HTotal, c.VTotal, c.Flags), c.Hz, 0.01) << c.What;
  }
}

}  // namespace
