/*
 * Turns each buffer swap into a wait time, or 0, from the grid kept in the caller's SwapPacing.
 */
#include "platform/window_system/swap_pacing.h"

std::int64_t PaceSwap(SwapPacing& pacing, std::int64_t swappedNs) {
  const std::int64_t period = pacing.PeriodNs;
  const std::int64_t tolerance = SwapToleranceNs(period);
  if (pacing.Presented && period > 0 && swappedNs < pacing.LastPresentedNs + period - tolerance) {
    // Steps from the grid, not from swappedNs: last 100, period 64, swap at 130 gives 164.
    pacing.LastPresentedNs += period;
    return pacing.LastPresentedNs;
  }
  pacing.Presented = true;
  pacing.LastPresentedNs = swappedNs;
  return 0;
}
