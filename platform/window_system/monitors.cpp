// EnumDisplayMonitors and GetMonitorInfoA over the monitors the back end
// reads at each enumeration. Exactly one is primary: the one the display
// marks, else the first. A monitor's work area is the monitor itself (X
// knows no work area apart from the monitor: panels are the desktop's
// business).
#include "platform/window_system/monitors.h"

#include "platform/window_system/back_end.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The monitors the last enumeration found; a monitor handle is its place
// in this list plus one.
struct MonitorList {
  std::vector<MonitorRecord> Found;
};

MonitorList g_Monitors;

// Reads the monitors afresh, with one of them primary; false without a
// display, and the last list stays.
bool ReadMonitors() {
  std::vector<MonitorRecord> found;
  if (!ActiveBackEnd().ReadMonitors(found)) return false;
  if (!found.empty() && std::none_of(found.begin(), found.end(), [](const MonitorRecord& m) { return m.Primary; }))
    found.front().Primary = true;
  g_Monitors.Found = std::move(found);
  return true;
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
  if (dc != nullptr || proc == nullptr || !ReadMonitors()) return FALSE;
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
