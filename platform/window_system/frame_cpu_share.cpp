/*
 * Judges paced frames in rounds and adjusts the CPU count kept in the caller's FrameCpuShare: a
 * quick round roughly halves it, a late one adds a CPU and raises the floor.
 */
#include "platform/window_system/frame_cpu_share.h"

#include "platform/window_system/swap_pacing.h"

#include <algorithm>

FrameCpuShare StartFrameCpuShare(int available) {
  FrameCpuShare share;
  share.Available = share.Allowed = std::max(1, available);
  return share;
}

void FitFrameCpuShare(FrameCpuShare& share, int available) {
  share.Available = std::max(1, available);
  share.Allowed = std::min(share.Allowed, share.Available);
  // Without this cap, a later narrowing could lift Allowed to a floor above Available.
  share.Floor = std::min(share.Floor, share.Available);
}

int TakeFrameForCpuShare(FrameCpuShare& share, std::int64_t busyNs, std::int64_t periodNs) {
  if (periodNs <= 0) return share.Allowed;
  if (share.WarmUp > 0) {
    --share.WarmUp;
    return share.Allowed;
  }
  // As the pacing tolerates a swap a little early, a frame is late only
  // past that.
  if (busyNs > periodNs - SwapToleranceNs(periodNs)) ++share.Late;
  share.LongestNs = std::max(share.LongestNs, busyNs);
  if (++share.RoundFrames < CpuShareRoundFrames) return share.Allowed;

  if (share.Late >= CpuShareLateFramesToWiden) {
    // From 4 of 8, a late round gives 5 and a floor of 5, which later quick rounds cannot
    // undercut.
    if (share.Allowed < share.Available) share.Floor = ++share.Allowed;
  } else if (share.Late == 0 && share.LongestNs * CpuShareNarrowDenominator <= periodNs * CpuShareNarrowNumerator) {
    // Rounding up never reaches zero: 3 gives 2, then 1.
    share.Allowed = std::max(share.Floor, (share.Allowed + 1) / 2);
  }
  share.RoundFrames = share.Late = 0;
  share.LongestNs = 0;
  return share.Allowed;
}
