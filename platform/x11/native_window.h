// The X state behind the core's records: what the server knows of one of
// our windows, and what a device context draws on.
#pragma once

#include "platform/win32/win32.h"

#include <X11/Xlib.h>

#include <cstdint>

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

// The map between handles and X window ids: the one place a handle and an
// X id meet. Our windows are in it from their creation to their
// destruction, a dialog's window while the dialog runs; any other X window
// from the first time the program is given or finds it (a preview's
// parent, a window a query finds) on, and it stays.

// The X window that a handle stands for (one of ours, a dialog's or another
// program's); None for a handle that stands for no X window (a dialog
// control's, or one never given out).
Window XWindowOfHandle(HWND window);
// The handle of an X window, given out on first sight; null for None.
HWND HandleOfXWindow(Window id);
// The handle of an X window when it has one already, else null: for the
// events of windows that may be ours, which give no other window a handle.
HWND KnownHandleOfXWindow(Window id);
// Enters one of our windows or a dialog's, under the handle the core gave
// it; and takes a window out when it is destroyed.
void RememberXWindow(Window id, HWND window);
void ForgetXWindow(HWND window);

// The table's HandleOfNativeWindow and NativeIdOfWindow.
HWND HandleOfNativeWindow(std::uint32_t nativeId);
std::uint32_t NativeIdOfWindow(HWND window);
