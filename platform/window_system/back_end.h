// The table of operations through which the window system's core reaches
// the display. Each back end fills one (x11/x11_back_end.cpp); which one a
// run uses is chosen once, in back_end_choice/, and the core reaches the
// display through that table alone (platform/README.md, "The back end's
// table").
#pragma once

#include "platform/win32/win32.h"

#include <cstdint>
#include <vector>

struct DeviceContext;
struct MonitorRecord;
struct NativeGlContext;
struct NativeSurface;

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
  // The rectangle of the whole screen, left and top 0.
  RECT (*ScreenRectangle)();
  // Fills the rectangle of the surface with one colour, in the nearest the
  // surface can show; what it needs for fills is set up on the first, an
  // empty one included.
  void (*FillNativeRect)(NativeSurface& surface, const RECT& rect, COLORREF colour);
  // Appends the display's monitors, in its order, each marked primary as
  // the display marks it (the core makes the first primary where none is);
  // one the size of the screen where the display names none. False, and
  // nothing appended, without a display.
  bool (*ReadMonitors)(std::vector<MonitorRecord>& found);
  // How many GL configurations (pixel formats, numbered from 1) the screen
  // offers; they are read on the first call.
  int (*GlConfigCount)();
  // The configuration closest to the descriptor that the surface can take:
  // at least the colour, alpha, depth and stencil bits asked for, a double
  // buffer when asked for, the smallest surplus; 0 when none fits.
  int (*ChooseGlConfig)(const NativeSurface& surface, const PIXELFORMATDESCRIPTOR& descriptor);
  // Whether the surface can take configuration `format` (1 to the count).
  bool (*GlConfigFits)(const NativeSurface& surface, int format);
  // A new rendering context of configuration `format`, owned by the caller;
  // null when none can be made.
  NativeGlContext* (*CreateGlContext)(int format);
  // Makes the context current on the surface; both null: none current.
  // False when that fails or there is no display.
  bool (*MakeGlCurrent)(const NativeSurface* surface, NativeGlContext* context);
  // Asks that the current context's swaps on the surface come one per
  // refresh of the display where the driver can do that.
  void (*SwapEachRefresh)(const NativeSurface& surface);
  // Waits until the current context's drawing is done and shows the
  // surface's back buffer; false, and nothing shown, when the frame was
  // abandoned for a close meanwhile.
  bool (*SwapGlBuffers)(const NativeSurface& surface);
  // The refresh period, in nanoseconds, of the monitor the surface shows
  // on (a default where the display tells none). From the first call on,
  // a change to the monitors or their modes makes the back end call
  // RereadSwapPeriods.
  std::int64_t (*RefreshPeriodNs)(const NativeSurface& surface);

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
