// The message loop on a real X server: posted messages in order, sending
// is a direct call, the quit message, filtered peeks, timers that tick at
// about their period and only when nothing else waits, and painting with an
// erase only after an expose.
// NOTE: GoogleTest comes before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "platform/posix/message_loop_watch.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"
#include "tests/support/x11_driver/x11_driver.h"

#include <unistd.h>

#include <chrono>

using namespace x11_driver;

namespace {

class MessageLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(X11Display(), nullptr);
    static const std::string cls = RegisterRecordingClass("LoopWindow");
    ClearRecording();
    m_Window = CreateWindowExA(0, cls.c_str(), "loop", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(m_Window, nullptr);
    // Let the first paint of the new window happen.
    PumpUntil([&] { return CountRecorded(WM_PAINT, m_Window) > 0; }, 2000);
    ClearRecording();
  }
  void TearDown() override {
    DestroyWindow(m_Window);
    // Drain a quit or message a test left behind.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // The numbers of our window's recorded messages, without paints.
  std::vector<UINT> NonPaintNumbers() {
    std::vector<UINT> numbers;
    for (UINT number : RecordedNumbers(m_Window)) {
      if (number != WM_PAINT && number != WM_ERASEBKGND) numbers.push_back(number);
    }
    return numbers;
  }

  HWND m_Window = nullptr;
};

TEST_F(MessageLoop, PostedMessagesArriveInTheOrderTheyWerePosted) {
  for (UINT i = 0; i < 50; ++i) ASSERT_TRUE(PostMessageA(m_Window, WM_APP + i, i, -static_cast<LPARAM>(i)));
  ASSERT_TRUE(PumpUntil([&] { return CountRecorded(WM_APP + 49) == 1; }, 2000));
  std::vector<UINT> expected;
  for (UINT i = 0; i < 50; ++i) expected.push_back(WM_APP + i);
  EXPECT_EQ(NonPaintNumbers(), expected);
  for (auto& item : Recorded()) {
    if (item.Message >= WM_APP) {
      EXPECT_EQ(item.WParam, item.Message - WM_APP);
      EXPECT_EQ(item.LParam, -static_cast<LPARAM>(item.Message - WM_APP));
    }
  }
}

TEST_F(MessageLoop, SendCallsTheProcedureAtOnceAndReturnsItsResult) {
  SetRecordingReply(WM_APP + 7, 4242);
  PostMessageA(m_Window, WM_APP + 1, 0, 0);
  EXPECT_EQ(SendMessageA(m_Window, WM_APP + 7, 3, 4), 4242);
  // The send ran before the posted message was dispatched.
  ASSERT_EQ(Recorded().size(), 1u);
  EXPECT_EQ(Recorded()[0].Message, WM_APP + 7u);
  EXPECT_EQ(Recorded()[0].WParam, 3u);
  EXPECT_EQ(Recorded()[0].LParam, 4);
  EXPECT_EQ(SendMessageA(HandleOfXWindow(0x1fffff00), WM_APP, 0, 0), 0);
}

TEST_F(MessageLoop, QuitComesAfterThePostedMessagesAndCarriesTheCode) {
  PostMessageA(m_Window, WM_APP + 1, 0, 0);
  PostQuitMessage(7);
  PostMessageA(m_Window, WM_APP + 2, 0, 0);
  MSG msg;
  std::vector<UINT> seen;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    if (msg.message >= WM_APP) seen.push_back(msg.message);
  }
  EXPECT_EQ(seen, (std::vector<UINT>{WM_APP + 1, WM_APP + 2}));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
}

// A remove-only peek for WM_TIMER takes a due tick and nothing else.
TEST_F(MessageLoop, FilteredPeekRemovesOnlyTheAskedForMessage) {
  SetTimer(m_Window, 9, 1, nullptr);
  usleep(3000);
  PostMessageA(m_Window, WM_APP, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, m_Window, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.wParam, 9u);
  EXPECT_EQ(msg.hwnd, m_Window);
  // The tick is taken: another is not due for a millisecond.
  EXPECT_FALSE(PeekMessageA(&msg, m_Window, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_APP);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_APP);
  KillTimer(m_Window, 9);
}

// Messages waiting in the queue come before a due timer and a due paint.
TEST_F(MessageLoop, TimerAndPaintComeOnlyWhenNothingElseWaits) {
  SetTimer(m_Window, 1, 1, nullptr);
  usleep(3000);
  InvalidateRect(m_Window, nullptr, FALSE);
  PostMessageA(m_Window, WM_APP, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_APP);
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_PAINT);
  DispatchMessageA(&msg);  // the default processing paints, so it stops
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  KillTimer(m_Window, 1);
}

// A 1 ms timer ticks many times a second. The bound is generous on purpose:
// this shows the timer is not rounded up to 10 ms or more, not how fast it is.
TEST_F(MessageLoop, OneMillisecondTimerTicksManyTimesASecond) {
  SetTimer(m_Window, 1, 1, nullptr);
  auto start = std::chrono::steady_clock::now();
  PumpFor(500);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int ticks = CountRecorded(WM_TIMER, m_Window);
  EXPECT_GT(ticks / seconds, 150.0) << ticks << " ticks in " << seconds << " s";
  EXPECT_LT(ticks / seconds, 1100.0) << "ticks faster than the period";
  for (auto& item : Recorded()) {
    if (item.Message == WM_TIMER) {
      ASSERT_EQ(item.WParam, 1u);
    }
  }
  EXPECT_TRUE(KillTimer(m_Window, 1));
  EXPECT_FALSE(KillTimer(m_Window, 1));
  ClearRecording();
  PumpFor(30);
  EXPECT_EQ(CountRecorded(WM_TIMER, m_Window), 0);
}

