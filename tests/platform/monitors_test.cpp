// Monitors and screen positions on Xvfb, whose RandR names one monitor, the
// screen, until xrandr names others: the layer lists RandR's monitors with
// RandR's primary, wherever it sits, and reads them afresh at each
// enumeration. (An Xvfb that resets when its last client leaves, as it does
// without -noreset, forgets the monitors xrandr named as soon as xrandr has
// gone; the test servers run with -noreset.)
// NOTE: GoogleTest comes before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "monitor_list.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"
#include "tests/support/no_x_errors.h"
#include "tests/support/x11_driver/x11_driver.h"

#include <cstdint>
#include <string>

using namespace x11_driver;

namespace {

constexpr RECT WholeScreen{0, 0, 2560, 720};
constexpr RECT LeftMonitor{0, 0, 1280, 720};
constexpr RECT RightMonitor{1280, 0, 2560, 720};

// Leaves the server with the one monitor it started with, whatever a test
// named.
class Monitors : public NoUntrappedXErrors {
 protected:
  void TearDown() override {
    CommandOutput("xrandr --delmonitor RIGHT 2>&1; xrandr --delmonitor LEFT 2>&1");
    NoUntrappedXErrors::TearDown();
  }
};

TEST_F(Monitors, TheOneMonitorIsTheScreenAndPrimary) {
  const auto monitors = ListMonitors();
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_TRUE(monitors[0].InfoRead);
  EXPECT_EQ(monitors[0].Given, WholeScreen);
  EXPECT_EQ(monitors[0].Info.rcMonitor, WholeScreen);
  EXPECT_EQ(monitors[0].Info.rcWork, WholeScreen) << "X knows no work area apart from the monitor";
  EXPECT_EQ(monitors[0].Info.dwFlags, MONITORINFOF_PRIMARY);
}

// The left half takes over the screen's output and a right half is named
// without one, primary: the right one is then the primary monitor, not the
// one at the screen's origin. With none marked, the first listed is.
TEST_F(Monitors, RandrsMonitorsWithItsPrimaryWhereverItSits) {
  CommandOutput(
      "xrandr --setmonitor LEFT 1280/339x720/190+0+0 screen >/dev/null && "
      "xrandr --setmonitor '*RIGHT' 1280/339x720/190+1280+0 none");
  auto monitors = ListMonitors();
  ASSERT_EQ(monitors.size(), 2u) << CommandOutput("xrandr --listmonitors");
  EXPECT_EQ(PrimaryCount(monitors), 1);
  for (const ListedMonitor& monitor : monitors) {
    EXPECT_TRUE(monitor.Info.rcMonitor == LeftMonitor || monitor.Info.rcMonitor == RightMonitor);
    EXPECT_EQ(monitor.Info.dwFlags, monitor.Info.rcMonitor == RightMonitor ? MONITORINFOF_PRIMARY : 0u);
  }

  CommandOutput("xrandr --delmonitor RIGHT && xrandr --setmonitor RIGHT 1280/339x720/190+1280+0 none");
  const std::string listed = CommandOutput("xrandr --listmonitors");
  ASSERT_EQ(listed.find('*'), std::string::npos) << "RandR marks none primary: " << listed;
  monitors = ListMonitors();
  ASSERT_EQ(monitors.size(), 2u) << listed;
  EXPECT_EQ(PrimaryCount(monitors), 1);
  EXPECT_EQ(monitors[0].Info.dwFlags, MONITORINFOF_PRIMARY);

  CommandOutput("xrandr --delmonitor RIGHT && xrandr --delmonitor LEFT");
  monitors = ListMonitors();
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].Info.rcMonitor, WholeScreen);
}

// A clip rectangle gives the monitors it meets, each cut to it.
TEST_F(Monitors, AClipGivesThePartOfEachMonitorInsideIt) {
  const RECT clip{100, 50, 3000, 300};
  auto monitors = ListMonitors(&clip);
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].Given, (RECT{100, 50, 2560, 300}));
  EXPECT_EQ(monitors[0].Info.rcMonitor, WholeScreen) << "the monitor itself is whole";

  CommandOutput(
      "xrandr --setmonitor LEFT 1280/339x720/190+0+0 screen >/dev/null && "
      "xrandr --setmonitor RIGHT 1280/339x720/190+1280+0 none");
  const RECT rightOnly{2000, 100, 2100, 200};
  monitors = ListMonitors(&rightOnly);
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].Given, rightOnly);
  EXPECT_EQ(monitors[0].Info.rcMonitor, RightMonitor);

  const RECT outside{2600, 0, 2700, 100};
  EXPECT_TRUE(ListMonitors(&outside).empty());
}

TEST_F(Monitors, UnknownHandlesRecordSizesAndContextsAreRefused) {
  const auto monitors = ListMonitors();
  ASSERT_EQ(monitors.size(), 1u);
  MONITORINFO info{};
  info.cbSize = sizeof(info) + 4;  // the larger record with a device name is not served
  EXPECT_FALSE(GetMonitorInfoA(monitors[0].Handle, &info));
  info.cbSize = sizeof(info);
  EXPECT_FALSE(GetMonitorInfoA(nullptr, &info));
  EXPECT_FALSE(GetMonitorInfoA(reinterpret_cast<HMONITOR>(std::uintptr_t{2}), &info));
  EXPECT_FALSE(GetMonitorInfoA(monitors[0].Handle, nullptr));
  const auto never = [](HMONITOR, HDC, LPRECT, LPARAM) -> BOOL { return TRUE; };
  EXPECT_FALSE(EnumDisplayMonitors(GetDC(nullptr), nullptr, never, 0));
  EXPECT_FALSE(EnumDisplayMonitors(nullptr, nullptr, nullptr, 0));
}

// Client coordinates to the screen's: our windows where they were put, a
// child inside its parent, another program's window through the server.
TEST_F(Monitors, ClientPointsMapToTheScreen) {
  static const std::string cls = RegisterRecordingClass("ScreenPoints");
  const HWND window =
      CreateWindowExA(0, cls.c_str(), "points", WS_POPUP, 100, 60, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const HWND child =
      CreateWindowExA(0, cls.c_str(), "child", WS_CHILD, 10, 20, 50, 50, window, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  POINT point{5, 7};
  ASSERT_TRUE(ClientToScreen(window, &point));
  EXPECT_EQ(point.x, 105);
  EXPECT_EQ(point.y, 67);
  point = POINT{0, 0};
  ASSERT_TRUE(ClientToScreen(child, &point));
  EXPECT_EQ(point.x, 110);
  EXPECT_EQ(point.y, 80);

  RawXClient other;
  const Window theirs = other.CreateForeignWindow(50, 40);
  XMoveWindow(other.Connection(), theirs, 400, 300);
  XSync(other.Connection(), False);
  point = POINT{1, 2};
  ASSERT_TRUE(ClientToScreen(HandleOfXWindow(theirs), &point));
  EXPECT_EQ(point.x, 401);
  EXPECT_EQ(point.y, 302);
  other.DestroyForeignWindow(theirs);

  point = POINT{3, 4};
  EXPECT_FALSE(ClientToScreen(HandleOfXWindow(theirs), &point)) << "a window that is gone";
  EXPECT_FALSE(ClientToScreen(reinterpret_cast<HWND>(std::uintptr_t{0x20000001}), &point))
      << "a handle never given out";
  EXPECT_EQ(point.x, 3);
  EXPECT_FALSE(ClientToScreen(window, nullptr));
  DestroyWindow(window);
}

}  // namespace
