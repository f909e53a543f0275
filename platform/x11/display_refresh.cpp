// Refresh rates from RandR: the CRTC a window is on and its current mode.
#include "platform/x11/display_refresh.h"

#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>

namespace {

// What RandR answered, asked once and kept. Watching is set only after RandrUsable has succeeded,
// so EventBase is a real offset whenever Watching is true.
struct RefreshState {
  bool Queried = false;
  bool Usable = false;  // RandR 1.3 or later, for the current resources
  int EventBase = 0;
  bool Watching = false;
};

RefreshState g_Refresh;

// Rates outside this range are taken for a server's filler, not a monitor.
constexpr double LowestRateHz = 1.0;
constexpr double HighestRateHz = 1000.0;

bool RandrUsable() {
  if (g_Refresh.Queried) return g_Refresh.Usable;
  // Marked before the query, so that a failure is remembered too: later calls return Usable, still
  // false, without asking the server again.
  g_Refresh.Queried = true;
  Display* display = X11Display();
  int errorBase = 0, major = 0, minor = 0;
  if (display == nullptr || !XRRQueryExtension(display, &g_Refresh.EventBase, &errorBase)) return false;
  if (!XRRQueryVersion(display, &major, &minor)) return false;
  // XRRGetScreenResourcesCurrent, which RefreshPeriodNsOfWindow calls, came with 1.3. So 1.2 gives
  // false, 1.3 and 2.0 give true.
  g_Refresh.Usable = major > 1 || (major == 1 && minor >= 3);
  return g_Refresh.Usable;
}

// The result points into resources and is valid only until those are freed.
const XRRModeInfo* FindMode(const XRRScreenResources& resources, RRMode id) {
  for (int i = 0; i < resources.nmode; ++i) {
    if (resources.modes[i].id == id) return &resources.modes[i];
  }
  return nullptr;
}

struct WindowArea {
  long X, Y, Width, Height;
};

// The window's rectangle in root coordinates; false when it cannot be read.
bool ReadWindowArea(Window window, WindowArea& area) {
  Display* display = X11Display();
  // The window may already be gone, and Xlib's default handler would end the program on the
  // resulting error.
  X11TrapErrors();
  XWindowAttributes attributes{};
  int rootX = 0, rootY = 0;
  Window child = None;
  // The attributes' own x and y are relative to the parent, which may be a window manager's frame,
  // so the window's origin is translated to the root instead.
  const bool read = XGetWindowAttributes(display, window, &attributes) != 0 &&
                    XTranslateCoordinates(display, window, X11Root(), 0, 0, &rootX, &rootY, &child) != 0;
  // The release comes first in the test so that the trap ends whether or not the read succeeded.
  if (X11ReleaseErrors() != Success || !read) return false;
  area = WindowArea{rootX, rootY, attributes.width, attributes.height};
  return true;
}

// The length two spans share. A window at 100 of width 800 and a monitor at 640 of width 1280
// share min(900, 1920) - max(100, 640) = 260. Spans apart are held at 0, otherwise two negative
// lengths would multiply into a positive area.
long Overlap(long start1, long length1, long start2, long length2) {
  return std::max(0L, std::min(start1 + length1, start2 + length2) - std::max(start1, start2));
}

// The rate of the lit CRTC that holds the area's centre, else of the one
// it overlaps most; 0 when there is none.
double RateOfAreaHz(const XRRScreenResources& resources, const WindowArea& area) {
  Display* display = X11Display();
  const long centreX = area.X + area.Width / 2;
  const long centreY = area.Y + area.Height / 2;
  double bestRate = 0.0;
  long bestOverlap = 0;
  for (int i = 0; i < resources.ncrtc; ++i) {
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, const_cast<XRRScreenResources*>(&resources), resources.crtcs[i]);
    if (crtc == nullptr) continue;
    const XRRModeInfo* mode = crtc->mode == None ? nullptr : FindMode(resources, crtc->mode);
    const double rate =
        mode == nullptr ? 0.0 : ModeRefreshRateHz(mode->dotClock, mode->hTotal, mode->vTotal, mode->modeFlags);
    // The far edges are excluded, so a centre at x = 1920 belongs to the monitor that starts there
    // and not to the one that ends there.
    const bool holdsCentre = centreX >= crtc->x && centreX < crtc->x + static_cast<long>(crtc->width) &&
                             centreY >= crtc->y && centreY < crtc->y + static_cast<long>(crtc->height);
    const long overlap =
        Overlap(area.X, area.Width, crtc->x, crtc->width) * Overlap(area.Y, area.Height, crtc->y, crtc->height);
    // Freed before any way out of the loop body; mode points into resources, not into crtc, so it
    // can still be tested below.
    XRRFreeCrtcInfo(crtc);
    if (mode == nullptr) continue;
    if (holdsCentre) return rate;
    // Only a larger overlap replaces the best, so on a tie the earlier CRTC in the server's order
    // stays.
    if (overlap > bestOverlap) {
      bestOverlap = overlap;
      bestRate = rate;
    }
  }
  return bestRate;
}

}  // namespace

