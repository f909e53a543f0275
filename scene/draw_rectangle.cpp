// The rectangle of its window that the figure is drawn in
// (draw_rectangle.h).
#include "scene/draw_rectangle.h"

namespace {

// True when `inner` lies wholly inside `outer`.
bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Stops the enumeration at the primary monitor and keeps its rectangle.
BOOL CALLBACK KeepPrimaryMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoA(monitor, &info) || (info.dwFlags & MONITORINFOF_PRIMARY) == 0) return TRUE;
  *reinterpret_cast<RECT*>(data) = info.rcMonitor;
  return FALSE;
}

}  // namespace

bool SameRectangle(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A primary monitor that is the whole window, or that the window does not
// wholly cover (a preview, a window on another monitor), leaves the whole
// client area.
RECT DrawRectangleFor(const RECT& window, const RECT& primary) {
  const RECT client{0, 0, window.right - window.left, window.bottom - window.top};
  if (SameRectangle(window, primary) || !Contains(window, primary)) return client;
  return RECT{primary.left - window.left, primary.top - window.top, primary.right - window.left,
              primary.bottom - window.top};
}

// Without a primary monitor or a position on the screen, the client area
// is all there is to go by.
RECT SceneDrawRectangle(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  RECT primary{};
  if (!ClientToScreen(window, &origin) ||
      !EnumDisplayMonitors(nullptr, nullptr, KeepPrimaryMonitor, reinterpret_cast<LPARAM>(&primary)) ||
      primary.right <= primary.left) {
    return client;
  }
  const RECT onScreen{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  return DrawRectangleFor(onScreen, primary);
}
