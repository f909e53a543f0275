// The Wayland state behind the core's records (the core's NativeWindow
// and NativeSurface are these types, which keep names of their own so that
// they never meet the X11 back end's in one program): the surfaces of one of our
// windows, one per output, and what a device context draws on.
#pragma once

#include "platform/win32/win32.h"

#include <EGL/egl.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <cstdint>
#include <vector>

struct NativeWindow;
struct NativeSurface;

struct zwlr_layer_surface_v1;
struct xdg_surface;
struct xdg_toplevel;
struct wp_viewport;

// What the figure's GL draws on: the surface on the drawing output, its EGL
// window (made with the window) and its EGL surface (made on the first
// MakeGlCurrent, in the configuration of the context made current). The
// screen's device context has no surface at all.
struct WaylandSurface {
  wl_surface* Surface;
  wl_egl_window* EglWindow;
  EGLSurface Egl;
  EGLConfig EglConfig;
  HWND Window;         // null for the screen
  bool FramePending;   // a frame callback is asked for and has not come
  wl_callback* Frame;  // that callback
};

// One output's surface and the role that covers the output with it.
struct OutputSurface {
  std::uint32_t OutputName = 0;  // the registry's name of the output it covers
  wl_surface* Surface = nullptr;
  zwlr_layer_surface_v1* Layer = nullptr;  // the layer shell's role, or
  xdg_surface* Xdg = nullptr;              // the fallback's: a full-screen toplevel
  xdg_toplevel* Toplevel = nullptr;
  wp_viewport* Viewport = nullptr;
  wl_buffer* Black = nullptr;          // the black buffer of an output without the figure
  wl_callback* ClosedCheck = nullptr;  // after a closed event: whether its output went too
  bool Configured = false;
  int Width = 0;  // the configured size, in the output's logical units
  int Height = 0;
  int OutputWidth = 0;  // the output's logical size, for a configure of 0x0
  int OutputHeight = 0;
  int Scale = 1;  // the output's scale: the figure's buffer is this many pixels to a unit
  HWND Window = nullptr;
};

struct WaylandWindow {
  std::uint32_t Id;
  std::vector<OutputSurface*> Outputs;  // the first carries the figure, unless its output went
  WaylandSurface Surface;               // the figure's, on the drawing output's surface
  bool Shown = false;                   // outputs that come now get their black at once
};

// The back end's window and surface behind the core's opaque types.
inline WaylandWindow& WaylandOf(NativeWindow& native) { return *reinterpret_cast<WaylandWindow*>(&native); }
inline WaylandSurface& WaylandOf(NativeSurface& surface) { return *reinterpret_cast<WaylandSurface*>(&surface); }
inline const WaylandSurface& WaylandOf(const NativeSurface& surface) {
  return *reinterpret_cast<const WaylandSurface*>(&surface);
}

// Our window whose output surface this is, or null.
HWND WindowOfWaylandSurface(const wl_surface* surface);
