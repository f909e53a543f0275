// The monitors the layer enumerates, as the monitor tests read them.
#pragma once

#include "platform/win32/win32.h"

#include <ostream>
#include <vector>

struct ListedMonitor {
  HMONITOR Handle;
  RECT Given;  // the rectangle the enumeration passed
  MONITORINFO Info;
  BOOL InfoRead;
};

// Every monitor EnumDisplayMonitors names (those meeting `clip`, when given),
// in its order, with what GetMonitorInfoA says of each.
inline std::vector<ListedMonitor> ListMonitors(const RECT* clip = nullptr) {
  std::vector<ListedMonitor> listed;
  const auto collect = [](HMONITOR monitor, HDC, LPRECT area, LPARAM data) -> BOOL {
    ListedMonitor entry{monitor, *area, {}, FALSE};
    entry.Info.cbSize = sizeof(MONITORINFO);
    entry.InfoRead = GetMonitorInfoA(monitor, &entry.Info);
    reinterpret_cast<std::vector<ListedMonitor>*>(data)->push_back(entry);
    return TRUE;
  };
  EnumDisplayMonitors(nullptr, clip, collect, reinterpret_cast<LPARAM>(&listed));
  return listed;
}

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// GoogleTest's way of showing a rectangle in a failure.
inline void PrintTo(const RECT& rect, std::ostream* out) {
  *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}

// How many of the monitors are marked primary.
inline int PrimaryCount(const std::vector<ListedMonitor>& monitors) {
  int count = 0;
  for (const ListedMonitor& monitor : monitors) count += (monitor.Info.dwFlags & MONITORINFOF_PRIMARY) != 0;
  return count;
}
