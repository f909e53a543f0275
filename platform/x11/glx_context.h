// What the window code and the back end's table need from the GLX side.
#pragma once

#include "platform/win32/win32.h"

#include <X11/Xlib.h>

struct NativeGlContext;
struct NativeSurface;

struct GlWindowVisual {
  Visual* WindowVisual;
  int Depth;
};

// The visual every window is created with: that of a GLX configuration with
// RGBA, double buffer, at least 8 bits per colour and 16 depth bits (X fixes
// a window's visual at creation). The screen's default visual when GLX
// offers none; pixel formats then find nothing.
GlWindowVisual ChooseGlWindowVisual();

// The table's GL entries on GLX (window_system/back_end.h says what each
// does).
int GlConfigCount();
int ChooseGlConfig(const NativeSurface& surface, const PIXELFORMATDESCRIPTOR& descriptor);
bool GlConfigFits(const NativeSurface& surface, int format);
NativeGlContext* CreateGlContext(int format);
bool MakeGlCurrent(const NativeSurface* surface, NativeGlContext* context);
void SwapEachRefresh(const NativeSurface& surface);
bool SwapGlBuffers(const NativeSurface& surface);
