// The watch over long frames: the layer's one thread, with an X connection
// of its own (each connection is used by one thread only, so Xlib needs no
// locks), started for one window and ended with it. It reads XInput2 raw
// key presses, button presses and pointer movements on the root window,
// which reach every client that selects them even while the main
// connection holds the grabs, the focus changes of the window, and whether
// the termination pipe is readable (it never reads it: the message loop
// does). When the window's thread has been painting for a while and one of
// those is something the window's close test accepts, the watch unmaps the
// window from its own connection (a grab ends by itself when its window
// stops being viewable), marks the frame in progress abandoned, so that the
// paint stops early, and has the message loop post WM_CLOSE when its
// thread is back; a termination signal posts its own there.
#include "platform/x11/long_frame_watch.h"

#include "platform/posix/message_loop_watch.h"
#include "platform/posix/termination_signals.h"
#include "platform/posix/thread_cpus.h"
#include "platform/win32/long_frame_close.h"
#include "platform/win32/monotonic_clock.h"
#include "platform/window_system/window_table.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"

#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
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
constexpr std::int64_t kLongPaintNs = 40'000'000;
// The server sends an input to both connections at once: one that came this
// long before the loop was entered was read there.
constexpr std::int64_t kReadByLoopNs = 5'000'000;
// While something waits and the thread is not painting, how often to look
// again (it may have started a paint without reading it).
constexpr int kRecheckMs = 5;

// What the watch may close on, each judged as the message the window's
// thread would have seen. A key is judged without its virtual key.
enum Cause { kKey, kLeftButton, kMiddleButton, kRightButton, kMotion, kFocusLost, kSignal, kCauseCount };
struct CauseMessage {
  UINT Message;
  WPARAM WParam;
};
constexpr std::array<CauseMessage, kCauseCount> kCauseMessages{{{WM_KEYDOWN, 0},
                                                                {WM_LBUTTONDOWN, MK_LBUTTON},
                                                                {WM_MBUTTONDOWN, MK_MBUTTON},
                                                                {WM_RBUTTONDOWN, MK_RBUTTON},
                                                                {WM_MOUSEMOVE, 0},
                                                                {WM_ACTIVATEAPP, 0},
                                                                {WM_CLOSE, 0}}};

struct LongFrameWatch {
  // Set by the window's thread while the watch thread is not running; the
  // watch thread reads them, and uses Connection alone while it runs.
  bool Active = false;
  HWND Handle = nullptr;
  Window Id = None;
  CloseAtOnceTest Closes = nullptr;
  Display* Connection = nullptr;  // the watch's own
  int XiOpcode = -1;              // -1: no raw input (the server lacks XInput 2.1)
  int SignalFd = -1;              // the termination pipe's read end, or -1
  int WakeFd = -1;                // the window's thread wakes the watch to end it
  int ClosedFd = -1;              // the watch tells the loop that it closed the window
  pthread_t Thread{};

  // Shared, under Lock. The window's thread takes it for its marks; the
  // watch holds it while it judges and unmaps, so the close test never runs
  // while that thread is anywhere but inside a paint.
  std::mutex Lock;
  bool Stop = false;
  std::int64_t PaintingSince = 0;  // 0 while not painting
  std::int64_t LoopEnteredAt = 0;

  // The watch thread's.
  std::array<std::int64_t, kCauseCount> CameAt{};  // 0: nothing waits
  std::int64_t SignalSeenAt = 0;                   // the pipe is polled again once the loop has read it
  bool Done = false;                               // the window is off the screen or gone
  bool ConnectionLost = false;
};

LongFrameWatch g_Watch;

// Set by the watch thread, after the unmap, when it closes the window; read
// by the painting thread. It orders nothing else, so relaxed is enough.
std::atomic<bool> g_FrameAbandoned{false};

// The watch's connection has gone (the server with it): the watch stops
// using it and waits to be ended. The program's own end is the main
// connection's affair.
void OnWatchConnectionLost(Display*, void*) { g_Watch.ConnectionLost = true; }

