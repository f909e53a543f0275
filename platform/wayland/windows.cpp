// Each output gets a surface of its own that covers it: a layer-shell
// overlay where the compositor has the layer shell, else a full-screen
// xdg toplevel on that output. The drawing output's surface carries the
// figure's GL (an EGL window of the output's pixels: the configured size
// times the output's scale); the others show one black buffer, scaled by
// the viewporter where there is one. Outputs that come during the run are
// covered too, and the figure follows the drawing output when its own goes,
// as the X11 build's window follows the screen: the window's size becomes
// the new output's (WM_SIZE) and the refresh period is read again. Only a
// full-screen window can be made: a desktop window has no meaning for the
// saver here, and is refused.
#include "platform/wayland/windows.h"

#include "platform/wayland/black_buffer.h"
#include "platform/wayland/egl_context.h"
#include "platform/wayland/long_frame_watch.h"
#include "platform/wayland/shell_role.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/window_system/gl_contexts.h"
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

void ApplyConfigure(OutputSurface& covering);

void NoteConfigure(OutputSurface& output, int width, int height) {
  // A size of 0 (sway's first xdg configure) leaves it to us: the output's.
  output.Width = width > 0 ? width : output.OutputWidth;
  output.Height = height > 0 ? height : output.OutputHeight;
  output.Configured = true;
  ApplyConfigure(output);
}

// A configure sent before the surface was taken off the output is stale:
// the compositor forgot it with the unmapping commit.
void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
  auto* output = static_cast<OutputSurface*>(data);
  const PresentingLock presenting(output->Window);
  if (presenting.TakenOff()) return;
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  NoteConfigure(*output, static_cast<int>(width), static_cast<int>(height));
}

// The compositor has handled everything it sent before the close, its
// output's removal among it, which would have taken the surface and this
// callback: the close was for another reason.
void ClosedChecked(void* data, wl_callback* callback, uint32_t) {
  auto* output = static_cast<OutputSurface*>(data);
  wl_callback_destroy(callback);
  output->ClosedCheck = nullptr;
  if (output->Window != nullptr) PostMessageA(output->Window, WM_CLOSE, 0, 0);
}

constexpr wl_callback_listener ClosedCheckListener{ClosedChecked};