TEST_F(MessageLoop, SettingATimerAgainReplacesIt) {
  SetTimer(m_Window, 3, 1, nullptr);
  EXPECT_EQ(SetTimer(m_Window, 3, 100000, nullptr), 3u);
  PumpFor(40);
  EXPECT_EQ(CountRecorded(WM_TIMER, m_Window), 0);
  KillTimer(m_Window, 3);
  EXPECT_EQ(SetTimer(HandleOfXWindow(0x1ffffff0), 1, 1, nullptr), 0u) << "a timer needs a window of ours";
}

int g_TimerProcCalls = 0;
void CALLBACK RecordTimerProc(HWND window, UINT message, std::uintptr_t id, DWORD) {
  EXPECT_EQ(message, WM_TIMER);
  EXPECT_EQ(id, 5u);
  EXPECT_NE(window, nullptr);
  ++g_TimerProcCalls;
}

TEST_F(MessageLoop, TimerWithACallbackCallsItInsteadOfTheWindowProcedure) {
  g_TimerProcCalls = 0;
  SetTimer(m_Window, 5, 2, RecordTimerProc);
  PumpUntil([] { return g_TimerProcCalls >= 3; }, 2000);
  EXPECT_GE(g_TimerProcCalls, 3);
  EXPECT_EQ(CountRecorded(WM_TIMER, m_Window), 0);
  KillTimer(m_Window, 5);
}

// InvalidateRect without erase gives WM_PAINT with no WM_ERASEBKGND; an
// expose of the window gives WM_PAINT whose BeginPaint sends WM_ERASEBKGND.
TEST_F(MessageLoop, EraseComesOnlyAfterAnExpose) {
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(InvalidateRect(m_Window, nullptr, FALSE));
    ASSERT_TRUE(PumpUntil([&] { return CountRecorded(WM_PAINT, m_Window) > i; }, 2000));
  }
  PumpFor(20);
  EXPECT_EQ(CountRecorded(WM_PAINT, m_Window), 5) << "one paint per invalidation";
  EXPECT_EQ(CountRecorded(WM_ERASEBKGND, m_Window), 0);

  RawXClient other;
  other.ExposeWindow(XWindowOfHandle(m_Window));
  ASSERT_TRUE(PumpUntil([&] { return CountRecorded(WM_ERASEBKGND, m_Window) > 0; }, 2000));
  EXPECT_EQ(CountRecorded(WM_PAINT, m_Window), 6);
  // WM_ERASEBKGND is sent from inside the paint with the window's own context.
  auto numbers = RecordedNumbers(m_Window);
  EXPECT_EQ(numbers[numbers.size() - 2], WM_PAINT);
  EXPECT_EQ(numbers.back(), WM_ERASEBKGND);
  EXPECT_EQ(reinterpret_cast<HDC>(Recorded().back().WParam), GetDC(m_Window));

  ASSERT_TRUE(InvalidateRect(m_Window, nullptr, TRUE));
  ASSERT_TRUE(PumpUntil([&] { return CountRecorded(WM_ERASEBKGND, m_Window) > 1; }, 2000));
}

TEST_F(MessageLoop, BeginPaintReportsWhetherTheEraseWasDone) {
  for (LRESULT reply : {LRESULT{0}, LRESULT{1}}) {
    SetRecordingReply(WM_ERASEBKGND, reply);
    InvalidateRect(m_Window, nullptr, TRUE);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_Window, &paint);
    EXPECT_EQ(dc, GetDC(m_Window));
    EXPECT_EQ(paint.hdc, dc);
    EXPECT_EQ(paint.fErase, reply == 0 ? TRUE : FALSE);
    EXPECT_EQ(paint.rcPaint.right, 200);
    EXPECT_EQ(paint.rcPaint.bottom, 150);
    EndPaint(m_Window, &paint);
    // Painted: no WM_PAINT is left.
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, m_Window, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  }
}

// A watched descriptor wakes the waiting loop and its callback runs there.
TEST_F(MessageLoop, WatchedDescriptorWakesTheLoop) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  struct Context {
    HWND Window;
    int Calls;
  } context{m_Window, 0};
  auto onReadable = [](int fd, void* raw) {
    auto* ctx = static_cast<Context*>(raw);
    char byte;
    ASSERT_EQ(read(fd, &byte, 1), 1);
    ++ctx->Calls;
    PostMessageA(ctx->Window, WM_CLOSE, 0, 0);
  };
  ASSERT_TRUE(WatchDescriptorInMessageLoop(fds[0], onReadable, &context));
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  // No timer runs: only the descriptor can end this wait.
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(context.Calls, 1);
  EXPECT_EQ(msg.message, WM_CLOSE);
  UnwatchDescriptorInMessageLoop(fds[0]);
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
