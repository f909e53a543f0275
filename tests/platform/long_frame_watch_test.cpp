// The watch over long frames: while a full-screen window's thread is inside
// a long paint, an input or a termination signal that the window's close
// test accepts takes the window off the screen at once and frees the
// keyboard, and WM_CLOSE follows when the loop is back; a close test that
// refuses leaves the window; the test is asked only during long paints, on
// another thread; short paints are left alone.
// NOTE: GoogleTest comes before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "platform/win32/long_frame_close.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"
#include "tests/support/x11_driver/x11_driver.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace x11_driver;
using Clock = std::chrono::steady_clock;

namespace {

// The frame that each paint of the test window draws: it only takes time.
struct FrameState {
  std::atomic<int> Ms{0};
  // True only while LongFrameProc sleeps. The watcher thread and the close test read it from
  // outside the window's thread, so it is atomic.
  std::atomic<bool> Painting{false};
  // Goes up after Painting has gone false, so a wait for a higher count ends with that frame's
  // drawing over.
  std::atomic<int> Paints{0};
};

// What the close test was asked, and its answer.
struct Judged {
  UINT Message;
  WPARAM WParam;
  POINT Cursor;
  bool DuringPaint;
  bool OnWindowThread;
};
// The close test may fill Asked on one thread while the test reads it on another, so both go
// through Lock.
struct CloseTestState {
  std::mutex Lock;
  std::vector<Judged> Asked;
  std::function<bool(UINT)> Answer;
  std::thread::id WindowThread;
};

// The test's state: the frame the window's paints draw, and the close test.
struct TestState {
  FrameState Frame;
  CloseTestState CloseTest;
};
TestState g_Test;

// Handles only WM_PAINT itself; the other messages go to RecordingWindowProc. The sleep blocks the
// window's thread, so no message is dispatched until the frame is done.
LRESULT CALLBACK LongFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return RecordingWindowProc(window, message, wParam, lParam);
  // Paints never get to RecordingWindowProc, so they are recorded here; ClosedAfterThePaint needs
  // them in the record to compare their place with that of WM_CLOSE.
  Recorded().push_back({window, message, wParam, lParam});
  PAINTSTRUCT paint;
  BeginPaint(window, &paint);
  g_Test.Frame.Painting = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(g_Test.Frame.Ms.load()));
  g_Test.Frame.Painting = false;
  g_Test.Frame.Paints += 1;
  EndPaint(window, &paint);
  return 0;
}

// Notes the paint state and the calling thread at the moment of the call, then answers with
// whatever rule the test has put in Answer. Lock is held while Answer runs, so an Answer must not
// call AskedSoFar or WasAsked.
BOOL RecordingCloseTest(HWND, UINT message, WPARAM wParam, POINT cursor) {
  std::lock_guard<std::mutex> lock(g_Test.CloseTest.Lock);
  g_Test.CloseTest.Asked.push_back({message, wParam, cursor, g_Test.Frame.Painting.load(),
                                    std::this_thread::get_id() == g_Test.CloseTest.WindowThread});
  return g_Test.CloseTest.Answer(message) ? TRUE : FALSE;
}

// Gives a copy, so the caller can walk it without holding Lock while further questions may come
// in.
std::vector<Judged> AskedSoFar() {
  std::lock_guard<std::mutex> lock(g_Test.CloseTest.Lock);
  return g_Test.CloseTest.Asked;
}

bool WasAsked(UINT message) {
  for (const Judged& judged : AskedSoFar()) {
    if (judged.Message == message) return true;
  }
  return false;
}

