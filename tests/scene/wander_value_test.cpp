// The random source and the wandering value: draws, segments, stepped mode,
// single-precision stalls.
#include "scene/wander_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "scene/random_source.h"

namespace {

// The draws one new segment takes, replayed from the same seed.
struct SegmentDraws {
  int Count;
  double Target;  // random mode only
  // Both slopes are drawn from 1 to 3 and are measured per whole segment, not per step.
  double StartSlope;
  double EndSlope;
};

// The factor is rounded to float and then widened, while the product is taken in double: 16384
// gives about 0.500015.
double Unit(int r) { return r * static_cast<double>(3.0518509e-5f); }

// Reseeds the shared source and leaves it three or four draws further on, so a caller must seed
// again before Advance. The draws must be taken in this order, and stepped mode takes no draw for
// a target, which leaves Target at 0.
SegmentDraws ReplayDraws(unsigned seed, int minSteps, int maxSteps, bool stepped, float min, float max) {
  SeedRandomSource(seed);
  SegmentDraws d{};
  // The cast drops the fraction: bounds 10 and 20 with a draw of 16384 give 15. Equal bounds give
  // that bound whatever is drawn, yet the draw is still used up.
  d.Count = static_cast<int>(minSteps + Unit(DrawRandom15()) * (maxSteps - minSteps));
  if (!stepped) d.Target = min + Unit(DrawRandom15()) * (static_cast<double>(max) - min);
  d.StartSlope = 2.0 * Unit(DrawRandom15()) + 1.0;
  d.EndSlope = 2.0 * Unit(DrawRandom15()) + 1.0;
  return d;
}

// p(u) of the Hermite cubic from start to end with the given end slopes.
double Hermite(double start, double end, double s0, double s1, double u) {
  // The weights make u = 0 give start and u = 1 give end exactly. Halfway they are 1/2, 1/8, 1/2
  // and -1/8, so 0 to 10 with slopes 3 and 1 gives 5.25.
  const double h00 = 2 * u * u * u - 3 * u * u + 1;
  const double h10 = u * u * u - 2 * u * u + u;
  const double h01 = -2 * u * u * u + 3 * u * u;
  const double h11 = u * u * u - u * u;
  return h00 * start + h10 * s0 + h01 * end + h11 * s1;
}

// Copies the whole object representation, so a comparison also notices a change in a field that no
// test names.
std::vector<unsigned char> Bytes(const CWanderValue& w) {
  std::vector<unsigned char> bytes(sizeof w);
  std::memcpy(bytes.data(), &w, sizeof w);
  return bytes;
}

TEST(RandomSource, DrawsCoverFifteenBitsAndRepeatFromASeed) {
  SeedRandomSource(7);
  std::vector<int> first;
  int lo = RandomSourceMax, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    const int r = DrawRandom15();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, RandomSourceMax);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
    if (i < 50) first.push_back(r);
  }
  EXPECT_LT(lo, 50);
  EXPECT_GT(hi, RandomSourceMax - 50);
  SeedRandomSource(7);
  for (int expected : first) EXPECT_EQ(DrawRandom15(), expected);
}

TEST(WanderValue, AdvanceDisabledChangesNothingInAnyState) {
  CWanderValue blank{};
  CWanderValue done{};
  done.Init(0, 360, 10, 20);
  CWanderValue running{};
  running.Init(0, 360, 10, 20);
  SeedRandomSource(3);
  running.Advance(true);
  running.Advance(true);
  for (CWanderValue* w : {&blank, &done, &running}) {
    const auto before = Bytes(*w);
    EXPECT_EQ(w->Advance(false), w->Segment.Value);
    EXPECT_EQ(Bytes(*w), before);
  }
  // The running segment carries on where it stood.
  const CCubicSegment before = running.Segment;
  running.Advance(true);
  EXPECT_EQ(running.Segment.StepIndex, before.StepIndex + 1);
  EXPECT_EQ(running.Segment.StepCount, before.StepCount);
  EXPECT_EQ(running.Segment.Start, before.Start);
  // Delta1 comes from the copy taken before the step, so the check holds even if Advance changes
  // the differences for the step after.
  EXPECT_EQ(running.Segment.Value, before.Value + before.Delta1);
}