// An interlaced mode shows two fields per frame of lines, a double-scan
// mode each line twice.
double ModeRefreshRateHz(unsigned long dotClock, unsigned hTotal, unsigned vTotal, unsigned long modeFlags) {
  if (dotClock == 0 || hTotal == 0 || vTotal == 0) return 0.0;
  // A dot clock of 148500000 with totals of 2200 by 1125 gives 60 Hz. The product is taken in
  // double, so it cannot overflow unsigned.
  double rate = static_cast<double>(dotClock) / (static_cast<double>(hTotal) * vTotal);
  if ((modeFlags & RR_Interlace) != 0) rate *= 2.0;
  if ((modeFlags & RR_DoubleScan) != 0) rate /= 2.0;
  return rate;
}

std::int64_t RefreshPeriodNsOfWindow(Window window) {
  WindowArea area{};
  if (!RandrUsable() || !ReadWindowArea(window, area)) return DefaultRefreshPeriodNs;
  Display* display = X11Display();
  X11TrapErrors();
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, X11Root());
  const double rate = resources == nullptr ? 0.0 : RateOfAreaHz(*resources, area);
  if (resources != nullptr) XRRFreeScreenResources(resources);
  // The errors are released before the rate is tested, so the trap always ends. A rate of 0, from
  // no monitor or no usable mode, falls below the range and gives the default.
  if (X11ReleaseErrors() != Success || !(rate >= LowestRateHz && rate <= HighestRateHz)) {
    return DefaultRefreshPeriodNs;
  }
  // Rounded to the nearest nanosecond: 60 Hz gives 16666667, the same as the default, and 144 Hz
  // gives 6944444.
  return static_cast<std::int64_t>(std::llround(1e9 / rate));
}

std::int64_t RefreshPeriodNsOfSurface(const NativeSurface& surface) {
  const std::int64_t period = RefreshPeriodNsOfWindow(surface.Target);
  WatchDisplayChanges();
  return period;
}

void WatchDisplayChanges() {
  if (g_Refresh.Watching || !RandrUsable()) return;
  g_Refresh.Watching = true;
  XRRSelectInput(X11Display(), X11Root(), RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask);
}

bool TakeDisplayChangeEvent(XEvent& event) {
  // Before watching starts EventBase may still be 0, and adding to it would give numbers that are
  // not RandR's.
  if (!g_Refresh.Watching) return false;
  if (event.type == g_Refresh.EventBase + RRScreenChangeNotify) {
    XRRUpdateConfiguration(&event);
    return true;
  }
  // RRNotify covers several kinds of change; WatchDisplayChanges selects only those of CRTCs.
  return event.type == g_Refresh.EventBase + RRNotify;
}
