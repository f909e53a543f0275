// Wayland input to window messages: the seat's keyboard and pointer over
// our surfaces.
#pragma once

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