TEST(WanderValue, RandomSegmentFollowsTheCubicFromInitToItsEnd) {
  for (unsigned seed : {1u, 99u, 12345u}) {
    SCOPED_TRACE(seed);
    const SegmentDraws d = ReplayDraws(seed, 10, 20, false, 0, 360);
    CWanderValue w{};
    w.Init(0, 360, 10, 20);
    SeedRandomSource(seed);
    const float first = w.Advance(true);
    EXPECT_EQ(w.Segment.Start, 0.0f);
    EXPECT_EQ(w.Segment.StepCount, d.Count);
    EXPECT_GE(d.Count, 10);
    EXPECT_LE(d.Count, 19);
    EXPECT_NEAR(w.Segment.End, d.Target, 1e-4);
    EXPECT_NEAR(first, Hermite(0, d.Target, d.StartSlope, d.EndSlope, 1.0 / d.Count), 1e-3);
    for (int k = 2; k <= d.Count; ++k) {
      EXPECT_FALSE(w.Segment.IsDone());
      const float v = w.Advance(true);
      EXPECT_NEAR(v, Hermite(0, d.Target, d.StartSlope, d.EndSlope, double(k) / d.Count), 1e-3) << "step " << k;
    }
    EXPECT_TRUE(w.Segment.IsDone());
    EXPECT_NEAR(w.Segment.Value, w.Segment.End, 1e-3);
  }
}

TEST(WanderValue, SetValueRestartsFromTheGivenValue) {
  CWanderValue w{};
  w.Init(0, 360, 50, 60);
  w.SetStepped(5.0f);
  SeedRandomSource(11);
  for (int i = 0; i < 3; ++i) w.Advance(true);
  // Three steps cannot finish a segment of at least 50, so SetValue is called in the middle of
  // one.
  ASSERT_FALSE(w.Segment.IsDone());
  w.SetValue(42.5f);
  EXPECT_TRUE(w.Segment.IsDone());
  const SegmentDraws d = ReplayDraws(21, 50, 60, true, 0, 360);
  SeedRandomSource(21);
  // SetValue ended the old segment, so this call draws a new one, aimed at 42.5 + 5 = 47.5.
  const float v = w.Advance(true);
  EXPECT_EQ(w.Segment.Start, 42.5f);
  EXPECT_EQ(w.Segment.End, 47.5f);
  EXPECT_EQ(w.Segment.StepIndex, 1);
  EXPECT_EQ(w.Segment.StepCount, d.Count);
  EXPECT_NE(v, 42.5f);
  EXPECT_NEAR(v, Hermite(42.5, 47.5, d.StartSlope, d.EndSlope, 1.0 / d.Count), 1e-4);
}

TEST(WanderValue, EqualStepBoundsGiveSegmentsOfExactlyThatLength) {
  CWanderValue w{};
  w.Init(0, 360, 7, 7);
  w.SetStepped(10.0f);
  w.SetValue(100.0f);
  SeedRandomSource(5);
  for (int segment = 0; segment < 4; ++segment) {
    // The targets run 110, 120, 130 and 140, all inside 0 to 360, so no move by the range disturbs
    // the starts.
    const float startValue = w.Segment.Value;
    for (int k = 1; k <= 7; ++k) {
      w.Advance(true);
      EXPECT_EQ(w.Segment.StepIndex, k);
    }
    EXPECT_EQ(w.Segment.Start, startValue);  // begins where the value stood
    EXPECT_TRUE(w.Segment.IsDone());
    EXPECT_NEAR(w.Segment.Value, w.Segment.End, 1e-3);
    EXPECT_NEAR(w.Segment.End, startValue + 10.0f, 1e-4);
  }
}

struct RangeMoveCase {
  const char* Name;
  float Min, Max, Start, Step;
  float SegmentStart, SegmentEnd;
};

