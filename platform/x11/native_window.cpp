// The X state behind the core's records, and the device context of the
// whole screen.
#include "platform/x11/native_window.h"

#include "platform/window_system/window_table.h"
#include "platform/x11/x11_connection.h"

namespace {

struct ScreenSurface {
  NativeSurface Surface{None, nullptr, nullptr};
  DeviceContext Dc{nullptr, &Surface, 0, nullptr, {}};
};

ScreenSurface g_Screen;

}  // namespace

void NativeWindowDeleter::operator()(NativeWindow* native) const { delete native; }

// The device context of the whole screen, set up on first use.
DeviceContext* ScreenDc() {
  NativeSurface& screen = g_Screen.Surface;
  if (screen.Target == None && X11Display() != nullptr) {
    screen.Target = X11Root();
    screen.TargetVisual = DefaultVisual(X11Display(), X11Screen());
  }
  return screen.Target == None ? nullptr : &g_Screen.Dc;
}

// A handle is the X window id.
Window XWindowOfHandle(HWND window) { return IdFromHwnd(window); }
HWND HandleOfXWindow(Window id) { return HwndFromId(static_cast<std::uint32_t>(id)); }
