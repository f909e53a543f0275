// What the window-system core asks of the back end that speaks to the
// display (today x11/, which defines each of these): the functions the core
// reaches the back end through, to become entries of one table of
// operations filled by whichever back end runs.
#pragma once

#include "platform/win32/win32.h"

#include <cstdint>

struct DeviceContext;

// The device context that stands for the whole screen, set up on first use;
// null without a display.
DeviceContext* ScreenDc();

// Reads every event the display has sent and turns it into messages or
// state.
void PumpDisplayEvents();

// Flushes the output to the display and blocks until the display's
// connection or a watched descriptor is readable, or the monotonic deadline
// (INT64_MAX: none) passes.
void WaitForEventsUntil(std::int64_t deadlineNs);

// The watch over long frames: the window's thread is back in its message
// loop, so whatever it paints is done.
void NoteMessageLoopEntered();

// The watch over long frames: the window's thread leaves its message loop to
// dispatch a paint of `window`, which may take long.
void NotePaintDispatched(HWND window);
