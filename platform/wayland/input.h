// Wayland input to window messages: the seat's keyboard and pointer over
// our surfaces.
#pragma once

#include "platform/wayland/pointer_report.h"
#include "platform/wayland/seat_events.h"
#include "platform/win32/win32.h"

#include <wayland-client.h>

// Follows the seat's keyboard and pointer from its binding on: its first
// capabilities come with the binding's round trip.
void ListenToSeat(wl_seat* seat);
// After the events read at once: the keyboard that left our surfaces and
// entered none of them again (it moves between our outputs' surfaces with a
// leave and an enter) is a loss of activation, and the keymap sent last is
// compiled.
void SettleKeyboardFocus();
// While an output comes or goes (from its global's event until the
// compositor has answered a round trip), the keyboard given back to the
// surface it left is no loss of activation.
void ExcuseKeyboardReentry(bool excused);
// The pointer's position as reported (pointer_report.h).
bool WaylandCursorPosition(POINT& point);
// Our window with the keyboard focus; null when none has it.
HWND WaylandFocusedWindow();

// The seat read by the watch over long frames (long_frame_watch.cpp) on a
// queue and thread of its own.

// Moves the keyboard and the pointer (and any the seat gives later) to
// `queue`; what that queue's thread dispatches from then on is told to
// `seen` there and kept for the window's thread. False when the wake of
// the window's thread cannot be set up.
bool DivertSeat(wl_event_queue* queue, SeatEventSeen seen);
// On the watch's thread, before it first reads: the seat's events it
// dispatches are kept, not handled.
void TakeSeatEventsOnThisThread();
// On the watch's thread, once it has dispatched what one reading brought:
// hands the events kept meanwhile over to the window's thread together (a
// keyboard's leave and enter read together are a move between our
// surfaces, not a loss) and wakes it.
void PublishKeptSeatEvents();
// Wakes the window's thread's loop, which then reads the compositor.
void WakeWindowThread();
// On the window's thread, when it reads the compositor: handles the kept
// events, in order, as their listeners would have.
void HandleKeptSeatEvents();
// Once the watch's thread has ended: the seat back on the default queue,
// the kept events and those still on the watch's queue handled.
void EndSeatDiversion(wl_display* display);
// The pointer as reported so far, and whether it is over one of our
// surfaces.
PointerReport WaylandPointerReport();
bool WaylandPointerOverUs();
