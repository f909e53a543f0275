// CWanderValue and its cubic segments (wander_value.h).
#include "scene/wander_value.h"

#include <cstdint>

#include "scene/random_source.h"

namespace {

// 1/32767 rounded to single precision; it lies just below 1/32767, so a draw
// never reaches 1.
constexpr float DrawScale = 3.0518509e-5f;
static_assert(DrawScale == 1.0f / RandomSourceMax);
static_assert(static_cast<double>(DrawScale) * RandomSourceMax < 1.0);

// A fresh draw u, with 0 <= u < 1, formed at double precision.
double DrawUnit() { return DrawRandom15() * static_cast<double>(DrawScale); }

}  // namespace

void CCubicSegment::Begin() {
  // NOTE: a count below 1 (possible only when the lower step bound is below 1)
  // is walked as a single step, so the segment lands on End instead of
  // dividing by zero.
  const double h = 1.0 / (StepCount >= 1 ? StepCount : 1);
  // The rounding points below are part of the wandering's exact path.
  const float h1 = static_cast<float>(h);
  const double hh1 = h * h1;
  const float h2 = static_cast<float>(hh1);
  const float h3 = static_cast<float>(hh1 * h1);
  const double a = 2.0 * Start - 2.0 * End + StartSlope + EndSlope;
  const double b = -3.0 * Start + 3.0 * End - 2.0 * StartSlope - EndSlope;
  const float bh2 = static_cast<float>(b * h2);
  Delta1 = static_cast<float>(a * h3 + static_cast<double>(StartSlope) * h1 + bh2);
  Delta2 = static_cast<float>(6.0 * a * h3 + 2.0 * bh2);
  Delta3 = static_cast<float>(6.0 * a * h3);
  Value = Start;
  StepIndex = 0;
}

void CCubicSegment::Step() {
  // Each sum is stored in single precision and uses the differences as they
  // stood before this step.
  Value = Value + Delta1;
  ++StepIndex;
  Delta1 = Delta1 + Delta2;
  Delta2 = Delta2 + Delta3;
}

void CWanderValue::Init(float min, float max, int minSteps, int maxSteps) {
  Min = min;
  Max = max;
  MinSteps = minSteps;
  MaxSteps = maxSteps;
  Stepped = false;
  Segment.Value = min;
  Segment.StepCount = maxSteps;
  Segment.StepIndex = maxSteps;
}

void CWanderValue::SetValue(float v) {
  Segment.Value = v;
  Segment.StepCount = 0;
  Segment.StepIndex = 0;
}

void CWanderValue::SetStepped(float step) {
  Stepped = true;
  StepSize = step;
}

float CWanderValue::Advance(bool enabled) {
  if (!enabled) return Segment.Value;
  if (Segment.IsDone()) BeginNewSegment();
  Segment.Step();
  return Segment.Value;
}

void CWanderValue::BeginNewSegment() {
  // The draws come in the order: count, target (random mode only), start
  // slope, end slope.
  const std::int64_t spread = static_cast<std::int64_t>(MaxSteps) - MinSteps;
  Segment.StepCount = static_cast<int>(MinSteps + DrawUnit() * static_cast<double>(spread));
  // The new segment starts where the value stands after all rounding.
  Segment.Start = Segment.Value;
  if (Stepped) {
    const float x = Segment.Start + StepSize;
    Segment.End = x;
    // A segment moves by one range at most: after a move down the lower test
    // cannot fire.
    const float range = Max - Min;
    if (x > Max) {
      Segment.Start = Segment.Start - range;
      Segment.End = x - range;
    }
    if (Segment.End < Min) {
      Segment.Start = Segment.Start + range;
      Segment.End = Segment.End + range;
    }
  } else {
    Segment.End = static_cast<float>(Min + DrawUnit() * (static_cast<double>(Max) - Min));
  }
  Segment.StartSlope = static_cast<float>(2.0 * DrawUnit() + 1.0);
  Segment.EndSlope = static_cast<float>(2.0 * DrawUnit() + 1.0);
  Segment.Begin();
}
