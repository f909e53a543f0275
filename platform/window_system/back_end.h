// The table of operations through which the window system's core reaches
// the display. Each back end fills one (x11/x11_back_end.cpp); which one a
// run uses is chosen once, in back_end_choice/, and the core reaches the
// display through that table alone (platform/README.md, "The back end's
// table").
#pragma once

#include "platform/win32/win32.h"

#include <cstdint>

struct DeviceContext;

struct BackEnd {
  const char* Name;

  // The connection and its events.

  // Reads every event the display has sent and turns it into messages or
  // state.
  void (*PumpEvents)();
  // Flushes the output to the display and blocks until the display's
  // connection or a watched descriptor is readable, or the monotonic
  // deadline (INT64_MAX: none) passes.
  void (*WaitForEventsUntil)(std::int64_t deadlineNs);

  // Windows.

  // The screen, its monitors and GL.

  // The device context that stands for the whole screen, set up on first
  // use; null without a display.
  DeviceContext* (*ScreenDc)();

  // The watch over long frames.

  // The window's thread is back in its message loop, so whatever it paints
  // is done.
  void (*NoteMessageLoopEntered)();
  // The window's thread leaves its message loop to dispatch a paint of
  // `window`, which may take long.
  void (*NotePaintDispatched)(HWND window);
};

// The back end this run uses: chosen on the first call, the same from then
// on.
const BackEnd& ActiveBackEnd();
