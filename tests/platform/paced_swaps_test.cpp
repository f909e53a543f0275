// Buffer swaps paced to the refresh on Xvfb, which reports no rate (60 Hz
// then): a frame that comes too soon holds the window's timers until one
// period after the last frame, a late one holds nothing, X input still wakes
// the loop during a hold, and the saver's loop (tick, invalidate, paint,
// swap) draws one frame per refresh.
// NOTE: GoogleTest comes before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "platform/win32/monotonic_clock.h"
#include "platform/win32/test_hooks.h"
#include "platform/window_system/timers.h"
#include "platform/x11/display_refresh.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"
#include "tests/support/x11_driver/x11_driver.h"

#include <GL/gl.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <thread>

using namespace x11_driver;

namespace {

constexpr std::int64_t Period = DefaultRefreshPeriodNs;

struct FrameCount {
  int Frames = 0;
};
FrameCount g_Count;

// The saver's frame loop: each tick asks for a paint, each paint is a frame.
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      glClear(GL_COLOR_BUFFER_BIT);
      SwapBuffers(wglGetCurrentDC());
      EndPaint(window, &paint);
      ++g_Count.Frames;
      return 0;
    }
    case WM_CLOSE:
      return 0;  // the fixture destroys the window
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

class PacedSwaps : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(X11Display(), nullptr);
    static const bool registered = [] {
      WNDCLASSA wc{};
      wc.style = CS_OWNDC;
      wc.lpfnWndProc = FrameProc;
      wc.lpszClassName = "PacedSwapsWindow";
      return RegisterClassA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    m_Window = CreateWindowExA(0, "PacedSwapsWindow", "paced", WS_POPUP | WS_VISIBLE, 0, 0, 160, 120, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(m_Window, nullptr);
    ASSERT_TRUE(MakeGlCurrentOn(m_Window));
    PumpFor(30);
    g_Count = FrameCount{};
  }
  void TearDown() override {
    TestHookPaceSwaps(true);
    DestroyWindow(m_Window);
  }
  void Swap() { ASSERT_TRUE(SwapBuffers(wglGetCurrentDC())); }
  // Frames the saver's loop draws in a second, after a short start.
  int FramesInASecond() {
    SetTimer(m_Window, 1, 1, nullptr);
    PumpFor(200);
    g_Count.Frames = 0;
    PumpFor(1000);
    KillTimer(m_Window, 1);
    return g_Count.Frames;
  }
  HWND m_Window = nullptr;
};

TEST_F(PacedSwaps, AFrameTooSoonHoldsTheTimersUntilOnePeriodAfterTheLast) {
  SetTimer(m_Window, 1, 1, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(40));  // the last frame is long past
  const std::int64_t before = MonotonicNanoseconds();
  Swap();  // starts the grid: nothing waits
  const std::int64_t after = MonotonicNanoseconds();
  EXPECT_LE(NextTimerDue(), after) << "a frame after a long pause was held";
  Swap();  // far sooner than a period later
  EXPECT_GE(NextTimerDue(), before + Period);
  EXPECT_LE(NextTimerDue(), after + Period);
  Swap();  // the next gate is one more period on
  EXPECT_GE(NextTimerDue(), before + 2 * Period);
  EXPECT_LE(NextTimerDue(), after + 2 * Period);
}

TEST_F(PacedSwaps, AFrameLaterThanAPeriodHoldsNothingAndUnpacedSwapsNeverHold) {
  SetTimer(m_Window, 1, 1, nullptr);
  Swap();
  std::this_thread::sleep_for(std::chrono::nanoseconds(Period + 4000000));
  Swap();
  EXPECT_LE(NextTimerDue(), MonotonicNanoseconds()) << "a late frame was held";

  TestHookPaceSwaps(false);
  Swap();
  Swap();
  EXPECT_LE(NextTimerDue(), MonotonicNanoseconds() + 1000000) << "an unpaced swap held the timer";
}

TEST_F(PacedSwaps, XInputWakesTheLoopDuringAHold) {
  // Another client will ask the window to close while the loop waits out a
  // hold, a little after the wait has begun.
  RawXClient other;
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = XWindowOfHandle(m_Window);
  close.xclient.message_type = XInternAtom(other.Connection(), "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(other.Connection(), "WM_DELETE_WINDOW", False));

  SetTimer(m_Window, 1, 1, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(3));  // the timer is due
  Swap();
  Swap();
  const std::int64_t gate = NextTimerDue();
  ASSERT_GT(gate, MonotonicNanoseconds() + 5000000) << "the timer is not held";
  std::thread closer([&other, &close] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    XSendEvent(other.Connection(), close.xclient.window, False, NoEventMask, &close);
    XFlush(other.Connection());
  });
  MSG msg{};
  for (int i = 0; i < 20 && GetMessageA(&msg, nullptr, 0, 0); ++i) {
    if (msg.message == WM_CLOSE || msg.message == WM_TIMER) break;
    DispatchMessageA(&msg);
  }
  const std::int64_t arrived = MonotonicNanoseconds();
  closer.join();
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE)) << "the held timer came first";
  EXPECT_LT(arrived, gate) << "the loop slept through the hold instead of waiting on X";
}

TEST_F(PacedSwaps, TheSaversLoopDrawsOneFramePerRefresh) {
  const int paced = FramesInASecond();
  EXPECT_GE(paced, 50);
  EXPECT_LE(paced, 70);
  TestHookPaceSwaps(false);
  const int unpaced = FramesInASecond();
  EXPECT_GT(unpaced, paced * 3 / 2) << "without pacing, frames follow each other at once";
}

}  // namespace
