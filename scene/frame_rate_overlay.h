// The frame-rate overlay that zorvane-hack's --fps asks for: "FPS: 59.9" in
// the bottom-left corner of the picture, renewed once a second, white on a
// dark translucent backing so that it reads on any colour. DrawScene draws
// it after the figure and before the swap; it leaves the scene's GL state
// and matrices as it found them.
#pragma once

#include "platform/win32/win32.h"

// Frames counted over a period of at least a second, and the text of the
// last whole period.
struct FrameRateCounter {
  DWORD PeriodStart = 0;  // tick count of the frame that began the period
  unsigned Frames = 0;    // frames since then
  bool Counting = false;  // a first frame has been seen
  char Text[16] = "FPS: -";
};

struct FrameRateOverlayState {
  bool Shown = false;  // whether DrawScene draws it; off until the host asks
  FrameRateCounter Counter;
};

// The process-wide instance.
extern FrameRateOverlayState g_FrameRateOverlay;

// Counts a frame shown at tick (milliseconds of the tick count). When a
// second or more has passed since the period began, the text becomes the
// period's frames per second with one decimal, and a new period begins.
void CountFrame(FrameRateCounter& counter, DWORD tick);

// Counts this frame and draws the overlay into the current context, in the
// bottom-left corner of the viewport.
void DrawFrameRateOverlay();
