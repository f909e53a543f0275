// Monitors on a server with neither RandR nor Xinerama (Xorg with both off):
// the screen is the one monitor, and primary.
// NOTE: GoogleTest comes before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "monitor_list.h"
#include "tests/support/no_x_errors.h"

namespace {

using ScreenMonitor = NoUntrappedXErrors;

TEST_F(ScreenMonitor, TheScreenIsTheOneMonitor) {
  const auto monitors = ListMonitors();
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_TRUE(monitors[0].InfoRead);
  EXPECT_EQ(monitors[0].Info.rcMonitor, (RECT{0, 0, 1600, 900}));
  EXPECT_EQ(monitors[0].Info.rcWork, (RECT{0, 0, 1600, 900}));
  EXPECT_EQ(monitors[0].Info.dwFlags, MONITORINFOF_PRIMARY);
}

}  // namespace
