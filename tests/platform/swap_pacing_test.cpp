// The pacing rule of buffer swaps: frames that come too soon wait for one
// period after the last on a fixed grid, late frames start the grid again,
// and the rate that results is one frame per period, never more, however
// late the wake-ups are.
#include <gtest/gtest.h>

#include "platform/window_system/swap_pacing.h"

#include <cstdint>

namespace {

constexpr std::int64_t kMs = 1000000;
constexpr std::int64_t kPeriod = 16666667;  // 60 Hz

SwapPacing PacingAt(std::int64_t gate) {
  SwapPacing pacing;
  pacing.PeriodNs = kPeriod;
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
  const std::int64_t gate = 1000 * kMs;
  const Case cases[] = {
      {"right after the last frame", gate + 1 * kMs, gate + kPeriod, gate + kPeriod},
      {"half a period after", gate + kPeriod / 2, gate + kPeriod, gate + kPeriod},
      {"just short of the tolerance", gate + kPeriod - kPeriod / 64 - 1, gate + kPeriod, gate + kPeriod},
      {"within a sixty-fourth of a period", gate + kPeriod - kPeriod / 64, 0, gate + kPeriod - kPeriod / 64},
      {"exactly one period after", gate + kPeriod, 0, gate + kPeriod},
      {"two periods late", gate + 2 * kPeriod + 3 * kMs, 0, gate + 2 * kPeriod + 3 * kMs},
  };
  for (const Case& c : cases) {
    SwapPacing pacing = PacingAt(gate);
    EXPECT_EQ(PaceSwap(pacing, c.SwappedNs), c.HoldUntil) << c.What;
    EXPECT_EQ(pacing.LastPresentedNs, c.NextGate) << c.What;
  }
}

TEST(SwapPacing, TheFirstFrameAndAWindowWithoutAPeriodWaitForNothing) {
  SwapPacing first;
  first.PeriodNs = kPeriod;
  EXPECT_EQ(PaceSwap(first, 5 * kMs), 0);
  EXPECT_EQ(first.LastPresentedNs, 5 * kMs);
  EXPECT_EQ(PaceSwap(first, 6 * kMs), 5 * kMs + kPeriod) << "the second frame, a millisecond later, waits";

  SwapPacing noPeriod;
  EXPECT_EQ(PaceSwap(noPeriod, 5 * kMs), 0);
  EXPECT_EQ(PaceSwap(noPeriod, 6 * kMs), 0);
}

// Frames of the given cost, each started when the last one's wait ends plus
// a wake-up delay that varies from frame to frame; returns the frames shown
// in ten seconds.
int FramesInTenSeconds(std::int64_t frameCost, std::int64_t maxWakeDelay) {
  SwapPacing pacing;
  pacing.PeriodNs = kPeriod;
  std::int64_t now = 0;
  int frames = 0;
  for (std::int64_t step = 0; now < 10000 * kMs; ++step) {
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
  EXPECT_NEAR(FramesInTenSeconds(1 * kMs, 0), 600, 1);
  EXPECT_NEAR(FramesInTenSeconds(5 * kMs, 4 * kMs), 600, 1);
  EXPECT_NEAR(FramesInTenSeconds(12 * kMs, 4 * kMs), 600, 6);
  // Frames costing more than a period are never held: as many as they can.
  EXPECT_EQ(FramesInTenSeconds(25 * kMs, 0), 400);
  // Frames just short of a period come no more than 2% too often.
  EXPECT_LE(FramesInTenSeconds(kPeriod - kPeriod / 128, 0), 612);
}

}  // namespace