// A layer surface is closed when its output goes, too, and that output's
// removal may come after the close: a round trip tells the two apart.
void LayerClosed(void* data, zwlr_layer_surface_v1*) {
  auto* output = static_cast<OutputSurface*>(data);
  WaylandGlobals* globals = WaylandConnection();
  if (output->ClosedCheck != nullptr || globals == nullptr) return;
  output->ClosedCheck = wl_display_sync(globals->Display);
  wl_callback_add_listener(output->ClosedCheck, &ClosedCheckListener, output);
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
  covering->OutputName = output.Name;
  covering->Window = window;
  covering->Scale = output.Scale;
  covering->OutputWidth = OutputPixelWidth(output) / output.Scale;
  covering->OutputHeight = OutputPixelHeight(output) / output.Scale;
  covering->Surface = wl_compositor_create_surface(globals.Compositor);
  if (CoversWithLayerShell(globals)) {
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

// The figure's surface outlives a covering whose output went: it is
// destroyed with the EGL window on it.
void DestroyOutputSurface(OutputSurface* covering) {
  if (covering->ClosedCheck != nullptr) wl_callback_destroy(covering->ClosedCheck);
  if (covering->Viewport != nullptr) wp_viewport_destroy(covering->Viewport);
  if (covering->Layer != nullptr) zwlr_layer_surface_v1_destroy(covering->Layer);
  if (covering->Toplevel != nullptr) xdg_toplevel_destroy(covering->Toplevel);
  if (covering->Xdg != nullptr) xdg_surface_destroy(covering->Xdg);
  if (covering->Black != nullptr) wl_buffer_destroy(covering->Black);
  if (covering->Surface != nullptr) wl_surface_destroy(covering->Surface);
  delete covering;
}

bool AllConfigured(const WaylandWindow& native) {
  return std::all_of(native.Outputs.begin(), native.Outputs.end(),
                     [](const OutputSurface* covering) { return covering->Configured; });
}

// Shows one black buffer on an output that does not carry the figure: a
// pixel scaled to the output, or one the output's size.
// Shown again after a new configure, it takes the new size.
void ShowBlack(WaylandGlobals& globals, OutputSurface& covering) {
  if (globals.Viewporter != nullptr) {
    if (covering.Black == nullptr) {
      covering.Viewport = wp_viewporter_get_viewport(globals.Viewporter, covering.Surface);
      covering.Black = MakeBlackBuffer(globals.Shm, 1, 1);
    }
    wp_viewport_set_destination(covering.Viewport, covering.Width, covering.Height);
  } else {
    if (covering.Black != nullptr) wl_buffer_destroy(covering.Black);
    covering.Black = MakeBlackBuffer(globals.Shm, covering.Width, covering.Height);
  }
  wl_surface_attach(covering.Surface, covering.Black, 0, 0);
  wl_surface_damage(covering.Surface, 0, 0, covering.Width, covering.Height);
  wl_surface_commit(covering.Surface);
}

WaylandWindow* NativeOfWindow(HWND window) {
  for (WaylandWindow* native : g_Windows.Windows) {
    if (native->Surface.Window == window) return native;
  }
  return nullptr;
}

OutputSurface* CoveringOf(WaylandWindow& native, std::uint32_t outputName) {
  for (OutputSurface* covering : native.Outputs) {
    if (covering->OutputName == outputName) return covering;
  }
  return nullptr;
}

OutputSurface* FigureCovering(WaylandWindow& native) {
  for (OutputSurface* covering : native.Outputs) {
    if (covering->Surface == native.Surface.Surface) return covering;
  }
  return nullptr;
}

// The window's record takes the figure's size in pixels; a change is sent
// as WM_SIZE, as the X11 build does with a size the server reports.
void NoteFigureSize(HWND window, int width, int height) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || (record->Width == width && record->Height == height)) return;
  record->Width = width;
  record->Height = height;
  if (record->Destroying) return;
  record->Proc(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

// The figure's buffer has the output's pixels: the configured size times
// the scale, which the surface tells the compositor.
void SizeFigure(WaylandSurface& figure, const OutputSurface& covering) {
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(covering.Surface)) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
    wl_surface_set_buffer_scale(covering.Surface, covering.Scale);
  const int width = covering.Width * covering.Scale;
  const int height = covering.Height * covering.Scale;
  if (figure.EglWindow == nullptr) {
    figure.EglWindow = wl_egl_window_create(covering.Surface, width, height);
  } else {
    wl_egl_window_resize(figure.EglWindow, width, height, 0, 0);
  }
}

void SurfaceSettled(void* data, wl_callback* callback, uint32_t) {
  wl_callback_destroy(callback);
  wl_surface_destroy(static_cast<wl_surface*>(data));
}

constexpr wl_callback_listener SurfaceSettledListener{SurfaceSettled};

// The surface of an output that just went still has the compositor's events
// about it on their way (its leave of the output, the keyboard's): it is
// destroyed once they have been read, which frees it then.
void DestroySurfaceLater(wl_surface* surface) {
  WaylandGlobals* globals = WaylandConnection();
  if (globals == nullptr) {
    wl_surface_destroy(surface);
    return;
  }
  wl_callback_add_listener(wl_display_sync(globals->Display), &SurfaceSettledListener, surface);
}

// The figure goes onto another output's surface: a new EGL window there,
// the GL context current on it, the old output (if it is still there)
// black; its next frame comes at once.
void MoveFigure(WaylandWindow& native, OutputSurface& target) {
  WaylandSurface& figure = native.Surface;
  OutputSurface* old = FigureCovering(native);
  wl_surface* oldSurface = figure.Surface;
  wl_egl_window* oldWindow = figure.EglWindow;
  if (target.Viewport != nullptr) wp_viewport_destroy(target.Viewport);
  target.Viewport = nullptr;
  if (target.Black != nullptr) wl_buffer_destroy(target.Black);
  target.Black = nullptr;
  if (figure.Frame != nullptr) wl_callback_destroy(figure.Frame);
  figure.Frame = nullptr;
  figure.FramePending = false;
  figure.Surface = target.Surface;
  figure.EglWindow = nullptr;
  SizeFigure(figure, target);
  MoveEglSurface(figure, figure.EglWindow);
  if (oldWindow != nullptr) wl_egl_window_destroy(oldWindow);
  WaylandGlobals* globals = WaylandConnection();
  if (old == nullptr) {
    DestroySurfaceLater(oldSurface);
  } else if (globals != nullptr) {
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(oldSurface)) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
      wl_surface_set_buffer_scale(oldSurface, 1);
    ShowBlack(*globals, *old);
  }
  std::erase(native.Outputs, &target);
  native.Outputs.insert(native.Outputs.begin(), &target);
  NoteFigureSize(figure.Window, target.Width * target.Scale, target.Height * target.Scale);
  RereadSwapPeriods();
  InvalidateRect(figure.Window, nullptr, FALSE);
}

