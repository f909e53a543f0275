// What the window code needs from the GLX side.
#pragma once

#include "platform/window_system/window_table.h"

#include <X11/Xlib.h>

struct GlWindowVisual {
  Visual* WindowVisual;
  int Depth;
};

// The visual every window is created with: that of a GLX configuration with
// RGBA, double buffer, at least 8 bits per colour and 16 depth bits (X fixes
// a window's visual at creation). The screen's default visual when GLX
// offers none; pixel formats then find nothing.
GlWindowVisual ChooseGlWindowVisual();

// Called when a window's device context goes away: a rendering context
// current on it is released.
void ForgetDcForGl(DeviceContext* dc);

// Reads the refresh period of every window that draws with GL again (the
// server's monitors or modes changed).
void RereadSwapPeriods();
