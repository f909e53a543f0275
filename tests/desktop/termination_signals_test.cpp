// Termination signals inside one process on a real X server: each of the
// three closes every top-level window of ours through WM_CLOSE, also while
// the loop is kept busy by a frame timer; with no window the program exits
// with 0 through exit (so exit-time destructors run); a forked child and an
// exec'd program are not caught by our handlers.
// NOTE: GoogleTest comes before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "platform/posix/termination_signals.h"
#include "platform/x11/x11_connection.h"
#include "tests/support/x11_driver/x11_driver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace x11_driver;

namespace {

class TerminationSignals : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_NE(X11Display(), nullptr);
    ASSERT_TRUE(InstallTerminationSignals());
    ASSERT_TRUE(InstallTerminationSignals()) << "a second call is harmless";
    TakeTerminationRequest();
    static const std::string cls = RegisterRecordingClass("SignalWindow");
    m_Class = cls;
    ClearRecording();
  }
  void TearDown() override {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND MakeWindow(HWND parent, DWORD style) {
    return CreateWindowExA(0, m_Class.c_str(), "signal", style | WS_VISIBLE, 0, 0, 160, 120, parent, nullptr, nullptr,
                           nullptr);
  }
  std::string m_Class;
};

std::string SignalName(const ::testing::TestParamInfo<int>& info) {
  switch (info.param) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    default:
      return "SIGHUP";
  }
}

// Each top-level window gets one WM_CLOSE (and the default processing
// destroys it); a child of ours is destroyed with its parent, not asked.
TEST_P(TerminationSignals, CloseEveryTopLevelWindowOnce) {
  HWND first = MakeWindow(nullptr, WS_POPUP);
  HWND second = MakeWindow(nullptr, WS_POPUP);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  HWND child = MakeWindow(first, WS_CHILD);
  ASSERT_NE(child, nullptr);
  PumpFor(50);
  ClearRecording();

  ASSERT_EQ(kill(getpid(), GetParam()), 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(first) && !IsWindow(second); }, 3000)) << "the windows are still there";
  EXPECT_EQ(CountRecorded(WM_CLOSE, first), 1);
  EXPECT_EQ(CountRecorded(WM_CLOSE, second), 1);
  EXPECT_EQ(CountRecorded(WM_CLOSE, child), 0);
  EXPECT_EQ(CountRecorded(WM_NCDESTROY, child), 1);
  EXPECT_FALSE(TakeTerminationRequest()) << "the request was taken by the loop";
}

INSTANTIATE_TEST_SUITE_P(EachSignal, TerminationSignals, ::testing::Values(SIGTERM, SIGINT, SIGHUP), SignalName);

// A window whose 1 ms timer is always due again by the time a frame is
// drawn, as the saver's is on a slow GL: the loop never has to wait.
int g_BusyFrames = 0;
LRESULT CALLBACK BusyFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    InvalidateRect(window, nullptr, FALSE);
    return 0;
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(4);
    while (std::chrono::steady_clock::now() < until) {
    }
    EndPaint(window, &paint);
    ++g_BusyFrames;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(TerminationSignalsWhileDrawing, CloseTheWindowEvenWhenTheLoopNeverWaits) {
  ASSERT_NE(X11Display(), nullptr);
  ASSERT_TRUE(InstallTerminationSignals());
  WNDCLASSA cls{};
  cls.lpfnWndProc = BusyFrameProc;
  cls.lpszClassName = "BusyFrameWindow";
  ASSERT_NE(RegisterClassA(&cls), 0);
  HWND window = CreateWindowExA(0, "BusyFrameWindow", "busy", WS_POPUP | WS_VISIBLE, 0, 0, 160, 120, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(SetTimer(window, 1, 1, nullptr), 0u);
  g_BusyFrames = 0;

  MSG msg;
  while (g_BusyFrames < 20 && GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  ASSERT_EQ(kill(getpid(), SIGTERM), 0);
  const int framesAtSignal = g_BusyFrames;
  // Up to two seconds of frames (a few hundred) for the close to arrive.
  while (IsWindow(window) && g_BusyFrames < framesAtSignal + 500 && GetMessageA(&msg, nullptr, 0, 0)) {
    DispatchMessageA(&msg);
  }
  EXPECT_FALSE(IsWindow(window)) << "still drawing " << g_BusyFrames - framesAtSignal << " frames after the signal";
  DestroyWindow(window);
  TakeTerminationRequest();
}

// With no window, the loop's answer to a signal is exit(0): exit-time
// destructors (which store the settings in the real program) run.
TEST(TerminationSignalsWithoutWindow, ExitWithZeroThroughExit) {
  EXPECT_EXIT(
      {
        if (X11Display() == nullptr || !InstallTerminationSignals()) std::_Exit(3);
        std::atexit([] { std::fputs("exit handlers ran\n", stderr); });
        kill(getpid(), SIGHUP);
        std::uintptr_t timer = SetTimer(nullptr, 0, 50, nullptr);
        MSG msg;
        for (int i = 0; i < 40 && GetMessageA(&msg, nullptr, 0, 0); ++i) DispatchMessageA(&msg);
        KillTimer(nullptr, timer);
        std::_Exit(4);  // the loop went on: the signal was lost
      },
      ::testing::ExitedWithCode(0), "exit handlers ran");
}

// A child forked after the handlers were installed shares the pipe: a signal
// sent to it ends it the default way and never reaches the parent's loop.
TEST(TerminationSignalsInChildren, ForkedChildTakesTheDefaultAction) {
  ASSERT_TRUE(InstallTerminationSignals());
  TakeTerminationRequest();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    kill(getpid(), SIGTERM);
    _exit(0);  // only reached when the signal was caught
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_FALSE(TakeTerminationRequest()) << "the child's signal reached the parent's pipe";
}

// An exec'd program inherits neither the pipe's ends nor the handlers.
TEST(TerminationSignalsInChildren, ExecutedProgramInheritsNothing) {
  ASSERT_TRUE(InstallTerminationSignals());
  const int readEnd = TerminationSignalDescriptor();
  ASSERT_GE(readEnd, 0);
  EXPECT_TRUE(fcntl(readEnd, F_GETFL) & O_NONBLOCK);
  const std::string script = "if [ -e /proc/$$/fd/" + std::to_string(readEnd) +
                             " ]; then echo pipe-inherited; fi; kill -TERM $$; echo signal-caught";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the shell went on after SIGTERM";
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_FALSE(TakeTerminationRequest());
}

// The dialog's loop reads the same pipe: a burst of signals is one request,
// taken once, and the pipe never blocks the handler.
TEST(TerminationSignalsForOtherLoops, BurstIsOneRequestTakenOnce) {
  ASSERT_TRUE(InstallTerminationSignals());
  TakeTerminationRequest();
  for (int i = 0; i < 200; ++i) kill(getpid(), (i % 2) ? SIGINT : SIGTERM);
  EXPECT_TRUE(TakeTerminationRequest());
  EXPECT_FALSE(TakeTerminationRequest());
}

}  // namespace
