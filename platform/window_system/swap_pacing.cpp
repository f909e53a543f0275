#include "platform/window_system/swap_pacing.h"

std::int64_t PaceSwap(SwapPacing& pacing, std::int64_t swappedNs) {
  const std::int64_t period = pacing.PeriodNs;
  const std::int64_t tolerance = SwapToleranceNs(period);
  if (pacing.Presented && period > 0 && swappedNs < pacing.GateNs + period - tolerance) {
    pacing.GateNs += period;
    return pacing.GateNs;
  }
  pacing.Presented = true;
  pacing.GateNs = swappedNs;
  return 0;
}
