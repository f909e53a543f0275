// The judging half of the watch over long frames. The back end runs the
// watch's thread, which reads the input on the side while the window's
// thread paints, and reports it here (InputWatchSink); this file says when
// that input is judged (the window's thread must have been painting for a
// while), asks the window's close test about it as the message the loop
// would have made, and carries out what follows a close: the back end takes
// the window off the screen, the frame in progress is marked abandoned, so
// that the paint stops early, and WM_CLOSE is posted when the window's
// thread is back in its loop (a termination signal posts its own there).
#include "platform/window_system/long_frame_judge.h"

#include "platform/posix/message_loop_watch.h"
#include "platform/win32/long_frame_close.h"
#include "platform/win32/monotonic_clock.h"
#include "platform/window_system/back_end.h"
#include "platform/window_system/input_watch.h"
#include "platform/window_system/window_table.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace {

// How long the window's thread must have been painting before the watch
// acts: far longer than a frame of the default count takes, even on a loaded
// machine, and short enough that an input at the very start of a long frame
// still closes the window well within a tenth of a second.
constexpr std::int64_t LongPaintNs = 40'000'000;
// The server sends an input to both connections at once: one that came this
// long before the loop was entered was read there.
constexpr std::int64_t ReadByLoopNs = 5'000'000;
// While something waits and the thread is not painting, how often to look
// again (it may have started a paint without reading it).
constexpr int RecheckMs = 5;

// Each cause as the message the window's thread would have seen. A key is
// judged without its virtual key.
struct CauseMessage {
  UINT Message;
  WPARAM WParam;
};
constexpr std::array<CauseMessage, InputCauseCount> CauseMessages{{{WM_KEYDOWN, 0},
                                                                   {WM_LBUTTONDOWN, MK_LBUTTON},
                                                                   {WM_MBUTTONDOWN, MK_MBUTTON},
                                                                   {WM_RBUTTONDOWN, MK_RBUTTON},
                                                                   {WM_MOUSEMOVE, 0},
                                                                   {WM_ACTIVATEAPP, 0},
                                                                   {WM_CLOSE, 0}}};

struct LongFrameJudge {
  // Set by the window's thread while the watch thread is not running; the
  // watch thread reads them.
  bool Active = false;
  HWND Handle = nullptr;
  CloseAtOnceTest Closes = nullptr;
  int ClosedFd = -1;  // the watch tells the loop that it closed the window

  // Shared, under Lock. The window's thread takes it for its marks; the
  // watch thread holds it while it judges and the back end unmaps, so the
  // close test never runs while that thread is anywhere but inside a paint.
  std::mutex Lock;
  bool Stop = false;
  std::int64_t PaintingSince = 0;  // 0 while not painting
  std::int64_t LoopEnteredAt = 0;

  // The watch thread's.
  std::array<std::int64_t, InputCauseCount> CameAt{};  // 0: nothing waits
  std::int64_t SignalSeenAt = 0;                       // the pipe is polled again once the loop has read it
  bool Done = false;                                   // the window is off the screen or gone

  // Set by the watch thread, after the unmap, when it closes the window;
  // read by the painting thread. It orders nothing else, so relaxed is
  // enough.
  std::atomic<bool> FrameAbandoned{false};
};

LongFrameJudge g_Judge;

// Forgets what came well before the loop was last entered: the loop read it
// there. Under the lock.
void ForgetWhatTheLoopRead() {
  const std::int64_t readBefore = g_Judge.LoopEnteredAt - ReadByLoopNs;
  for (std::int64_t& cameAt : g_Judge.CameAt) {
    if (cameAt != 0 && cameAt < readBefore) cameAt = 0;
  }
  if (g_Judge.SignalSeenAt != 0 && g_Judge.SignalSeenAt < readBefore) g_Judge.SignalSeenAt = 0;
}

bool AnythingWaits() {
  for (std::int64_t cameAt : g_Judge.CameAt) {
    if (cameAt != 0) return true;
  }
  return false;
}

std::int64_t& StampOf(InputCause cause) { return g_Judge.CameAt[CauseIndex(cause)]; }

// The sink's calls, on the watch thread.

void InputsCame(const InputSet& came) {
  if (g_Judge.Done) return;
  const std::int64_t now = MonotonicNanoseconds();
  for (std::size_t cause = 0; cause < InputCauseCount; ++cause) {
    if (came[cause]) g_Judge.CameAt[cause] = now;
  }
}

void SignalCame() { g_Judge.SignalSeenAt = StampOf(InputCause::Signal) = MonotonicNanoseconds(); }

void WindowGone() { g_Judge.Done = true; }

