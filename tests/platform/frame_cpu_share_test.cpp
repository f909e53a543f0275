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

constexpr std::int64_t kPeriod = 16666667;  // 60 Hz
constexpr std::int64_t kLight = kPeriod / 2;
constexpr std::int64_t kHeavy = 3 * kPeriod;  // a frame three times slower than the refresh
constexpr int kRound = CpuShareRoundFrames;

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
       {{CpuShareWarmUpFrames, kLight, 15},
        {kRound - 1, kLight, 15},
        {1, kLight, 8},
        {kRound, kLight, 4},
        {kRound, kLight, 2},
        {kRound, kLight, 1},
        {4 * kRound, kLight, 1}}},
      {"late frames in the warm-up count for nothing", 4, {{CpuShareWarmUpFrames, kHeavy, 4}, {kRound, kLight, 2}}},
      {"frames that can never keep the refresh keep every CPU",
       15,
       {{CpuShareWarmUpFrames, kHeavy, 15}, {10 * kRound, kHeavy, 15}}},
      {"frames of more than three quarters of a period, all in time, hold the CPUs",
       15,
       {{CpuShareWarmUpFrames, kLight, 15}, {kRound, kLight, 8}, {5 * kRound, kPeriod * 3 / 4 + 1, 8}}},
      {"three quarters of a period exactly still halves them",
       8,
       {{CpuShareWarmUpFrames, kLight, 8}, {kRound, kPeriod * 3 / 4, 4}}},
      {"late frames after a halving give one CPU back, and never fewer again",
       15,
       {{CpuShareWarmUpFrames, kLight, 15},
        {3 * kRound, kLight, 2},
        {kRound - CpuShareLateFramesToWiden, kLight, 2},
        {CpuShareLateFramesToWiden, kHeavy, 3},
        {kRound, kHeavy, 4},
        {5 * kRound, kLight, 4}}},
      {"one or two late frames in a round neither halve nor give back",
       15,
       {{CpuShareWarmUpFrames, kLight, 15},
        {kRound, kLight, 8},
        {kRound - 2, kLight, 8},
        {2, kHeavy, 8},
        {kRound - 1, kLight, 8},
        {1, kHeavy, 8},
        {kRound, kLight, 4}}},
      {"a frame just within the pacing's tolerance is in time; just past it, late",
       15,
       {{CpuShareWarmUpFrames, kLight, 15},
        {kRound, kLight, 8},
        {kRound, kPeriod - kPeriod / 64, 8},
        {kRound, kPeriod - kPeriod / 64 + 1, 9}}},
      {"late frames on every CPU already change nothing",
       2,
       {{CpuShareWarmUpFrames, kLight, 2}, {kRound, kHeavy, 2}, {kRound, kLight, 1}}},
      {"a set narrowed from outside below the drawing's CPUs: the rule goes on from there",
       15,
       {{CpuShareWarmUpFrames, kLight, 15}, {kRound, kLight, 8}, {0, kLight, 3, 3}, {kRound, kLight, 2}}},
      {"narrowed below the fewest known to keep up: late frames give none back past the set",
       15,
       {{CpuShareWarmUpFrames, kLight, 15},
        {3 * kRound, kLight, 2},
        {kRound, kHeavy, 3},
        {0, kLight, 2, 2},
        {kRound, kLight, 2},
        {kRound, kHeavy, 2}}},
      {"widened again from outside: late frames give CPUs back up to the new set",
       2,
       {{CpuShareWarmUpFrames, kLight, 2},
        {kRound, kLight, 1},
        {kRound, kHeavy, 2},
        {kRound, kHeavy, 2},
        {0, kLight, 2, 4},
        {kRound, kHeavy, 3},
        {2 * kRound, kHeavy, 4}}},
      {"a process of one CPU keeps it",
       1,
       {{CpuShareWarmUpFrames, kLight, 1}, {4 * kRound, kLight, 1}, {kRound, kHeavy, 1}}},
  };
  for (const Scenario& scenario : scenarios) {
    FrameCpuShare share = StartFrameCpuShare(scenario.Available);
    EXPECT_EQ(share.Allowed, scenario.Available) << scenario.What;
    int step = 0;
    for (const Frames& frames : scenario.Steps) {
      if (frames.FitTo != 0) FitFrameCpuShare(share, frames.FitTo);
      int allowed = share.Allowed;
      for (int i = 0; i < frames.Count; ++i) allowed = TakeFrameForCpuShare(share, frames.BusyNs, kPeriod);
      EXPECT_EQ(allowed, frames.AllowedAfter) << scenario.What << ", step " << step;
      EXPECT_EQ(share.Allowed, allowed) << scenario.What << ", step " << step;
      ++step;
    }
  }
}

TEST(FrameCpuShare, AWindowWithoutAPeriodNeverChangesTheCpus) {
  FrameCpuShare share = StartFrameCpuShare(15);
  for (int i = 0; i < 10 * kRound; ++i) EXPECT_EQ(TakeFrameForCpuShare(share, kLight, 0), 15);
  // Nor do those frames count towards the warm-up.
  for (int i = 0; i < CpuShareWarmUpFrames + kRound - 1; ++i) TakeFrameForCpuShare(share, kLight, kPeriod);
  EXPECT_EQ(share.Allowed, 15);
  EXPECT_EQ(TakeFrameForCpuShare(share, kLight, kPeriod), 8);
}

}  // namespace