// A configure after the window was made: the figure's buffer takes the new
// size, an output that came gets its black, and one that is now the
// drawing output the figure.
void ApplyConfigure(OutputSurface& covering) {
  WaylandWindow* native = NativeOfWindow(covering.Window);
  WaylandGlobals* globals = WaylandConnection();
  if (native == nullptr || globals == nullptr) return;
  if (covering.Surface == native->Surface.Surface) {
    SizeFigure(native->Surface, covering);
    NoteFigureSize(covering.Window, covering.Width * covering.Scale, covering.Height * covering.Scale);
    return;
  }
  if (native->Shown) ShowBlack(*globals, covering);
  FollowDrawingOutput();
}

}  // namespace

WaylandWindow* CreateWaylandWindow(const WindowRecord& record, HWND parent, int, int) {
  WaylandGlobals* globals = WaylandConnection();
  if (globals == nullptr || parent != nullptr || !record.FullScreen || globals->Outputs.empty()) return nullptr;
  const WaylandOutput* drawingOutput = DrawingOutput();
  if (drawingOutput == nullptr) return nullptr;
  auto* native = new WaylandWindow{g_Windows.NextId++, {}, WaylandSurface{}};
  // The drawing output's surface first.
  native->Outputs.push_back(CoverOutput(*globals, *drawingOutput, record.Handle, record.Title.c_str()));
  for (const WaylandOutput& output : globals->Outputs) {
    if (&output != drawingOutput && output.Described)
      native->Outputs.push_back(CoverOutput(*globals, output, record.Handle, record.Title.c_str()));
  }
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
  SizeFigure(surface, drawing);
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
  native.Shown = true;
  for (OutputSurface* covering : native.Outputs) {
    if (covering->Surface != native.Surface.Surface && covering->Configured) ShowBlack(*globals, *covering);
  }
  WaylandRoundTrip();
}

// No buffer: the compositor takes the surfaces off the outputs, and nothing
// is shown or answered on them after that.
void HideWaylandWindow(WaylandWindow& native) {
  if (WaylandConnection() == nullptr) return;
  native.Shown = false;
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
  // The figure's surface whose output went is no covering's.
  if (FigureCovering(*native) == nullptr) wl_surface_destroy(surface.Surface);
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

void CoverArrivedOutput(const WaylandOutput& output) {
  WaylandGlobals* globals = WaylandConnection();
  if (globals == nullptr) return;
  for (WaylandWindow* native : g_Windows.Windows) {
    const WindowRecord* record = FindWindowRecord(native->Surface.Window);
    if (record == nullptr || record->Destroying || CoveringOf(*native, output.Name) != nullptr) continue;
    native->Outputs.push_back(CoverOutput(*globals, output, native->Surface.Window, record->Title.c_str()));
    WatchedSurfacesChanged(*native);
  }
}

// The figure's surface stays, with no role, until the figure has somewhere
// else to go; another goes after the events about it (DestroySurfaceLater).
void UncoverLeavingOutput(const WaylandOutput& output) {
  for (WaylandWindow* native : g_Windows.Windows) {
    OutputSurface* covering = CoveringOf(*native, output.Name);
    if (covering == nullptr) continue;
    std::erase(native->Outputs, covering);
    WatchedSurfacesChanged(*native);
    wl_surface* surface = covering->Surface;
    covering->Surface = nullptr;
    DestroyOutputSurface(covering);
    if (surface != native->Surface.Surface) DestroySurfaceLater(surface);
  }
}

// Sway gives the keyboard to an overlay that asks for it anew, and to none
// otherwise. Asked of a surface that has the keyboard, it takes it away and
// gives it back, which is how a locker's inhibitor shows: only a keyboard
// that is on no surface of ours is asked back.
void AskKeyboardBack() {
  for (WaylandWindow* native : g_Windows.Windows) {
    if (!native->Shown) continue;
    for (OutputSurface* covering : native->Outputs) {
      if (covering->Layer == nullptr || !covering->Configured) continue;
      zwlr_layer_surface_v1_set_keyboard_interactivity(covering->Layer, 1);
      wl_surface_commit(covering->Surface);
    }
  }
}

void OutputRedescribed(const WaylandOutput& output) {
  for (WaylandWindow* native : g_Windows.Windows) {
    OutputSurface* covering = CoveringOf(*native, output.Name);
    if (covering == nullptr || covering->Scale == output.Scale) continue;
    covering->Scale = output.Scale;
    if (covering->Configured) ApplyConfigure(*covering);
  }
}

void FollowDrawingOutput() {
  const WaylandOutput* drawing = DrawingOutput();
  if (drawing == nullptr) return;
  for (WaylandWindow* native : g_Windows.Windows) {
    OutputSurface* target = CoveringOf(*native, drawing->Name);
    if (target == nullptr || !target->Configured || target->Surface == native->Surface.Surface) continue;
    MoveFigure(*native, *target);
  }
}
