// The X state behind the core's records, the device context of the whole
// screen, and the map between handles and X ids.
#include "platform/x11/native_window.h"
#include "platform/x11/x11_back_end.h"

#include "platform/window_system/window_handles.h"
#include "platform/window_system/window_table.h"
#include "platform/x11/x11_connection.h"

#include <unordered_map>

namespace {

struct ScreenSurface {
  NativeSurface Surface{None, nullptr, nullptr};
  DeviceContext Dc{nullptr, &Surface, 0, nullptr, {}};
};

ScreenSurface g_Screen;

struct HandleMap {
  std::unordered_map<Window, HWND> HandleOf;
  std::unordered_map<HWND, Window> WindowOf;
};

// NOTE: never destroyed, so that a window destroyed during static
// destruction still finds the map; made on first use, also during static
// initialisation.
HandleMap& Handles() {
  static auto* handles = new HandleMap();
  return *handles;
}

}  // namespace

void FreeX11NativeWindow(NativeWindow* native) { delete native; }

// The device context of the whole screen, set up on first use.
DeviceContext* ScreenDc() {
  NativeSurface& screen = g_Screen.Surface;
  if (screen.Target == None && X11Display() != nullptr) {
    screen.Target = X11Root();
    screen.TargetVisual = DefaultVisual(X11Display(), X11Screen());
  }
  return screen.Target == None ? nullptr : &g_Screen.Dc;
}

Window XWindowOfHandle(HWND window) {
  const auto& windows = Handles().WindowOf;
  const auto found = windows.find(window);
  return found == windows.end() ? None : found->second;
}

HWND HandleOfXWindow(Window id) {
  if (id == None) return nullptr;
  if (HWND known = KnownHandleOfXWindow(id)) return known;
  HWND window = NewWindowHandle();
  RememberXWindow(id, window);
  return window;
}

HWND KnownHandleOfXWindow(Window id) {
  const auto& handles = Handles().HandleOf;
  const auto found = handles.find(id);
  return found == handles.end() ? nullptr : found->second;
}

// An id asked about before it was ours (a made-up number that the server
// later gave one of our windows) loses its earlier handle to the new one.
void RememberXWindow(Window id, HWND window) {
  HandleMap& map = Handles();
  if (HWND earlier = KnownHandleOfXWindow(id)) map.WindowOf.erase(earlier);
  map.HandleOf[id] = window;
  map.WindowOf[window] = id;
}

void ForgetXWindow(HWND window) {
  HandleMap& map = Handles();
  const auto found = map.WindowOf.find(window);
  if (found == map.WindowOf.end()) return;
  map.HandleOf.erase(found->second);
  map.WindowOf.erase(found);
}

HWND HandleOfNativeWindow(std::uint32_t nativeId) { return HandleOfXWindow(nativeId); }

std::uint32_t NativeIdOfWindow(HWND window) { return static_cast<std::uint32_t>(XWindowOfHandle(window)); }
