// The Wayland/EGL back end's table: what each operation of the core's
// table is on a Wayland compositor. A Wayland client sees no window but its
// own, so the entries about other programs' windows (a preview's parent,
// their parents and sizes) answer as a display that has no such window
// does; the windows of the session's programs are found by class and title
// through their lock files (session_windows.h), and such a window, a
// full-screen one on top already, counts as raised. Our own windows cannot
// be raised, and the title goes only to a toplevel. The screen is
// the drawing output: the figure's window and the scene's rectangle are
// that output, at 0,0.
#include "platform/wayland/wayland_back_end.h"

#include "platform/wayland/egl_context.h"
#include "platform/wayland/input.h"
#include "platform/wayland/long_frame_watch.h"
#include "platform/wayland/native_window.h"
#include "platform/wayland/session_windows.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/windows.h"
#include "platform/window_system/monitors.h"
#include "platform/window_system/window_table.h"

namespace {

struct ScreenSurface {
  WaylandSurface Surface{};
  DeviceContext Dc{nullptr, reinterpret_cast<NativeSurface*>(&Surface), 0, nullptr, {}};
};

ScreenSurface g_Screen;

WaylandSurface& SurfaceOf(const NativeSurface& surface) { return const_cast<WaylandSurface&>(WaylandOf(surface)); }

WaylandGlContext* ContextOf(NativeGlContext* context) { return reinterpret_cast<WaylandGlContext*>(context); }

RECT DrawingRectangle() {
  const WaylandOutput* output = DrawingOutput();
  if (output == nullptr) return RECT{0, 0, 0, 0};
  return RECT{0, 0, OutputPixelWidth(*output), OutputPixelHeight(*output)};
}

NativeWindow* CreateWindow(const WindowRecord& record, HWND parent, int x, int y) {
  WaylandWindow* native = CreateWaylandWindow(record, parent, x, y);
  if (native != nullptr && record.Class != nullptr) MakeWindowFindable(record.Handle, record.Class->Name, record.Title);
  return reinterpret_cast<NativeWindow*>(native);
}

void DestroyFindableWindow(WindowRecord& record, bool displayDestroyedIt) {
  ForgetFindableWindow(record.Handle);
  DestroyWaylandWindow(record, displayDestroyedIt);
}

void RetitleFindableWindow(NativeWindow& native, const std::string& title) {
  SetWaylandTitle(WaylandOf(native), title);
  const WindowRecord* record = FindWindowRecord(WaylandOf(native).Surface.Window);
  if (record != nullptr && record->Class != nullptr) MakeWindowFindable(record->Handle, record->Class->Name, title);
}

bool IsOurs(HWND window) { return FindWindowRecord(window) != nullptr; }

}  // namespace

void FreeWaylandNativeWindow(NativeWindow* native) { FreeWaylandWindow(&WaylandOf(*native)); }
void FreeWaylandGlContext(NativeGlContext* context) { delete ContextOf(context); }

const BackEnd& WaylandBackEnd() {
  static constexpr BackEnd Table{
      .Name = "wayland",
      .PumpEvents = DispatchWaylandEvents,
      .WaitForEventsUntil = WaitForWaylandEvents,
      .HasDisplay = HasWaylandDisplay,
      .HandleOfNativeWindow = HandleOfWaylandWindow,
      .NativeIdOfWindow = WaylandIdOfWindow,
      .CreateNativeWindow = CreateWindow,
      .WindowSurface =
          [](NativeWindow& native) {
            return reinterpret_cast<NativeSurface*>(WaylandWindowSurface(WaylandOf(native)));
          },
      // No window of another program is ever a parent here.
      .FollowParentSize = [](HWND, HWND, int, int) {},
      .ShowNativeWindow = [](NativeWindow& native, bool raised) { ShowWaylandWindow(WaylandOf(native), raised); },
      // The overlay's exclusive keyboard, or the full-screen toplevel's
      // focus, is the grab; the pointer goes where the compositor sends it.
      .GrabInput = [](NativeWindow&) {},
      .HideNativeWindow = [](NativeWindow& native) { HideWaylandWindow(WaylandOf(native)); },
      .DestroyNativeWindow = DestroyFindableWindow,
      .FreeNativeWindow = FreeWaylandNativeWindow,
      .SetNativeTitle = RetitleFindableWindow,
      // The cursor is hidden over every surface of ours from the pointer's
      // enter on.
      .SetCursorHidden = [](NativeWindow&, bool) {},
      .CursorPosition = WaylandCursorPosition,
      .RaiseAndFocus = IsSessionWindowUp,
      .FocusedWindow = WaylandFocusedWindow,
      .ForeignClientRect = [](HWND, RECT*) { return false; },
      // Our windows' client coordinates are the drawing output's.
      .TranslateToScreen = [](HWND window, POINT*) { return IsOurs(window); },
      .ForeignParent = [](HWND) -> HWND { return nullptr; },
      .ForeignExists = [](HWND window) { return IsOurs(window) || IsSessionWindowUp(window); },
      .ForeignTitle = SessionWindowTitle,
      .FindTopLevelWindow = FindSessionWindow,
      .ScreenDc = []() -> DeviceContext* { return HasWaylandDisplay() ? &g_Screen.Dc : nullptr; },
      .ScreenRectangle = DrawingRectangle,
      // The figure's surface is drawn by GL alone, and the others are black:
      // a fill shows nothing until the next frame.
      .FillNativeRect = [](NativeSurface&, const RECT&, COLORREF) {},
      .ReadMonitors =
          [](std::vector<MonitorRecord>& found) {
            if (DrawingOutput() == nullptr) return false;
            found.push_back({DrawingRectangle(), true});
            return true;
          },
      .GlConfigCount = EglConfigCount,
      .ChooseGlConfig = [](const NativeSurface&,
                           const PIXELFORMATDESCRIPTOR& descriptor) { return ChooseEglConfig(descriptor); },
      .GlConfigFits = [](const NativeSurface&, int format) { return EglConfigFits(format); },
      .CreateGlContext = [](int format) { return reinterpret_cast<NativeGlContext*>(CreateEglContext(format)); },
      .FreeGlContext = FreeWaylandGlContext,
      .MakeGlCurrent =
          [](const NativeSurface* surface, NativeGlContext* context) {
            return MakeEglCurrent(surface == nullptr ? nullptr : &SurfaceOf(*surface), ContextOf(context));
          },
      .SwapEachRefresh = [](const NativeSurface&) { SwapEglAtOnce(); },
      .SwapGlBuffers = [](const NativeSurface& surface) { return SwapEglBuffers(SurfaceOf(surface)); },
      .RefreshPeriodNs = [](const NativeSurface&) { return DrawingRefreshPeriodNs(); },
      .AwaitsFrameCallback = [](const NativeSurface& surface) { return AwaitsEglFrame(WaylandOf(surface)); },
      // The watch has a queue of its own on the one connection.
      .StartInputWatch = StartWaylandInputWatch,
      .StopInputWatch = StopWaylandInputWatch,
      .TakeWatchedWindowOffScreen = TakeWaylandWindowOffScreen,
  };
  return Table;
}