// Raw key and button presses and pointer movements of every master device,
// from the root window; the extension's opcode, or -1. From XInput 2.1 on,
// raw events reach every client that selects them, grabs or not.
int SelectRawInput(Display* display) {
  int opcode = 0, event = 0, error = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return -1;
  int major = 2, minor = 2;
  if (XIQueryVersion(display, &major, &minor) != Success || major * 100 + minor < 201) return -1;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawButtonPress);
  XISetMask(bits, XI_RawMotion);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
  return opcode;
}

// The cause of a raw event, or kCauseCount. Buttons 1 to 3 are the left,
// middle and right buttons; the wheel and the extra buttons have no
// messages, as in the event translation.
Cause CauseOfRawEvent(XGenericEventCookie& cookie) {
  switch (cookie.evtype) {
    case XI_RawKeyPress:
      return kKey;
    case XI_RawMotion:
      return kMotion;
    case XI_RawButtonPress: {
      if (!XGetEventData(g_Watch.Connection, &cookie)) return kCauseCount;
      const int button = static_cast<const XIRawEvent*>(cookie.data)->detail;
      XFreeEventData(g_Watch.Connection, &cookie);
      if (button == Button1) return kLeftButton;
      if (button == Button2) return kMiddleButton;
      if (button == Button3) return kRightButton;
      return kCauseCount;
    }
    default:
      return kCauseCount;
  }
}

// The focus leaving the window, as the event translation counts it: not the
// changes that grabs cause, nor moves inside the window's tree.
bool FocusLeavesWindow(const XFocusChangeEvent& focus) {
  return focus.window == g_Watch.Id && focus.mode != NotifyGrab && focus.mode != NotifyUngrab &&
         focus.detail != NotifyPointer && focus.detail != NotifyInferior;
}

// Reads every event that has come and notes what waits, stamped after the
// reading: a stamp may be late, never early.
void ReadConnection() {
  if (g_Watch.ConnectionLost) return;
  std::array<bool, kCauseCount> came{};
  while (!g_Watch.ConnectionLost && XPending(g_Watch.Connection) > 0) {
    XEvent event;
    XNextEvent(g_Watch.Connection, &event);
    if (event.type == GenericEvent && event.xcookie.extension == g_Watch.XiOpcode) {
      const Cause cause = CauseOfRawEvent(event.xcookie);
      if (cause != kCauseCount) came[cause] = true;
    } else if (event.type == FocusOut && FocusLeavesWindow(event.xfocus)) {
      came[kFocusLost] = true;
    } else if (event.type == DestroyNotify && event.xdestroywindow.window == g_Watch.Id) {
      g_Watch.Done = true;
    }
  }
  if (g_Watch.ConnectionLost) g_Watch.Done = true;
  if (g_Watch.Done) return;
  const std::int64_t now = MonotonicNanoseconds();
  for (int cause = 0; cause < kCauseCount; ++cause) {
    if (came[cause]) g_Watch.CameAt[cause] = now;
  }
}

// Forgets what came well before the loop was last entered: the loop read it
// there. Under the lock.
void ForgetWhatTheLoopRead() {
  const std::int64_t readBefore = g_Watch.LoopEnteredAt - kReadByLoopNs;
  for (std::int64_t& cameAt : g_Watch.CameAt) {
    if (cameAt != 0 && cameAt < readBefore) cameAt = 0;
  }
  if (g_Watch.SignalSeenAt != 0 && g_Watch.SignalSeenAt < readBefore) g_Watch.SignalSeenAt = 0;
}

bool AnythingWaits() {
  for (std::int64_t cameAt : g_Watch.CameAt) {
    if (cameAt != 0) return true;
  }
  return false;
}

