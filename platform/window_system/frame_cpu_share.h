// How many CPUs the drawing of paced frames may use: the rule that, frame
// by frame, chooses the fewest that still keep up with the refresh. A frame
// on a software rasteriser costs less CPU on fewer CPUs (its threads hand
// work to each other within a CPU's caches) as long as it still ends within
// the period; frames that cannot keep the refresh keep every CPU, so they
// come as fast as ever.
#pragma once

#include <cstdint>

// Frames are judged in rounds, after the first few (start-up and the first
// frame's set-up are slow anyway).
inline constexpr int CpuShareWarmUpFrames = 30;
inline constexpr int CpuShareRoundFrames = 30;
// A round whose frames all took at most this part of a period (numerator
// over denominator) halves the CPUs; one with this many frames that took
// longer than a period gives one back, and the drawing never has fewer
// again.
inline constexpr int CpuShareNarrowNumerator = 3;
inline constexpr int CpuShareNarrowDenominator = 4;
inline constexpr int CpuShareLateFramesToWiden = 3;

struct FrameCpuShare {
  int Available = 1;                  // the process's CPUs
  int Allowed = 1;                    // the CPUs the drawing may use now
  int Floor = 1;                      // the fewest known to keep up with the refresh
  int WarmUp = CpuShareWarmUpFrames;  // frames still to pass over
  int RoundFrames = 0;                // frames taken in this round
  int Late = 0;                       // in this round: frames that took longer than a period
  std::int64_t LongestNs = 0;         // in this round: the longest frame
};

// The rule's start for a process with `available` CPUs: all of them.
FrameCpuShare StartFrameCpuShare(int available);

// Fits the rule to a process whose set of CPUs was changed from outside
// and has `available` now: the drawing has no more than that, and the
// fewest known to keep up are no more either; late frames may give CPUs
// back up to that number.
void FitFrameCpuShare(FrameCpuShare& share, int available);

// Takes a frame that took `busyNs` from its start (its timer's release) to
// the end of its swap, in a window whose refresh period is `periodNs`; the
// result is the number of CPUs to use from now on.
int TakeFrameForCpuShare(FrameCpuShare& share, std::int64_t busyNs, std::int64_t periodNs);