WatchStep NextStep() {
  LongFrameJudge& judge = g_Judge;
  WatchStep step;
  std::int64_t paintingSince = 0;
  {
    std::lock_guard<std::mutex> lock(judge.Lock);
    if (judge.Stop) {
      step.Stop = true;
      return step;
    }
    ForgetWhatTheLoopRead();
    paintingSince = judge.PaintingSince;
  }
  if (!judge.Done && AnythingWaits()) {
    const std::int64_t left = paintingSince + LongPaintNs - MonotonicNanoseconds();
    if (paintingSince == 0) {
      step.TimeoutMs = RecheckMs;
    } else if (left <= 0) {
      step.JudgeNow = true;
      step.PaintingSinceNs = paintingSince;
      step.NeedsPointer = StampOf(InputCause::Motion) != 0;
      step.NeedsFocus = StampOf(InputCause::FocusLost) != 0;
      return step;
    } else {
      step.TimeoutMs = static_cast<int>((left + 999'999) / 1'000'000);
    }
  }
  step.WatchSignal = !judge.Done && judge.SignalSeenAt == 0;
  return step;
}

void Judge(std::int64_t paintingSince, const InputScene& now) {
  LongFrameJudge& judge = g_Judge;
  if (StampOf(InputCause::Motion) != 0 && !now.PointerOnScreen) {
    StampOf(InputCause::Motion) = 0;  // the pointer is on another screen
  }
  if (StampOf(InputCause::FocusLost) != 0 && now.FocusCameBack) StampOf(InputCause::FocusLost) = 0;
  InputCause closedBy = InputCause::NoCause;
  {
    std::lock_guard<std::mutex> lock(judge.Lock);
    // A paint that is over leaves the input to the loop.
    if (judge.Stop || judge.PaintingSince != paintingSince) return;
    for (std::size_t cause = 0; cause < InputCauseCount && closedBy == InputCause::NoCause; ++cause) {
      if (judge.CameAt[cause] == 0) continue;
      const CauseMessage& judged = CauseMessages[cause];
      if (judge.Closes(judge.Handle, judged.Message, judged.WParam, now.Cursor)) {
        closedBy = static_cast<InputCause>(cause);
      }
    }
    if (closedBy != InputCause::NoCause) {
      ActiveBackEnd().TakeWatchedWindowOffScreen();
      judge.FrameAbandoned.store(true, std::memory_order_relaxed);
    }
  }
  judge.CameAt.fill(0);
  if (closedBy == InputCause::NoCause) return;
  judge.Done = true;
  if (closedBy != InputCause::Signal) {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(judge.ClosedFd, &one, sizeof one);
  }
}

constexpr InputWatchSink Sink{InputsCame, SignalCame, WindowGone, NextStep, Judge};

// In the loop: the watch closed the window during a paint; the close itself
// happens here, on the window's thread.
void PostCloseAfterFrame(int fd, void*) {
  std::uint64_t count = 0;
  [[maybe_unused]] ssize_t got = read(fd, &count, sizeof count);
  if (g_Judge.Active) PostMessageA(g_Judge.Handle, WM_CLOSE, 0, 0);
}

// Releases what a watch that ended, or never started, holds here.
void ReleaseJudge() {
  LongFrameJudge& judge = g_Judge;
  if (judge.ClosedFd >= 0) {
    UnwatchDescriptorInMessageLoop(judge.ClosedFd);
    close(judge.ClosedFd);
  }
  judge.Active = false;
  judge.Handle = nullptr;
  judge.Closes = nullptr;
  judge.ClosedFd = -1;
}

}  // namespace

BOOL WatchForCloseDuringLongFrames(HWND window, CloseAtOnceTest closes) {
  LongFrameJudge& judge = g_Judge;
  if (judge.Active) return judge.Handle == window ? TRUE : FALSE;
  const WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || record->Destroying || closes == nullptr) return FALSE;
  judge.Handle = window;
  judge.Closes = closes;
  judge.ClosedFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (judge.ClosedFd < 0 || !WatchDescriptorInMessageLoop(judge.ClosedFd, PostCloseAfterFrame, nullptr)) {
    ReleaseJudge();
    return FALSE;
  }
  judge.Stop = false;
  judge.PaintingSince = 0;
  judge.LoopEnteredAt = MonotonicNanoseconds();
  judge.CameAt.fill(0);
  judge.SignalSeenAt = 0;
  judge.Done = false;
  judge.FrameAbandoned.store(false, std::memory_order_relaxed);
  if (!ActiveBackEnd().StartInputWatch(window, Sink)) {
    ReleaseJudge();
    return FALSE;
  }
  judge.Active = true;
  return TRUE;
}

BOOL FrameAbandoned() { return g_Judge.FrameAbandoned.load(std::memory_order_relaxed) ? TRUE : FALSE; }

void NoteMessageLoopEntered() {
  if (!g_Judge.Active) return;
  const std::int64_t now = MonotonicNanoseconds();
  std::lock_guard<std::mutex> lock(g_Judge.Lock);
  g_Judge.PaintingSince = 0;
  g_Judge.LoopEnteredAt = now;
}

void NotePaintDispatched(HWND window) {
  if (!g_Judge.Active || window != g_Judge.Handle) return;
  const std::int64_t now = MonotonicNanoseconds();
  std::lock_guard<std::mutex> lock(g_Judge.Lock);
  g_Judge.PaintingSince = now;
}

void EndLongFrameWatch(HWND window) {
  LongFrameJudge& judge = g_Judge;
  if (!judge.Active || window != judge.Handle) return;
  {
    std::lock_guard<std::mutex> lock(judge.Lock);
    judge.Stop = true;
  }
  ActiveBackEnd().StopInputWatch();
  judge.FrameAbandoned.store(false, std::memory_order_relaxed);
  ReleaseJudge();
}