// Judges what waits, during the paint that began at paintingSince, and
// takes the window off the screen when the close test accepts any of it.
void JudgeWhatWaits(std::int64_t paintingSince) {
  LongFrameWatch& watch = g_Watch;
  POINT cursor{};
  if (watch.CameAt[kMotion] != 0) {
    Window root = None, child = None;
    int windowX = 0, windowY = 0;
    unsigned mask = 0;
    int x = 0, y = 0;
    const Window rootWindow = DefaultRootWindow(watch.Connection);
    if (XQueryPointer(watch.Connection, rootWindow, &root, &child, &x, &y, &windowX, &windowY, &mask)) {
      cursor = POINT{x, y};
    } else {
      watch.CameAt[kMotion] = 0;  // the pointer is on another screen
    }
  }
  if (watch.CameAt[kFocusLost] != 0) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(watch.Connection, &focus, &revert);
    if (focus == watch.Id) watch.CameAt[kFocusLost] = 0;  // it came back
  }
  int closedBy = kCauseCount;
  {
    std::lock_guard<std::mutex> lock(watch.Lock);
    // A paint that is over leaves the input to the loop.
    if (watch.Stop || watch.PaintingSince != paintingSince) return;
    for (int cause = 0; cause < kCauseCount && closedBy == kCauseCount; ++cause) {
      if (watch.CameAt[cause] == 0) continue;
      const CauseMessage& judged = kCauseMessages[cause];
      if (watch.Closes(watch.Handle, judged.Message, judged.WParam, cursor)) closedBy = cause;
    }
    if (closedBy != kCauseCount) {
      XUnmapWindow(watch.Connection, watch.Id);
      XSync(watch.Connection, False);  // done before the window's thread may destroy it
      g_FrameAbandoned.store(true, std::memory_order_relaxed);
    }
  }
  watch.CameAt.fill(0);
  if (closedBy == kCauseCount) return;
  watch.Done = true;
  if (closedBy != kSignal) {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(watch.ClosedFd, &one, sizeof one);
  }
}

// Waits for the connection, the termination pipe, the end or the timeout
// (-1: none).
void WaitForAnything(int timeoutMs) {
  LongFrameWatch& watch = g_Watch;
  std::array<pollfd, 3> fds{};
  int count = 0;
  fds[count++] = {watch.WakeFd, POLLIN, 0};
  const int connectionAt = watch.ConnectionLost ? -1 : count;
  if (connectionAt >= 0) fds[count++] = {ConnectionNumber(watch.Connection), POLLIN, 0};
  const bool pollSignal = watch.SignalFd >= 0 && !watch.Done && watch.SignalSeenAt == 0;
  const int signalAt = pollSignal ? count : -1;
  if (pollSignal) fds[count++] = {watch.SignalFd, POLLIN, 0};
  if (poll(fds.data(), static_cast<nfds_t>(count), timeoutMs) <= 0) return;
  if (signalAt >= 0 && (fds[signalAt].revents & POLLIN) != 0) {
    watch.SignalSeenAt = watch.CameAt[kSignal] = MonotonicNanoseconds();
  }
}

