// Buffer swaps paced to the display's refresh on servers whose swap does not
// wait for it (Xvfb, the dummy driver, remote desktops): the rule that says,
// after each swap, until when the window's next frame waits.
#pragma once

#include <cstdint>

// A window's pacing: its monitor's refresh period (0 until its rendering
// context is first made current) and the time its last frame was taken as
// presented.
struct SwapPacing {
  std::int64_t PeriodNs = 0;
  std::int64_t LastPresentedNs = 0;
  bool Presented = false;
};

// How early a swap may come and still be taken as one period after the
// last: a sixty-fourth of the period, so that a driver's own wait for the
// refresh, which brings swaps a period apart give or take its jitter, is
// never held.
inline std::int64_t SwapToleranceNs(std::int64_t periodNs) { return periodNs / 64; }

// Takes a swap that returned at `swappedNs` (monotonic). A frame that came
// sooner than one period after the last one (less the tolerance above) is
// presented one period after it, on a fixed grid,
// so that late wake-ups do not add up; the result is that time, until which
// the window's next frame must wait. A later frame (or the first) starts the
// grid again at its own time, and nothing waits: the result is 0.
std::int64_t PaceSwap(SwapPacing& pacing, std::int64_t swappedNs);
