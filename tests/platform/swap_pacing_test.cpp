// The pacing rule of buffer swaps: frames that come too soon wait for one
// period after the last on a fixed grid, late frames start the grid again,
// and the rate that results is one frame per period, never more, however
// late the wake-ups are.
#include <gtest/gtest.h>

#include "platform/window_system/swap_pacing.h"

#include <cstdint>

namespace {

constexpr std::int64_t Ms = 1000000;
constexpr std::int64_t Period = 16666667;  // 60 Hz

SwapPacing PacingAt(std::int64_t gate) {
  SwapPacing pacing;
  pacing.PeriodNs = Period;
  pacing.LastPresentedNs = gate;
  pacing.Presented = true;
  return pacing;
}

TEST(SwapPacing, EachSwapAgainstTheLastGate) {
  struct Case {
    const char* What;
    std::int64_t SwappedNs;  // after the last gate, at 1000 ms
    std::int64_t HoldUntil;  // 0: nothing waits
    std::int64_t NextGate;
  };
  const std::int64_t gate = 1000 * Ms;
  const Case cases[] = {
      {"right after the last frame", gate + 1 * Ms, gate + Period, gate + Period},
      {"half a period after", gate + Period / 2, gate + Period, gate + Period},
      {"just short of the tolerance", gate + Period - Period / 64 - 1, gate + Period, gate + Period},
      {"within a sixty-fourth of a period", gate + Period - Period / 64, 0, gate + Period - Period / 64},
      {"exactly one period after", gate + Period, 0, gate + Period},
      {"two periods late", gate + 2 * Period + 3 * Ms, 0, gate + 2 * Period + 3 * Ms},
  };
  for (const Case& c : cases) {
    SwapPacing pacing = PacingAt(gate);
    EXPECT_EQ(PaceSwap(pacing, c.SwappedNs), c.HoldUntil) << c.What;
    EXPECT_EQ(pacing.LastPresentedNs, c.NextGate) << c.What;
  }
}

TEST(SwapPacing, TheFirstFrameAndAWindowWithoutAPeriodWaitForNothing) {
  SwapPacing first;
  first.PeriodNs = Period;
  EXPECT_EQ(PaceSwap(first, 5 * Ms), 0);
  EXPECT_EQ(first.LastPresentedNs, 5 * Ms);
  EXPECT_EQ(PaceSwap(first, 6 * Ms), 5 * Ms + Period) << "the second frame, a millisecond later, waits";

  SwapPacing noPeriod;
  EXPECT_EQ(PaceSwap(noPeriod, 5 * Ms), 0);
  EXPECT_EQ(PaceSwap(noPeriod, 6 * Ms), 0);
}

// Frames of the given cost, each started when the last one's wait ends plus
// a wake-up delay that varies from frame to frame; returns the frames shown
// in ten seconds.
int FramesInTenSeconds(std::int64_t frameCost, std::int64_t maxWakeDelay) {
  SwapPacing pacing;
  pacing.PeriodNs = Period;
  std::int64_t now = 0;
  int frames = 0;
  for (std::int64_t step = 0; now < 10000 * Ms; ++step) {
    now += frameCost;
    ++frames;
    const std::int64_t holdUntil = PaceSwap(pacing, now);
    if (holdUntil > now) now = holdUntil;
    now += maxWakeDelay == 0 ? 0 : (step * 7919) % (maxWakeDelay + 1);
  }
  return frames;
}

TEST(SwapPacing, FramesKeepToTheRefreshWhateverTheirCostAndWakeUps) {
  // Cheap frames, late wake-ups of up to 4 ms: the grid keeps the average at
  // one frame a period, 600 in ten seconds.
  EXPECT_NEAR(FramesInTenSeconds(1 * Ms, 0), 600, 1);
  EXPECT_NEAR(FramesInTenSeconds(5 * Ms, 4 * Ms), 600, 1);
  EXPECT_NEAR(FramesInTenSeconds(12 * Ms, 4 * Ms), 600, 6);
  // Frames costing more than a period are never held: as many as they can.
  EXPECT_EQ(FramesInTenSeconds(25 * Ms, 0), 400);
  // Frames just short of a period come no more than 2% too often.
  EXPECT_LE(FramesInTenSeconds(Period - Period / 128, 0), 612);
}

}  // namespace