// What another program saw while the paint ran.
struct Seen {
  // Counted from just before the act, so the time xdotool takes to run is included.
  double OffScreenAfterMs = -1;  // -1: the window stayed
  bool PaintStillRunning = false;
  bool KeyboardGrabbed = false;
};

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class LongFrameWatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = LongFrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "LongFrameWatchTest";
    RegisterClassA(&wc);
  }

  // Also called in the middle of a test, by the loop over cases, to get a fresh window; that is
  // why it resets the record, the questions and the answer and not just the window.
  void SetUp() override {
    ASSERT_NE(X11Display(), nullptr);
    ClearRecording();
    g_Test.Frame.Ms = 0;
    g_Test.Frame.Paints = 0;
    {
      std::lock_guard<std::mutex> lock(g_Test.CloseTest.Lock);
      g_Test.CloseTest.Asked.clear();
      g_Test.CloseTest.Answer = [](UINT) { return true; };
      g_Test.CloseTest.WindowThread = std::this_thread::get_id();
    }
    // The middle of the 1280x720 window, a known start for tests that move the pointer by an
    // offset.
    std::system("xdotool mousemove 640 360");
    m_Window = CreateWindowExA(WS_EX_TOPMOST, "LongFrameWatchTest", "Screen Saver", WS_POPUP | WS_VISIBLE, 0, 0, 1280,
                               720, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(m_Window, nullptr);
    SetForegroundWindow(m_Window);
    // Frame.Ms is still 0 here, so this first paint is brief and is over before the watch begins.
    ASSERT_TRUE(PumpUntil([] { return g_Test.Frame.Paints > 0; }, 2000));
    ASSERT_TRUE(WatchForCloseDuringLongFrames(m_Window, RecordingCloseTest));
  }
  void TearDown() override {
    // A test whose close was accepted has already lost its window by now.
    if (IsWindow(m_Window)) DestroyWindow(m_Window);
    PumpFor(20);
  }

  // Paints one frame of frameMs; actAfterMs into it, `act` runs on another
  // thread, which then watches the window from a connection of its own
  // until it leaves the screen or the paint ends. The loop then runs on for
  // a while.
  Seen PaintLongFrame(int frameMs, int actAfterMs, const std::function<void()>& act) {
    Seen seen;
    // Lives on this stack frame and is used by the watcher, which is joined before the function
    // returns.
    RawXClient other;
    g_Test.Frame.Ms = frameMs;
    const int paintsBefore = g_Test.Frame.Paints;
    std::thread watcher([&] {
      while (!g_Test.Frame.Painting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(std::chrono::milliseconds(actAfterMs));
      const Clock::time_point start = Clock::now();
      act();
      // If the paint ends first, the loop just stops and OffScreenAfterMs keeps its -1, which the
      // tests read as "the window stayed".
      while (g_Test.Frame.Painting) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(other.Connection(), XWindowOfHandle(m_Window), &attributes) &&
            attributes.map_state != IsViewable) {
          seen.OffScreenAfterMs = MsSince(start);
          // Tried only once the window is off the screen, and given back at once so that later
          // input is not held by this client.
          seen.KeyboardGrabbed = other.TryGrabKeyboard() == GrabSuccess;
          if (seen.KeyboardGrabbed) other.UngrabKeyboard();
          // Read after the grab attempt, so true means that both the unmapping and the attempt
          // fell inside the paint.
          seen.PaintStillRunning = g_Test.Frame.Painting;
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    InvalidateRect(m_Window, nullptr, FALSE);
    // The paint runs on this thread, inside this call, so the watcher has to be started before it.
    // The limit is the frame's length plus 3 s of slack.
    PumpUntil([&] { return g_Test.Frame.Paints > paintsBefore; }, frameMs + 3000);
    // The watcher writes to `seen` by reference; only after the join may it be read or returned.
    watcher.join();
    g_Test.Frame.Ms = 0;
    // Lets the WM_CLOSE arrive and destroy the window. When the close was refused, the whole 300
    // ms pass.
    PumpUntil([&] { return !IsWindow(m_Window); }, 300);
    return seen;
  }

  // Whether WM_CLOSE reached the window, after a paint.
  bool ClosedAfterThePaint() {
    // Walks the record in order and decides at the first WM_CLOSE: true if a paint of this window
    // stands before it. With no WM_CLOSE at all the result is false.
    bool painted = false;
    for (const RecordedMessage& item : Recorded()) {
      if (item.Window != m_Window) continue;
      if (item.Message == WM_PAINT) painted = true;
      if (item.Message == WM_CLOSE) return painted;
    }
    return false;
  }

  HWND m_Window = nullptr;
};

// Returns only when xdotool has exited.
void Xdotool(const std::string& arguments) { std::system(("xdotool " + arguments).c_str()); }

TEST_F(LongFrameWatch, AClosingKeyTakesTheWindowOffAtOnceAndTheCloseFollowsTheFrame) {
  // The key is sent 300 ms into a 1500 ms frame, so about 1200 ms of painting remain; leaving
  // within 500 ms cannot be the work of the returned loop.
  const Seen seen = PaintLongFrame(1500, 300, [] { Xdotool("key a"); });
  EXPECT_GE(seen.OffScreenAfterMs, 0) << "the window left the screen";
  EXPECT_LT(seen.OffScreenAfterMs, 500);
  EXPECT_TRUE(seen.PaintStillRunning) << "while the frame was still being drawn";
  EXPECT_TRUE(seen.KeyboardGrabbed) << "another program can grab the keyboard then";
  EXPECT_TRUE(WasAsked(WM_KEYDOWN));
  EXPECT_TRUE(ClosedAfterThePaint()) << "WM_CLOSE reaches the window once its thread is back";
  EXPECT_FALSE(IsWindow(m_Window));
}

TEST_F(LongFrameWatch, TheCloseTestIsAskedOnlyDuringAPaintAndNeverOnTheWindowsThread) {
  PaintLongFrame(800, 100, [] { Xdotool("mousemove_relative -- 60 40"); });
  const std::vector<Judged> asked = AskedSoFar();
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(asked.empty());
  for (const Judged& judged : asked) {
    EXPECT_TRUE(judged.DuringPaint) << "message " << judged.Message;
    EXPECT_FALSE(judged.OnWindowThread) << "message " << judged.Message;
  }
  EXPECT_EQ(asked.back().Message, static_cast<UINT>(WM_MOUSEMOVE));
  // SetUp put the pointer at 640, 360 and the act moved it by 60, 40, which gives 700, 400.
  EXPECT_EQ(asked.back().Cursor.x, 700) << "a movement is judged where the pointer is";
  EXPECT_EQ(asked.back().Cursor.y, 400);
}

TEST_F(LongFrameWatch, ACloseTestThatRefusesLeavesTheWindowAndItsInput) {
  // Replaces the answer from SetUp, which accepts everything.
  g_Test.CloseTest.Answer = [](UINT) { return false; };
  const Seen seen = PaintLongFrame(800, 100, [] { Xdotool("key a click 1"); });
  EXPECT_LT(seen.OffScreenAfterMs, 0) << "the window stayed on the screen";
  EXPECT_TRUE(WasAsked(WM_KEYDOWN));
  EXPECT_TRUE(WasAsked(WM_LBUTTONDOWN));
  EXPECT_TRUE(IsWindow(m_Window));
  EXPECT_EQ(CountRecorded(WM_CLOSE, m_Window), 0);
  // More time for the loop to dispatch the input that came during the frame.
  PumpFor(100);
  EXPECT_GT(CountRecorded(WM_KEYDOWN, m_Window), 0) << "the key reaches the window after the frame";
  EXPECT_GT(CountRecorded(WM_LBUTTONDOWN, m_Window), 0);
}

TEST_F(LongFrameWatch, ButtonsFocusAndSignalsAreJudgedAsTheirMessages) {
  struct Case {
    const char* What;
    std::function<void()> Act;
    UINT Message;
    WPARAM WParam;
  };
  RawXClient another;
  const unsigned long other = another.CreateForeignWindow(100, 100, "other");
  // Has to come before the SIGTERM case, as that signal's default action would end the test
  // process.
  InstallTerminationSignals();
  const Case cases[] = {
      {"the right button", [] { Xdotool("click 3"); }, WM_RBUTTONDOWN, MK_RBUTTON},
      {"the middle button", [] { Xdotool("click 2"); }, WM_MBUTTONDOWN, MK_MBUTTON},
      {"the focus going elsewhere", [other] { Xdotool("windowfocus " + std::to_string(other)); }, WM_ACTIVATEAPP, 0},
      {"SIGTERM", [] { kill(getpid(), SIGTERM); }, WM_CLOSE, 0},
  };
  for (const Case& c : cases) {
    // The case before ended with its window closed, so each further case starts on a new one with
    // an empty list of questions.
    if (!IsWindow(m_Window)) SetUp();
    // Accepts only the message of this case, so that other input arriving alongside, such as a
    // pointer movement, cannot take the window off in its place.
    g_Test.CloseTest.Answer = [message = c.Message](UINT asked) { return asked == message; };
    const Seen seen = PaintLongFrame(1200, 200, c.Act);
    EXPECT_GE(seen.OffScreenAfterMs, 0) << c.What;
    EXPECT_LT(seen.OffScreenAfterMs, 500) << c.What;
    EXPECT_TRUE(seen.PaintStillRunning) << c.What;
    const std::vector<Judged> asked = AskedSoFar();
    ASSERT_FALSE(asked.empty()) << c.What;
    EXPECT_EQ(asked.back().Message, c.Message) << c.What;
    EXPECT_EQ(asked.back().WParam, c.WParam) << c.What;
    EXPECT_TRUE(ClosedAfterThePaint()) << c.What;
  }
  another.DestroyForeignWindow(other);
}

TEST_F(LongFrameWatch, ShortPaintsAreLeftAlone) {
  // Paints of 5 ms, as at the default count, while keys and movements come.
  g_Test.Frame.Ms = 5;
  std::thread input([] {
    // Five rounds with 50 ms pauses, meant to fall within the 600 ms of painting below.
    for (int i = 0; i < 5; ++i) {
      Xdotool("mousemove_relative -- 1 0 key shift");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  const Clock::time_point start = Clock::now();
  // Each round pumps for 10 ms and asks for another paint, so at most about 60 rounds fit; the
  // check for more than 20 paints leaves room for a slow machine.
  while (MsSince(start) < 600) {
    PumpFor(10);
    InvalidateRect(m_Window, nullptr, FALSE);
  }
  input.join();
  EXPECT_GT(g_Test.Frame.Paints, 20);
  EXPECT_TRUE(AskedSoFar().empty()) << "the close test was never asked";
  EXPECT_GT(CountRecorded(WM_KEYDOWN, m_Window), 0) << "the window's thread read the keys itself";
  EXPECT_TRUE(IsWindow(m_Window));
}

TEST_F(LongFrameWatch, OneWindowAtATimeAndTheWatchEndsWithItsWindow) {
  // SetUp has already put m_Window under watch, so this window is the second to ask.
  const HWND second = CreateWindowExA(0, "LongFrameWatchTest", "second", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                      nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(WatchForCloseDuringLongFrames(second, RecordingCloseTest)) << "one window is watched already";
  EXPECT_TRUE(WatchForCloseDuringLongFrames(m_Window, RecordingCloseTest)) << "the same one again";
  // TearDown checks IsWindow first, so destroying the window here does not make it destroy it
  // twice.
  DestroyWindow(m_Window);
  EXPECT_TRUE(WatchForCloseDuringLongFrames(second, RecordingCloseTest)) << "the first watch ended with its window";
  EXPECT_FALSE(WatchForCloseDuringLongFrames(HandleOfXWindow(0x1234567), RecordingCloseTest)) << "not a window of ours";
  // TearDown knows only m_Window, so the second window is destroyed here.
  DestroyWindow(second);
}

}  // namespace
