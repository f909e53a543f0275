// The monitors of the X server, for the back end's table.
#pragma once

#include <vector>

struct MonitorRecord;

// The table's ReadMonitors on X (window_system/back_end.h says what it
// does).
bool ReadDisplayMonitors(std::vector<MonitorRecord>& found);
