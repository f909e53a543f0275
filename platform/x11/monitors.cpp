// Display monitors as the X server reports them: RandR 1.5 monitors, else
// Xinerama heads, else one monitor the size of the screen. Exactly one is
// primary: the one RandR marks, else the first. X knows no work area apart
// from the monitor (panels are the desktop's business), so a monitor's work
// area is the monitor itself.
#include "platform/x11/painting.h"
#include "platform/x11/x11_connection.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct MonitorRecord {
  RECT Area;
  bool Primary;
};

// The monitors the last enumeration found; a monitor handle is its place
// in this list plus one.
struct MonitorList {
  std::vector<MonitorRecord> Found;
};

MonitorList g_Monitors;

RECT RectangleAt(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

// RandR's monitors, which need version 1.5; false when there are none.
bool ReadRandrMonitors(Display* display, std::vector<MonitorRecord>& found) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor)) return false;
  if (major < 1 || (major == 1 && minor < 5)) return false;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, X11Root(), True, &count);
  if (monitors == nullptr) return false;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& monitor = monitors[i];
    if (monitor.width <= 0 || monitor.height <= 0) continue;
    found.push_back({RectangleAt(monitor.x, monitor.y, monitor.width, monitor.height), monitor.primary != 0});
  }
  XRRFreeMonitors(monitors);
  return !found.empty();
}

// The Xinerama heads of a server that has them active; false when none.
bool ReadXineramaHeads(Display* display, std::vector<MonitorRecord>& found) {
  int eventBase = 0, errorBase = 0;
  if (!XineramaQueryExtension(display, &eventBase, &errorBase) || !XineramaIsActive(display)) return false;
  int count = 0;
  XineramaScreenInfo* heads = XineramaQueryScreens(display, &count);
  if (heads == nullptr) return false;
  for (int i = 0; i < count; ++i) {
    const XineramaScreenInfo& head = heads[i];
    if (head.width <= 0 || head.height <= 0) continue;
    found.push_back({RectangleAt(head.x_org, head.y_org, head.width, head.height), false});
  }
  XFree(heads);
  return !found.empty();
}

// Reads the monitors afresh: the first source that names any, with one of
// them primary.
void ReadMonitors() {
  std::vector<MonitorRecord>& found = g_Monitors.Found;
  found.clear();
  Display* display = X11Display();
  if (display == nullptr) return;
  if (!ReadRandrMonitors(display, found) && !ReadXineramaHeads(display, found)) {
    found.push_back({ScreenRectangle(), true});
    return;
  }
  for (const MonitorRecord& monitor : found) {
    if (monitor.Primary) return;
  }
  found.front().Primary = true;
}

// The overlap of two rectangles; false when they do not overlap.
bool Intersect(const RECT& a, const RECT& b, RECT& overlap) {
  overlap =
      RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return overlap.left < overlap.right && overlap.top < overlap.bottom;
}

}  // namespace

// Calls `proc` for each monitor (for each that meets `clip`, with the part
// of it inside `clip`) until it answers FALSE. A device context other than
// null is not supported here: FALSE.
BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC proc, LPARAM data) {
  if (dc != nullptr || proc == nullptr || X11Display() == nullptr) return FALSE;
  ReadMonitors();
  for (std::size_t i = 0; i < g_Monitors.Found.size(); ++i) {
    RECT area = g_Monitors.Found[i].Area;
    if (clip != nullptr && !Intersect(area, *clip, area)) continue;
    const HMONITOR monitor = reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(i + 1));
    if (!proc(monitor, nullptr, &area, data)) break;
  }
  return TRUE;
}

// A monitor's rectangle, work area and primary flag; FALSE for a handle
// the last enumeration did not give or a record of another size.
BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
  if (info == nullptr || info->cbSize != sizeof(MONITORINFO)) return FALSE;
  const std::uintptr_t number = reinterpret_cast<std::uintptr_t>(monitor);
  if (number == 0 || number > g_Monitors.Found.size()) return FALSE;
  const MonitorRecord& record = g_Monitors.Found[number - 1];
  info->rcMonitor = record.Area;
  info->rcWork = record.Area;
  info->dwFlags = record.Primary ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}
