// What follows a window's frame once the back end has presented it: the
// pacing rule (swap_pacing) says until when the window's next frame waits,
// on servers whose swap does not wait for the refresh (Xvfb, the dummy
// driver), and paced frames also choose how many CPUs the process's threads
// may use (frame_cpu_share: the fewest that keep up with the refresh, where a
// software rasteriser's frame then costs less). A window's least frame
// interval holds its timers after each swap as well; the later hold counts.
#pragma once

#include "platform/win32/win32.h"
#include "platform/window_system/swap_pacing.h"

#include <cstdint>

// What a window's presented frames leave for the next one.
struct FramePresentation {
  SwapPacing Pacing;            // when this window's next frame may come
  std::int64_t LastSwapNs = 0;  // when its last buffer swap returned; 0 before
};

// Takes a frame of `window` whose buffer swap returned at `swappedNs`
// (monotonic): paces it, shares the CPUs after it, holds the window's timers
// as the rules say, and remembers the swap for the next frame.
void FramePresented(HWND window, FramePresentation& frames, std::int64_t swappedNs);
