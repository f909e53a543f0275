// Display monitors as the X server reports them: RandR 1.5 monitors, else
// Xinerama heads, else one monitor the size of the screen.
#include "platform/x11/monitors.h"

#include "platform/window_system/monitors.h"
#include "platform/x11/painting.h"
#include "platform/x11/x11_connection.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

namespace {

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

}  // namespace

bool ReadDisplayMonitors(std::vector<MonitorRecord>& found) {
  Display* display = X11Display();
  if (display == nullptr) return false;
  if (!ReadRandrMonitors(display, found) && !ReadXineramaHeads(display, found))
    found.push_back({ScreenRectangle(), true});
  return true;
}
