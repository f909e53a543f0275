// The rule that chooses how many CPUs paced frames may use: light frames
// halve the CPUs round by round, down to one; late frames give one back and
// the drawing never has fewer again; frames that cannot keep the refresh
// keep every CPU; the first frames and a window without a period count for
// nothing.
#include <gtest/gtest.h>

#include "platform/window_system/frame_cpu_share.h"

#include <cstdint>
#include <initializer_list>

namespace {

constexpr std::int64_t Period = 16666667;  // 60 Hz
constexpr std::int64_t Light = Period / 2;
constexpr std::int64_t Heavy = 3 * Period;  // a frame three times slower than the refresh
constexpr int Round = CpuShareRoundFrames;

// Some frames of one length, then what the rule says; with FitTo, the
// process's set was changed from outside to that many CPUs before them.
struct Frames {
  int Count;
  std::int64_t BusyNs;
  int AllowedAfter;
  int FitTo = 0;
};

struct Scenario {
  const char* What;
  int Available;
  std::initializer_list<Frames> Steps;
};

TEST(FrameCpuShare, ChoosesTheFewestCpusThatKeepUpWithTheRefresh) {
  const Scenario scenarios[] = {
      {"light frames halve the CPUs each round, after the warm-up, down to one",
       15,
       {{CpuShareWarmUpFrames, Light, 15},
        {Round - 1, Light, 15},
        {1, Light, 8},
        {Round, Light, 4},
        {Round, Light, 2},
        {Round, Light, 1},
        {4 * Round, Light, 1}}},
      {"late frames in the warm-up count for nothing", 4, {{CpuShareWarmUpFrames, Heavy, 4}, {Round, Light, 2}}},
      {"frames that can never keep the refresh keep every CPU",
       15,
       {{CpuShareWarmUpFrames, Heavy, 15}, {10 * Round, Heavy, 15}}},
      {"frames of more than three quarters of a period, all in time, hold the CPUs",
       15,
       {{CpuShareWarmUpFrames, Light, 15}, {Round, Light, 8}, {5 * Round, Period * 3 / 4 + 1, 8}}},
      {"three quarters of a period exactly still halves them",
       8,
       {{CpuShareWarmUpFrames, Light, 8}, {Round, Period * 3 / 4, 4}}},
      {"late frames after a halving give one CPU back, and never fewer again",
       15,
       {{CpuShareWarmUpFrames, Light, 15},
        {3 * Round, Light, 2},
        {Round - CpuShareLateFramesToWiden, Light, 2},
        {CpuShareLateFramesToWiden, Heavy, 3},
        {Round, Heavy, 4},
        {5 * Round, Light, 4}}},
      {"one or two late frames in a round neither halve nor give back",
       15,
       {{CpuShareWarmUpFrames, Light, 15},
        {Round, Light, 8},
        {Round - 2, Light, 8},
        {2, Heavy, 8},
        {Round - 1, Light, 8},
        {1, Heavy, 8},
        {Round, Light, 4}}},
      {"a frame just within the pacing's tolerance is in time; just past it, late",
       15,
       {{CpuShareWarmUpFrames, Light, 15},
        {Round, Light, 8},
        {Round, Period - Period / 64, 8},
        {Round, Period - Period / 64 + 1, 9}}},
      {"late frames on every CPU already change nothing",
       2,
       {{CpuShareWarmUpFrames, Light, 2}, {Round, Heavy, 2}, {Round, Light, 1}}},
      {"a set narrowed from outside below the drawing's CPUs: the rule goes on from there",
       15,
       {{CpuShareWarmUpFrames, Light, 15}, {Round, Light, 8}, {0, Light, 3, 3}, {Round, Light, 2}}},
      {"narrowed below the fewest known to keep up: late frames give none back past the set",
       15,
       {{CpuShareWarmUpFrames, Light, 15},
        {3 * Round, Light, 2},
        {Round, Heavy, 3},
        {0, Light, 2, 2},
        {Round, Light, 2},
        {Round, Heavy, 2}}},
      {"widened again from outside: late frames give CPUs back up to the new set",
       2,
       {{CpuShareWarmUpFrames, Light, 2},
        {Round, Light, 1},
        {Round, Heavy, 2},
        {Round, Heavy, 2},
        {0, Light, 2, 4},
        {Round, Heavy, 3},
        {2 * Round, Heavy, 4}}},
      {"a process of one CPU keeps it",
       1,
       {{CpuShareWarmUpFrames, Light, 1}, {4 * Round, Light, 1}, {Round, Heavy, 1}}},
  };
  for (const Scenario& scenario : scenarios) {
    FrameCpuShare share = StartFrameCpuShare(scenario.Available);
    EXPECT_EQ(share.Allowed, scenario.Available) << scenario.What;
    int step = 0;
    for (const Frames& frames : scenario.Steps) {
      if (frames.FitTo != 0) FitFrameCpuShare(share, frames.FitTo);
      int allowed = share.Allowed;
      for (int i = 0; i < frames.Count; ++i) allowed = TakeFrameForCpuShare(share, frames.BusyNs, Period);
      EXPECT_EQ(allowed, frames.AllowedAfter) << scenario.What << ", step " << step;
      EXPECT_EQ(share.Allowed, allowed) << scenario.What << ", step " << step;
      ++step;
    }
  }
}

TEST(FrameCpuShare, AWindowWithoutAPeriodNeverChangesTheCpus) {
  FrameCpuShare share = StartFrameCpuShare(15);
  for (int i = 0; i < 10 * Round; ++i) EXPECT_EQ(TakeFrameForCpuShare(share, Light, 0), 15);
  // Nor do those frames count towards the warm-up.
  for (int i = 0; i < CpuShareWarmUpFrames + Round - 1; ++i) TakeFrameForCpuShare(share, Light, Period);
  EXPECT_EQ(share.Allowed, 15);
  EXPECT_EQ(TakeFrameForCpuShare(share, Light, Period), 8);
}

}  // namespace