// A segment whose end would pass a bound is shifted whole: 350 + 20 = 370 is above 360, so start
// and end drop by 360 to -10 and 10. Only one shift is made: 5 + 25 = 30 becomes 20, still above a
// Max of 10.
TEST(WanderValue, SteppedSegmentsMoveByOneRangeAtMost) {
  const RangeMoveCase cases[] = {
      {"inside the range", 0, 360, 100, 20, 100, 120},
      {"ending exactly on Max stays", 0, 360, 340, 20, 340, 360},
      {"past Max moves down", 0, 360, 350, 20, -10, 10},
      {"far below Min moves up once", 0, 360, -50, 20, 310, 330},
      {"negative step below Min moves up", 0, 360, 5, -10, 365, 355},
      {"step larger than the range leaves it upward", 0, 10, 5, 25, -5, 20},
      {"zero range climbs by the step", 5, 5, 5, 1, 5, 6},
  };
  for (const RangeMoveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    CWanderValue w{};
    w.Init(c.Min, c.Max, 4, 4);
    w.SetStepped(c.Step);
    w.SetValue(c.Start);
    SeedRandomSource(2);
    const float first = w.Advance(true);
    EXPECT_FLOAT_EQ(w.Segment.Start, c.SegmentStart);
    EXPECT_FLOAT_EQ(w.Segment.End, c.SegmentEnd);
    // A move by a range shows at once: the first step lands near the moved
    // start, not near where the value stood.
    EXPECT_LT(std::fabs(first - c.SegmentStart), std::fabs(c.Step) / 2 + 1);
    for (int k = 2; k <= 4; ++k) w.Advance(true);
    EXPECT_NEAR(w.Segment.Value, c.SegmentEnd, 1e-4);
  }
}

TEST(WanderValue, StepSizeAboveTheRangeKeepsClimbing) {
  CWanderValue w{};
  w.Init(0, 10, 3, 3);
  w.SetStepped(25.0f);
  w.SetValue(5.0f);
  SeedRandomSource(8);
  float previousEnd = 5.0f;
  for (int segment = 0; segment < 3; ++segment) {
    for (int k = 0; k < 3; ++k) w.Advance(true);
    // The ends are 20, 35 and 50: each segment adds 25 and takes off the range of 10 once.
    EXPECT_NEAR(w.Segment.End, previousEnd + 15.0f, 1e-3);  // StepSize - range
    previousEnd = w.Segment.Value;
  }
  EXPECT_GT(w.Segment.Value, 40.0f);
}

TEST(WanderValue, RandomModeWithEqualEndsTargetsMin) {
  CWanderValue w{};
  w.Init(3.5f, 3.5f, 5, 9);
  SeedRandomSource(4);
  // With 5 to 9 steps to a segment, 40 steps cover at least four whole segments, so the end is
  // checked over several target draws.
  for (int i = 0; i < 40; ++i) {
    w.Advance(true);
    EXPECT_EQ(w.Segment.End, 3.5f);
  }
}

TEST(WanderValue, TinyIncrementsStallInSinglePrecision) {
  // At 1e6 a float's unit in the last place is 0.0625; a segment of 100000
  // steps moving 0.17536 adds a few millionths per step, which is lost.
  CWanderValue w{};
  w.Init(0, 2e6f, 100000, 100000);
  w.SetStepped(0.17536f);
  w.SetValue(1e6f);
  SeedRandomSource(6);
  // An addend under half a unit, 0.03125, rounds back to 1e6, so the comparison can be exact.
  for (int k = 0; k < 100000; ++k) ASSERT_EQ(w.Advance(true), 1e6f) << "step " << k;
  // IsDone goes by the steps taken, not by the value reaching End.
  EXPECT_TRUE(w.Segment.IsDone());
  EXPECT_GT(w.Segment.End, 1e6f);  // short of its end
  w.Advance(true);
  EXPECT_EQ(w.Segment.Start, 1e6f);  // the next one starts where the value stands
}

TEST(WanderValue, StepCountBelowOneLandsOnTheEndInOneStep) {
  CWanderValue w{};
  w.Init(0, 10, 0, 0);
  w.SetStepped(1.0f);
  w.SetValue(2.0f);
  SeedRandomSource(9);
  for (float expected : {3.0f, 4.0f, 5.0f}) {
    const float v = w.Advance(true);
    // A division by a step count of 0 would show here as an infinity or NaN.
    ASSERT_TRUE(std::isfinite(v));
    EXPECT_NEAR(v, expected, 1e-5);
    EXPECT_TRUE(w.Segment.IsDone());
  }
}

}  // namespace
