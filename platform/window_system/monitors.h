// Display monitors as the back end reads them, for EnumDisplayMonitors and
// GetMonitorInfoA.
#pragma once

#include "platform/win32/win32.h"

struct MonitorRecord {
  RECT Area;
  bool Primary;
};
