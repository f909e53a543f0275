// Each output gets a surface of its own that covers it: a layer-shell
// overlay where the compositor has the layer shell, else a full-screen
// xdg toplevel on that output. The first output's surface carries the
// figure's GL (an EGL window); the others show one black buffer, scaled by
// the viewporter where there is one. Only a full-screen window can be made:
// a desktop window has no meaning for the saver here, and is refused.
#include "platform/wayland/windows.h"

#include "platform/wayland/black_buffer.h"
#include "platform/wayland/long_frame_watch.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/window_system/window_table.h"

#include "platform/wayland/layer_shell.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <algorithm>

namespace {

// How many round trips the first configure may take before the window is
// refused.
constexpr int ConfigureRoundTrips = 50;

struct WindowsState {
  std::uint32_t NextId = 1;
  std::vector<WaylandWindow*> Windows;
};

WindowsState g_Windows;

void NoteConfigure(OutputSurface& output, int width, int height) {
  // A size of 0 (sway's first xdg configure) leaves it to us: the output's.
  output.Width = width > 0 ? width : output.OutputWidth;
  output.Height = height > 0 ? height : output.OutputHeight;
  output.Configured = true;
}

void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
  auto* output = static_cast<OutputSurface*>(data);
  const PresentingLock presenting(output->Window);
  if (presenting.TakenOff()) return;
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  NoteConfigure(*output, static_cast<int>(width), static_cast<int>(height));
}

void LayerClosed(void* data, zwlr_layer_surface_v1*) {
  auto* output = static_cast<OutputSurface*>(data);
  if (output->Window != nullptr) PostMessageA(output->Window, WM_CLOSE, 0, 0);
}

constexpr zwlr_layer_surface_v1_listener LayerListener{LayerConfigure, LayerClosed};

void XdgConfigure(void* data, xdg_surface* surface, uint32_t serial) {
  auto* output = static_cast<OutputSurface*>(data);
  const PresentingLock presenting(output->Window);
  if (presenting.TakenOff()) return;
  xdg_surface_ack_configure(surface, serial);
  NoteConfigure(*output, output->Width, output->Height);
}

constexpr xdg_surface_listener XdgListener{XdgConfigure};

// The toplevel's size comes before its surface's configure, which applies
// it.
void ToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  auto* output = static_cast<OutputSurface*>(data);
  output->Width = width;
  output->Height = height;
}

void ToplevelClose(void* data, xdg_toplevel*) {
  auto* output = static_cast<OutputSurface*>(data);
  if (output->Window != nullptr) PostMessageA(output->Window, WM_CLOSE, 0, 0);
}

void ToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}

constexpr xdg_toplevel_listener ToplevelListener{ToplevelConfigure, ToplevelClose, ToplevelBounds,
                                                 ToplevelCapabilities};

// A surface that covers the output, committed without a buffer so that the
// compositor configures it.
OutputSurface* CoverOutput(WaylandGlobals& globals, const WaylandOutput& output, HWND window, const char* title) {
  auto* covering = new OutputSurface{};
  covering->Window = window;
  covering->OutputWidth = output.Width;
  covering->OutputHeight = output.Height;
  covering->Surface = wl_compositor_create_surface(globals.Compositor);
  if (globals.LayerShell != nullptr) {
    covering->Layer = zwlr_layer_shell_v1_get_layer_surface(globals.LayerShell, covering->Surface, output.Output,
                                                            ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "screensaver");
    zwlr_layer_surface_v1_set_anchor(covering->Layer,
                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_exclusive_zone(covering->Layer, -1);
    // 1: the keyboard goes to this overlay alone while it is up.
    zwlr_layer_surface_v1_set_keyboard_interactivity(covering->Layer, 1);
    zwlr_layer_surface_v1_add_listener(covering->Layer, &LayerListener, covering);
  } else {
    covering->Xdg = xdg_wm_base_get_xdg_surface(globals.WmBase, covering->Surface);
    xdg_surface_add_listener(covering->Xdg, &XdgListener, covering);
    covering->Toplevel = xdg_surface_get_toplevel(covering->Xdg);
    xdg_toplevel_add_listener(covering->Toplevel, &ToplevelListener, covering);
    xdg_toplevel_set_title(covering->Toplevel, title);
    xdg_toplevel_set_fullscreen(covering->Toplevel, output.Output);
  }
  wl_surface_commit(covering->Surface);
  return covering;
}

void DestroyOutputSurface(OutputSurface* covering) {
  if (covering->Viewport != nullptr) wp_viewport_destroy(covering->Viewport);
  if (covering->Layer != nullptr) zwlr_layer_surface_v1_destroy(covering->Layer);
  if (covering->Toplevel != nullptr) xdg_toplevel_destroy(covering->Toplevel);
  if (covering->Xdg != nullptr) xdg_surface_destroy(covering->Xdg);
  if (covering->Black != nullptr) wl_buffer_destroy(covering->Black);
  wl_surface_destroy(covering->Surface);
  delete covering;
}

bool AllConfigured(const WaylandWindow& native) {
  return std::all_of(native.Outputs.begin(), native.Outputs.end(),
                     [](const OutputSurface* covering) { return covering->Configured; });
}

// Shows one black buffer on an output that does not carry the figure: a
// pixel scaled to the output, or one the output's size.
void ShowBlack(WaylandGlobals& globals, OutputSurface& covering) {
  if (covering.Black == nullptr) {
    if (globals.Viewporter != nullptr) {
      covering.Viewport = wp_viewporter_get_viewport(globals.Viewporter, covering.Surface);
      wp_viewport_set_destination(covering.Viewport, covering.Width, covering.Height);
      covering.Black = MakeBlackBuffer(globals.Shm, 1, 1);
    } else {
      covering.Black = MakeBlackBuffer(globals.Shm, covering.Width, covering.Height);
    }
  }
  wl_surface_attach(covering.Surface, covering.Black, 0, 0);
  wl_surface_damage(covering.Surface, 0, 0, covering.Width, covering.Height);
  wl_surface_commit(covering.Surface);
}

}  // namespace

