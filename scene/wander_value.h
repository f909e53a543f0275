// A number that wanders smoothly and at random along a chain of cubic
// segments, one step per call. The scene animates two of its angles with it.
// Plain fields only, so a static object starts with every field zero.
#pragma once

// One cubic Hermite segment from Start to End, walked in StepCount equal steps
// by forward differences.
class CCubicSegment {
 public:
  float Start;
  float End;
  float StartSlope;  // derivative at u = 0, in value units per whole segment
  float EndSlope;    // derivative at u = 1
  int StepCount;
  int StepIndex;
  float Value;
  float Delta1;
  float Delta2;
  float Delta3;

  // Sets up the forward differences for the curve; Value = Start, StepIndex = 0.
  void Begin();
  // Takes one step along the curve.
  void Step();
  // True once StepIndex has reached StepCount.
  bool IsDone() const { return StepIndex >= StepCount; }
};

class CWanderValue {
 public:
  float Min;
  float Max;
  CCubicSegment Segment;
  int MinSteps;
  int MaxSteps;  // drawn step counts stay below it
  bool Stepped;
  float StepSize;

  // Sets range and step bounds, leaves stepped mode and starts over from min.
  void Init(float min, float max, int minSteps, int maxSteps);
  // Makes the next Advance begin a new segment from v.
  void SetValue(float v);
  // Turns stepped mode on: every target lies step beyond its segment's start.
  void SetStepped(float step);
  // Takes one step when enabled (beginning a new segment when one is done) and
  // returns the value; when not enabled returns the value unchanged.
  float Advance(bool enabled);

 private:
  // Draws a new segment starting at the current value and begins it.
  void BeginNewSegment();
};
