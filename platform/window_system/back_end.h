// The table of operations through which the window system's core reaches
// the display. Each back end fills one (x11/x11_back_end.cpp); which one a
// run uses is chosen once, in back_end_choice/, and the core reaches the
// display through that table alone (platform/README.md, "The back end's
// table").
#pragma once

#include "platform/win32/win32.h"
#include "platform/window_system/input_watch.h"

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

  // Windows of other programs (and made-up handles), which have no record:
  // each reads what the display says now, and fails, changing nothing, for
  // a handle that names no window (or no longer does).

  // Their client rectangle: left and top 0, their size.
  bool (*ForeignClientRect)(HWND window, RECT* rect);
  // Moves a point from a window's client coordinates to the screen's, as the
  // display places the window; ours too, since our records keep no
  // position.
  bool (*TranslateToScreen)(HWND window, POINT* point);
  // Their parent; null for a top-level window or none.
  HWND (*ForeignParent)(HWND window);
  // Whether the display knows the window.
  bool (*ForeignExists)(HWND window);
  // Copies their title into the buffer (maxCount > 0, already holding an
  // empty string), cut to fit; its length, 0 for none.
  int (*ForeignTitle)(HWND window, LPSTR buffer, int maxCount);
  // A top-level window of any program, ours included, whose class and title
  // are these (null matches any, case ignored), the topmost first; null for
  // none.
  HWND (*FindTopLevelWindow)(LPCSTR className, LPCSTR windowName);

  // The screen, its monitors and GL.

  // The device context that stands for the whole screen, set up on first
  // use; null without a display.
  DeviceContext* (*ScreenDc)();

  // The watch over long frames: the core judges (long_frame_judge.cpp), the
  // back end reads the input on a thread of its own.

  // Starts watching, on a thread of the back end's with a connection of its
  // own to the display and every signal blocked, the keys, buttons and
  // pointer movements the display receives (also while the program's grabs
  // hold), the focus and structure of `window`, and whether a termination
  // signal waits; the thread reports to `sink` as input_watch.h says. False
  // when there is no display or the watch cannot be set up.
  bool (*StartInputWatch)(HWND window, const InputWatchSink& sink);
  // Ends the watch's thread, joins it, and releases what the watch holds.
  void (*StopInputWatch)();
  // On the watch's thread, inside the sink's Judge: takes the watched window
  // off the screen through the watch's own connection, which also ends the
  // program's grabs, and returns once the display has done it.
  void (*TakeWatchedWindowOffScreen)();
};

// The back end this run uses: chosen on the first call, the same from then
// on.
const BackEnd& ActiveBackEnd();
