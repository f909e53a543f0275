// The watch over long frames' reading, on X: the layer's one thread, with
// an X connection of its own (each connection is used by one thread only,
// so Xlib needs no locks), started for one window and ended with it. It
// reads XInput2 raw key presses, button presses and pointer movements on the
// root window, which reach every client that selects them even while the
// main connection holds the grabs, the focus changes of the window, and
// whether the termination pipe is readable (it never reads it: the message
// loop does), and reports them to the core's judge
// (window_system/long_frame_judge.cpp), which says when to judge and what
// closes. Its verdict is carried out here: the window is unmapped from the
// watch's own connection (a grab ends by itself when its window stops being
// viewable).
#include "platform/x11/long_frame_watch.h"

#include "platform/posix/termination_signals.h"
#include "platform/window_system/input_watch_thread.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"

#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cstdint>

namespace {

struct LongFrameWatch {
  // Set by the window's thread while the watch thread is not running; the
  // watch thread reads them, and uses Connection alone while it runs.
  Window Id = None;
  InputWatchSink Sink{};
  Display* Connection = nullptr;  // the watch's own
  int XiOpcode = -1;              // -1: no raw input (the server lacks XInput 2.1)
  int SignalFd = -1;              // the termination pipe's read end, or -1
  int WakeFd = -1;                // the window's thread wakes the watch to end it
  pthread_t Thread{};

  // The watch thread's once it runs.
  bool ConnectionLost = false;
};

LongFrameWatch g_Watch;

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

// The cause of a raw event, or NoCause. Buttons 1 to 3 are the left, middle
// and right buttons; the wheel and the extra buttons have no messages, as in
// the event translation.
InputCause CauseOfRawEvent(XGenericEventCookie& cookie) {
  switch (cookie.evtype) {
    case XI_RawKeyPress:
      return InputCause::Key;
    case XI_RawMotion:
      return InputCause::Motion;
    case XI_RawButtonPress: {
      if (!XGetEventData(g_Watch.Connection, &cookie)) return InputCause::NoCause;
      const int button = static_cast<const XIRawEvent*>(cookie.data)->detail;
      XFreeEventData(g_Watch.Connection, &cookie);
      if (button == Button1) return InputCause::LeftButton;
      if (button == Button2) return InputCause::MiddleButton;
      if (button == Button3) return InputCause::RightButton;
      return InputCause::NoCause;
    }
    default:
      return InputCause::NoCause;
  }
}

// The focus leaving the window, as the event translation counts it: not the
// changes that grabs cause, nor moves inside the window's tree.
bool FocusLeavesWindow(const XFocusChangeEvent& focus) {
  return focus.window == g_Watch.Id && focus.mode != NotifyGrab && focus.mode != NotifyUngrab &&
         focus.detail != NotifyPointer && focus.detail != NotifyInferior;
}

// Reads every event that has come and reports what came.
void ReadConnection() {
  if (g_Watch.ConnectionLost) return;
  InputSet came{};
  while (!g_Watch.ConnectionLost && XPending(g_Watch.Connection) > 0) {
    XEvent event;
    XNextEvent(g_Watch.Connection, &event);
    if (event.type == GenericEvent && event.xcookie.extension == g_Watch.XiOpcode) {
      const InputCause cause = CauseOfRawEvent(event.xcookie);
      if (cause != InputCause::NoCause) came[CauseIndex(cause)] = true;
    } else if (event.type == FocusOut && FocusLeavesWindow(event.xfocus)) {
      came[CauseIndex(InputCause::FocusLost)] = true;
    } else if (event.type == DestroyNotify && event.xdestroywindow.window == g_Watch.Id) {
      g_Watch.Sink.WindowGone();
    }
  }
  if (g_Watch.ConnectionLost) g_Watch.Sink.WindowGone();
  g_Watch.Sink.InputsCame(came);
}

// Reads what the judge asks for, from the watch's connection, and has it
// judge what waits.
void JudgeWhatWaits(const WatchStep& step) {
  LongFrameWatch& watch = g_Watch;
  InputScene now;
  if (step.NeedsPointer) {
    Window root = None, child = None;
    int windowX = 0, windowY = 0;
    unsigned mask = 0;
    int x = 0, y = 0;
    const Window rootWindow = DefaultRootWindow(watch.Connection);
    if (XQueryPointer(watch.Connection, rootWindow, &root, &child, &x, &y, &windowX, &windowY, &mask)) {
      now.PointerOnScreen = true;
      now.Cursor = POINT{x, y};
    }
  }
  if (step.NeedsFocus) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(watch.Connection, &focus, &revert);
    now.FocusCameBack = focus == watch.Id;
  }
  watch.Sink.Judge(step.PaintingSinceNs, now);
}

// Waits for the connection, the termination pipe (when the step says so),
// the end or the step's timeout.
void WaitForAnything(const WatchStep& step) {
  LongFrameWatch& watch = g_Watch;
  std::array<pollfd, 3> fds{};
  int count = 0;
  fds[count++] = {watch.WakeFd, POLLIN, 0};
  const int connectionAt = watch.ConnectionLost ? -1 : count;
  if (connectionAt >= 0) fds[count++] = {ConnectionNumber(watch.Connection), POLLIN, 0};
  const bool pollSignal = watch.SignalFd >= 0 && step.WatchSignal;
  const int signalAt = pollSignal ? count : -1;
  if (pollSignal) fds[count++] = {watch.SignalFd, POLLIN, 0};
  if (poll(fds.data(), static_cast<nfds_t>(count), step.TimeoutMs) <= 0) return;
  if (signalAt >= 0 && (fds[signalAt].revents & POLLIN) != 0) watch.Sink.SignalCame();
}

// Releases what a watch that ended, or never started, holds.
void ReleaseWatch() {
  LongFrameWatch& watch = g_Watch;
  if (watch.WakeFd >= 0) close(watch.WakeFd);
  // NOTE: a connection whose server has gone is not closed: Xlib may still
  // hold its lock from the watch thread's I/O error, and XCloseDisplay would
  // wait for it for ever. Its few bytes go with the process, which is ending.
  if (watch.Connection != nullptr && !watch.ConnectionLost) XCloseDisplay(watch.Connection);
  watch.Id = None;
  watch.Sink = InputWatchSink{};
  watch.Connection = nullptr;
  watch.WakeFd = -1;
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

}  // namespace

bool StartInputWatch(HWND window, const InputWatchSink& sink) {
  LongFrameWatch& watch = g_Watch;
  if (X11Display() == nullptr) return false;
  watch.Id = XWindowOfHandle(window);
  watch.Sink = sink;
  watch.SignalFd = TerminationSignalDescriptor();
  watch.WakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (watch.WakeFd < 0 || !OpenWatchConnection(watch.Id)) {
    ReleaseWatch();
    return false;
  }
  watch.ConnectionLost = false;
  if (!StartInputWatchThread(watch.Thread, sink, {nullptr, ReadConnection, JudgeWhatWaits, WaitForAnything})) {
    ReleaseWatch();
    return false;
  }
  return true;
}

void StopInputWatch() {
  LongFrameWatch& watch = g_Watch;
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(watch.WakeFd, &one, sizeof one);
  pthread_join(watch.Thread, nullptr);
  ReleaseWatch();
}

void TakeWatchedWindowOffScreen() {
  XUnmapWindow(g_Watch.Connection, g_Watch.Id);
  XSync(g_Watch.Connection, False);  // done before the window's thread may destroy it
}
