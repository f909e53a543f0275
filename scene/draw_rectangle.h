// Where in its window the figure is drawn. A window that covers the primary
// monitor and more (the full-screen saver across several monitors) draws in
// the primary monitor's part of it, so the figure's centre sits on that
// monitor and not on a seam; any other window draws in all of its client
// area.
#pragma once

#include "platform/win32/win32.h"

// True when the two rectangles are the same.
bool SameRectangle(const RECT& a, const RECT& b);

// The rectangle to draw in, in the window's client coordinates (top left
// 0, 0, y downwards), for a window whose client area lies at `window` on the
// screen, and the primary monitor at `primary`.
RECT DrawRectangleFor(const RECT& window, const RECT& primary);

// The rectangle to draw in for a window as it is now on the screen: its
// whole client area unless it covers the primary monitor and more.
RECT SceneDrawRectangle(HWND window);
