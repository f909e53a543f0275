// Monitors on Xorg with two Xinerama heads side by side (RandR is off
// there): two monitors, the first head primary, the screen spanning both.
// NOTE: GoogleTest comes before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "monitor_list.h"
#include "tests/support/no_x_errors.h"

namespace {

using XineramaMonitors = NoUntrappedXErrors;

constexpr RECT LeftMonitor{0, 0, 1920, 1080};
constexpr RECT RightMonitor{1920, 0, 3840, 1080};

TEST_F(XineramaMonitors, EachHeadIsAMonitorAndTheFirstIsPrimary) {
  const auto monitors = ListMonitors();
  ASSERT_EQ(monitors.size(), 2u);
  EXPECT_EQ(monitors[0].Info.rcMonitor, LeftMonitor);
  EXPECT_EQ(monitors[1].Info.rcMonitor, RightMonitor);
  EXPECT_EQ(monitors[0].Given, LeftMonitor);
  EXPECT_EQ(monitors[1].Given, RightMonitor);
  EXPECT_EQ(monitors[0].Info.dwFlags, MONITORINFOF_PRIMARY);
  EXPECT_EQ(monitors[1].Info.dwFlags, 0u);
  EXPECT_EQ(PrimaryCount(monitors), 1);
  RECT screen{};
  const HDC dc = GetDC(nullptr);
  GetClipBox(dc, &screen);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(screen, (RECT{0, 0, 3840, 1080})) << "the screen covers both";
}

TEST_F(XineramaMonitors, AClipMeetingOneHeadGivesThatOne) {
  const RECT clip{2000, 100, 2100, 200};
  const auto monitors = ListMonitors(&clip);
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].Given, clip);
  EXPECT_EQ(monitors[0].Info.rcMonitor, RightMonitor);
}

TEST_F(XineramaMonitors, TheEnumerationStopsWhenTheCallbackSaysSo) {
  int calls = 0;
  const auto stopAtFirst = [](HMONITOR, HDC, LPRECT, LPARAM data) -> BOOL {
    ++*reinterpret_cast<int*>(data);
    return FALSE;
  };
  EXPECT_TRUE(EnumDisplayMonitors(nullptr, nullptr, stopAtFirst, reinterpret_cast<LPARAM>(&calls)));
  EXPECT_EQ(calls, 1);
}

}  // namespace
