// Wayland input to window messages: the seat's keyboard and pointer over
// our surfaces.
#pragma once

#include "platform/win32/win32.h"

// Binds the seat's keyboard and pointer, once, when the first window is
// made.
void StartWaylandInput();
// The pointer's position as reported (pointer_report.h).
bool WaylandCursorPosition(POINT& point);
// Our window with the keyboard focus; null when none has it.
HWND WaylandFocusedWindow();
