// The least time between frames (SetFrameInterval) on a real X server and
// GL context: after each swap the window's timers are held for the interval,
// a hold of another cause (the display's refresh) composes with it, the
// later end counting, and 0 asks for none.
// NOTE: GoogleTest comes before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "platform/win32/monotonic_clock.h"
#include "platform/win32/test_hooks.h"
#include "platform/window_system/timers.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"
#include "tests/support/x11_driver/x11_driver.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace x11_driver;

namespace {

constexpr std::int64_t Millisecond = 1000000;

std::vector<std::int64_t> g_Swaps;
HWND g_Drawing = nullptr;

// A frame on every tick, as the saver draws: clear and swap.
LRESULT CALLBACK SwappingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && window == g_Drawing) {
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(wglGetCurrentDC());
    g_Swaps.push_back(MonotonicNanoseconds());
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class FrameInterval : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(X11Display(), nullptr);
    // The interval alone: the refresh pacing, a hold of its own, is off
    // (ComposesWithAnotherHold... stands in for it).
    TestHookPaceSwaps(false);
    static const bool registered = [] {
      WNDCLASSA wc{};
      wc.style = CS_OWNDC;
      wc.lpfnWndProc = SwappingProc;
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
      wc.lpszClassName = "FrameInterval";
      return RegisterClassA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    m_Window = CreateWindowExA(0, "FrameInterval", "frames", WS_POPUP | WS_VISIBLE, 0, 0, 160, 120, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(m_Window, nullptr);
    ASSERT_TRUE(MakeGlCurrentOn(m_Window));
    g_Drawing = m_Window;
    g_Swaps.clear();
  }
  void TearDown() override {
    TestHookPaceSwaps(true);
    g_Drawing = nullptr;
    DestroyWindow(m_Window);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // Swaps once and returns the time just before.
  std::int64_t Swap() {
    const std::int64_t before = MonotonicNanoseconds();
    SwapBuffers(wglGetCurrentDC());
    return before;
  }

  HWND m_Window = nullptr;
};

TEST_F(FrameInterval, IsRefusedForAWindowThatIsNotOurs) {
  EXPECT_FALSE(SetFrameInterval(nullptr, 1000));
  EXPECT_FALSE(SetFrameInterval(HandleOfXWindow(0x1ffffff0), 1000));
  EXPECT_TRUE(SetFrameInterval(m_Window, 1000));
}

TEST_F(FrameInterval, HoldsTheTimersFromEachSwap) {
  ASSERT_EQ(SetTimer(m_Window, 1, 1, nullptr), 1u);
  ASSERT_TRUE(SetFrameInterval(m_Window, 300000));
  const std::int64_t swapped = Swap();
  EXPECT_GE(NextTimerDue(), swapped + 300 * Millisecond);
  MSG msg;
  EXPECT_FALSE(TakeDueTimer(nullptr, false, swapped + 299 * Millisecond, &msg));
  EXPECT_TRUE(TakeDueTimer(nullptr, false, MonotonicNanoseconds() + 301 * Millisecond, &msg));
  // Another window's timers are not held.
  static const std::string other = RegisterRecordingClass("NotHeld");
  HWND unheld = CreateWindowExA(0, other.c_str(), "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(unheld, nullptr);
  SetTimer(unheld, 2, 1, nullptr);
  EXPECT_LT(NextTimerDue(), swapped + 300 * Millisecond);
  EXPECT_TRUE(TakeDueTimer(unheld, false, MonotonicNanoseconds() + 2 * Millisecond, &msg));
  DestroyWindow(unheld);
}

TEST_F(FrameInterval, HoldsNothingWithoutOneOrWithZero) {
  ASSERT_EQ(SetTimer(m_Window, 1, 1, nullptr), 1u);
  EXPECT_LT(NextTimerDue(), Swap() + 2 * Millisecond);
  ASSERT_TRUE(SetFrameInterval(m_Window, 0));
  EXPECT_LT(NextTimerDue(), Swap() + 2 * Millisecond);
}

TEST_F(FrameInterval, ComposesWithAnotherHoldTheLaterEndCounting) {
  ASSERT_EQ(SetTimer(m_Window, 1, 1, nullptr), 1u);
  ASSERT_TRUE(SetFrameInterval(m_Window, 50000));
  // A longer hold of another cause (the next refresh, say) outlasts the
  // interval's...
  const std::int64_t now = MonotonicNanoseconds();
  HoldWindowTimers(m_Window, now + 400 * Millisecond);
  Swap();
  EXPECT_GE(NextTimerDue(), now + 400 * Millisecond);
  // ... and a shorter one made after a swap does not cut the interval's.
  KillTimer(m_Window, 1);
  SetTimer(m_Window, 1, 1, nullptr);
  const std::int64_t later = now + 400 * Millisecond;
  HoldWindowTimersAfterSwap(m_Window, later);
  HoldWindowTimers(m_Window, later + 10 * Millisecond);
  EXPECT_GE(NextTimerDue(), later + 50 * Millisecond);
  EXPECT_LT(NextTimerDue(), later + 51 * Millisecond);
}

// Frames drawn on a 1 ms timer follow each other no faster than the
// interval; without one they come at once after each other.
TEST_F(FrameInterval, SpacesTheFramesOfARunningLoop) {
  ASSERT_TRUE(SetFrameInterval(m_Window, 40000));
  ASSERT_EQ(SetTimer(m_Window, 1, 1, nullptr), 1u);
  PumpFor(600);
  ASSERT_GE(g_Swaps.size(), 3u) << "frames drawn";
  std::int64_t shortest = INT64_MAX;
  for (std::size_t i = 1; i < g_Swaps.size(); ++i) shortest = std::min(shortest, g_Swaps[i] - g_Swaps[i - 1]);
  EXPECT_GE(shortest, 40 * Millisecond) << g_Swaps.size() << " frames";
  EXPECT_LE(g_Swaps.size(), 16u) << "at most one frame per 40 ms in 600 ms";
}

}  // namespace
