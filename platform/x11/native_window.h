// The X state behind the core's records: what the server knows of one of
// our windows, and what a device context draws on.
#pragma once

#include "platform/win32/win32.h"

#include <X11/Xlib.h>

struct DeviceContext;

struct NativeSurface {
  Drawable Target;  // the X window, or the root for the screen
  Visual* TargetVisual;
  GC Gc;  // made on the first solid fill
};

struct NativeWindow {
  Window Id;
  Visual* WindowVisual;
  Colormap OwnColormap;   // None when the window uses its parent's
  NativeSurface Surface;  // the window's device context draws on it
};

// The device context of the whole screen: the table's ScreenDc.
DeviceContext* ScreenDc();

// The X window that a handle stands for (one of ours, a dialog's or another
// program's), and the handle of an X window: the one place a handle and an
// X id meet.
Window XWindowOfHandle(HWND window);
HWND HandleOfXWindow(Window id);