// The watch thread.
void* RunWatch(void*) {
  // Input must be judged at once however busy the drawing keeps its CPUs.
  const CpuConfinementExemption onEveryCpu;
  LongFrameWatch& watch = g_Watch;
  for (;;) {
    ReadConnection();
    std::int64_t paintingSince = 0;
    {
      std::lock_guard<std::mutex> lock(watch.Lock);
      if (watch.Stop) return nullptr;
      ForgetWhatTheLoopRead();
      paintingSince = watch.PaintingSince;
    }
    int timeoutMs = -1;
    if (!watch.Done && AnythingWaits()) {
      const std::int64_t left = paintingSince + kLongPaintNs - MonotonicNanoseconds();
      if (paintingSince == 0) {
        timeoutMs = kRecheckMs;
      } else if (left <= 0) {
        JudgeWhatWaits(paintingSince);
        continue;
      } else {
        timeoutMs = static_cast<int>((left + 999'999) / 1'000'000);
      }
    }
    WaitForAnything(timeoutMs);
  }
}

// In the loop: the watch closed the window during a paint; the close itself
// happens here, on the window's thread.
void PostCloseAfterFrame(int fd, void*) {
  std::uint64_t count = 0;
  [[maybe_unused]] ssize_t got = read(fd, &count, sizeof count);
  if (g_Watch.Active) PostMessageA(g_Watch.Handle, WM_CLOSE, 0, 0);
}

// Releases what a watch that ended, or never started, holds.
void ReleaseWatch() {
  LongFrameWatch& watch = g_Watch;
  if (watch.ClosedFd >= 0) {
    UnwatchDescriptorInMessageLoop(watch.ClosedFd);
    close(watch.ClosedFd);
  }
  if (watch.WakeFd >= 0) close(watch.WakeFd);
  // NOTE: a connection whose server has gone is not closed: Xlib may still
  // hold its lock from the watch thread's I/O error, and XCloseDisplay would
  // wait for it for ever. Its few bytes go with the process, which is ending.
  if (watch.Connection != nullptr && !watch.ConnectionLost) XCloseDisplay(watch.Connection);
  watch.Active = false;
  watch.Handle = nullptr;
  watch.Id = None;
  watch.Closes = nullptr;
  watch.Connection = nullptr;
  watch.WakeFd = watch.ClosedFd = -1;
}

// Opens the watch's connection and selects what it reads there.
bool OpenWatchConnection(Window id) {
  LongFrameWatch& watch = g_Watch;
  watch.Connection = XOpenDisplay(DisplayString(X11Display()));
  if (watch.Connection == nullptr) return false;
  XSetIOErrorExitHandler(watch.Connection, OnWatchConnectionLost, nullptr);
  watch.XiOpcode = SelectRawInput(watch.Connection);
  XSelectInput(watch.Connection, id, FocusChangeMask | StructureNotifyMask);
  XSync(watch.Connection, False);
  return true;
}

// Starts the thread with every signal blocked: the signals stay the window's
// thread's.
bool StartWatchThread() {
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  const int started = pthread_create(&g_Watch.Thread, nullptr, RunWatch, nullptr);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return started == 0;
}

}  // namespace

// Starts the watch over one window of ours.
BOOL WatchForCloseDuringLongFrames(HWND window, CloseAtOnceTest closes) {
  LongFrameWatch& watch = g_Watch;
  if (watch.Active) return watch.Handle == window ? TRUE : FALSE;
  const WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || record->Destroying || closes == nullptr || X11Display() == nullptr) return FALSE;
  watch.Handle = window;
  watch.Id = record->Native->Id;
  watch.Closes = closes;
  watch.SignalFd = TerminationSignalDescriptor();
  watch.WakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  watch.ClosedFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (watch.WakeFd < 0 || watch.ClosedFd < 0 || !OpenWatchConnection(record->Native->Id) ||
      !WatchDescriptorInMessageLoop(watch.ClosedFd, PostCloseAfterFrame, nullptr)) {
    ReleaseWatch();
    return FALSE;
  }
  watch.Stop = false;
  watch.PaintingSince = 0;
  watch.LoopEnteredAt = MonotonicNanoseconds();
  watch.CameAt.fill(0);
  watch.SignalSeenAt = 0;
  watch.Done = watch.ConnectionLost = false;
  g_FrameAbandoned.store(false, std::memory_order_relaxed);
  if (!StartWatchThread()) {
    ReleaseWatch();
    return FALSE;
  }
  watch.Active = true;
  return TRUE;
}

BOOL FrameAbandoned() { return g_FrameAbandoned.load(std::memory_order_relaxed) ? TRUE : FALSE; }

// The thread is back in its loop.
void NoteMessageLoopEntered() {
  if (!g_Watch.Active) return;
  const std::int64_t now = MonotonicNanoseconds();
  std::lock_guard<std::mutex> lock(g_Watch.Lock);
  g_Watch.PaintingSince = 0;
  g_Watch.LoopEnteredAt = now;
}

// The thread goes to paint the watched window.
void NotePaintDispatched(HWND window) {
  if (!g_Watch.Active || window != g_Watch.Handle) return;
  const std::int64_t now = MonotonicNanoseconds();
  std::lock_guard<std::mutex> lock(g_Watch.Lock);
  g_Watch.PaintingSince = now;
}

// Ends the watch over a window that is going away.
void EndLongFrameWatch(HWND window) {
  LongFrameWatch& watch = g_Watch;
  if (!watch.Active || window != watch.Handle) return;
  {
    std::lock_guard<std::mutex> lock(watch.Lock);
    watch.Stop = true;
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(watch.WakeFd, &one, sizeof one);
  pthread_join(watch.Thread, nullptr);
  g_FrameAbandoned.store(false, std::memory_order_relaxed);
  ReleaseWatch();
}