WaylandWindow* CreateWaylandWindow(const WindowRecord& record, HWND parent, int, int) {
  WaylandGlobals* globals = WaylandConnection();
  if (globals == nullptr || parent != nullptr || !record.FullScreen || globals->Outputs.empty()) return nullptr;
  auto* native = new WaylandWindow{g_Windows.NextId++, {}, WaylandSurface{}};
  for (const WaylandOutput& output : globals->Outputs)
    native->Outputs.push_back(CoverOutput(*globals, output, record.Handle, record.Title.c_str()));
  // Nothing is drawn before the first configure.
  for (int trip = 0; trip < ConfigureRoundTrips && !AllConfigured(*native); ++trip) WaylandRoundTrip();
  OutputSurface& drawing = *native->Outputs.front();
  if (!AllConfigured(*native) || drawing.Width <= 0 || drawing.Height <= 0) {
    for (OutputSurface* covering : native->Outputs) DestroyOutputSurface(covering);
    delete native;
    return nullptr;
  }
  WaylandSurface& surface = native->Surface;
  surface.Surface = drawing.Surface;
  surface.EglWindow = wl_egl_window_create(drawing.Surface, drawing.Width, drawing.Height);
  surface.Egl = EGL_NO_SURFACE;
  surface.Window = record.Handle;
  g_Windows.Windows.push_back(native);
  return native;
}

WaylandSurface* WaylandWindowSurface(WaylandWindow& native) { return &native.Surface; }

// The other outputs turn black; the figure's surface shows its first frame
// when it is swapped.
void ShowWaylandWindow(WaylandWindow& native, bool) {
  WaylandGlobals* globals = WaylandConnection();
  if (globals == nullptr) return;
  for (std::size_t i = 1; i < native.Outputs.size(); ++i) ShowBlack(*globals, *native.Outputs[i]);
  WaylandRoundTrip();
}

// No buffer: the compositor takes the surfaces off the outputs, and nothing
// is shown or answered on them after that.
void HideWaylandWindow(WaylandWindow& native) {
  if (WaylandConnection() == nullptr) return;
  {
    PresentingLock presenting(native.Surface.Window);
    presenting.MarkTakenOff();
    for (OutputSurface* covering : native.Outputs) {
      wl_surface_attach(covering->Surface, nullptr, 0, 0);
      wl_surface_commit(covering->Surface);
    }
  }
  WaylandRoundTrip();
}

void DestroyWaylandWindow(WindowRecord& record, bool) {
  WaylandWindow* native = &WaylandOf(*record.Native);
  std::erase(g_Windows.Windows, native);
  WaylandSurface& surface = native->Surface;
  WaylandGlobals* globals = WaylandConnection();
  if (surface.Egl != EGL_NO_SURFACE) {
    EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY) {
      if (eglGetCurrentSurface(EGL_DRAW) == surface.Egl)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroySurface(display, surface.Egl);
    }
  }
  if (surface.Frame != nullptr) wl_callback_destroy(surface.Frame);
  if (surface.EglWindow != nullptr) wl_egl_window_destroy(surface.EglWindow);
  for (OutputSurface* covering : native->Outputs) DestroyOutputSurface(covering);
  native->Outputs.clear();
  if (globals != nullptr) wl_display_flush(globals->Display);
}

void SetWaylandTitle(WaylandWindow& native, const std::string& title) {
  for (OutputSurface* covering : native.Outputs) {
    if (covering->Toplevel != nullptr) xdg_toplevel_set_title(covering->Toplevel, title.c_str());
  }
}

HWND WindowOfWaylandSurface(const wl_surface* surface) {
  for (const WaylandWindow* native : g_Windows.Windows) {
    for (const OutputSurface* covering : native->Outputs) {
      if (covering->Surface == surface) return covering->Window;
    }
  }
  return nullptr;
}

// Only our own windows have numbers: the compositor shows us no other.
HWND HandleOfWaylandWindow(std::uint32_t nativeId) {
  for (const WaylandWindow* native : g_Windows.Windows) {
    if (native->Id == nativeId) return native->Surface.Window;
  }
  return nullptr;
}

std::uint32_t WaylandIdOfWindow(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || record->Native == nullptr) return 0;
  return WaylandOf(*record->Native).Id;
}

void FreeWaylandWindow(WaylandWindow* native) { delete native; }
