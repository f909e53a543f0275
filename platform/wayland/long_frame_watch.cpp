// The watch over long frames' reading, on Wayland. A client sees its input
// only on its own connection, so the watch has no connection of its own:
// it has an event queue of its own on the program's connection, to which
// the seat's keyboard and pointer move while it runs, and one thread that
// reads it. Both threads read the connection by the protocol for several
// readers (prepare, poll, read, dispatch each its own queue). The seat's
// events the watch's thread dispatches are told to it here, where they
// become the causes the core's judge (window_system/long_frame_judge.cpp)
// stamps, and are kept for the window's thread, which handles them when it
// next reads (input.cpp), so that the window's messages are what they were
// without the watch. Its verdict is carried out here: every surface of
// the window is given a null buffer from the watch's thread, which then
// waits for the compositor; the swap never shows a frame there again
// (PresentingLock).
#include "platform/wayland/long_frame_watch.h"

#include "platform/posix/termination_signals.h"
#include "platform/wayland/input.h"
#include "platform/wayland/native_window.h"
#include "platform/wayland/pointer_report.h"
#include "platform/wayland/seat_events.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/window_system/input_watch_thread.h"
#include "platform/window_system/window_table.h"

#include <linux/input-event-codes.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct LongFrameWatch {
  // Set by the window's thread while the watch thread is not running; the
  // watch thread reads them.
  HWND Window = nullptr;
  InputWatchSink Sink{};
  wl_display* Display = nullptr;
  wl_event_queue* Queue = nullptr;    // the watch's own
  std::vector<wl_surface*> Surfaces;  // the window's, one per output; changed under Presenting
  int SignalFd = -1;                  // the termination pipe's read end, or -1
  int WakeFd = -1;                    // the window's thread wakes the watch to end it
  pthread_t Thread{};

  // The watch thread's once it runs, from what the window's thread knew at
  // the start: the seat as the events it dispatches tell it.
  bool ConnectionLost = false;
  InputSet Came{};        // the causes of the events dispatched since the last report
  PointerReport Pointer;  // the pointer as reported to the window
  bool PointerOverUs = false;
  bool KeyboardOnUs = false;
  bool FocusBack = true;  // no loss of the keyboard since it last truly entered
  bool LeftUs = false;    // the keyboard left a surface of ours and entered none since
  const wl_surface* LeftSurface = nullptr;
  // Outputs come and go: sway then takes the keyboard from our surfaces and
  // gives it back, which is no loss, as the window's thread also excuses
  // (input.cpp). The watch hears of it by a registry of its own, on its
  // queue, in order with the seat's events; each change is excused until
  // a round trip asked at it is answered.
  wl_display* DisplayOnQueue = nullptr;  // the display's wrapper on the watch's queue
  wl_registry* Registry = nullptr;
  bool Listing = false;                     // the registry's first globals, which are no change
  std::vector<wl_callback*> OutputsSettle;  // one round trip per change not yet answered

  // What the window's thread and the watch's share about showing frames,
  // from one watch to the next: under Presenting, the windows whose
  // surfaces were taken off the outputs (a handle is never given to another
  // window).
  std::mutex Presenting;
  std::vector<HWND> TakenOff;
};

LongFrameWatch g_Watch;

bool IsOurs(const wl_surface* surface) {
  const std::lock_guard presenting(g_Watch.Presenting);
  return std::find(g_Watch.Surfaces.begin(), g_Watch.Surfaces.end(), surface) != g_Watch.Surfaces.end();
}

void OutputsSettled(void*, wl_callback* callback, uint32_t) {
  std::erase(g_Watch.OutputsSettle, callback);
  wl_callback_destroy(callback);
}

constexpr wl_callback_listener OutputsSettledListener{OutputsSettled};

void NoteOutputsChanging() {
  wl_callback* settle = wl_display_sync(g_Watch.DisplayOnQueue);
  wl_callback_add_listener(settle, &OutputsSettledListener, nullptr);
  g_Watch.OutputsSettle.push_back(settle);
}

void WatchRegistryGlobal(void*, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (!g_Watch.Listing && std::strcmp(interface, wl_output_interface.name) == 0) NoteOutputsChanging();
}

// Which global went is not looked up: any removal is excused.
void WatchRegistryGlobalRemove(void*, wl_registry*, uint32_t) { NoteOutputsChanging(); }

constexpr wl_registry_listener WatchRegistryListener{WatchRegistryGlobal, WatchRegistryGlobalRemove};

bool OutputsChanging() { return !g_Watch.OutputsSettle.empty(); }

// The keyboard's loss, as input.cpp counts it for WM_ACTIVATEAPP.
void NoteFocusLost() {
  g_Watch.Came[CauseIndex(InputCause::FocusLost)] = true;
  g_Watch.FocusBack = false;
}

// Buttons 1 to 3 of the messages; the others have none.
InputCause CauseOfButton(std::uint32_t button) {
  switch (button) {
    case BTN_LEFT:
      return InputCause::LeftButton;
    case BTN_MIDDLE:
      return InputCause::MiddleButton;
    case BTN_RIGHT:
      return InputCause::RightButton;
    default:
      return InputCause::NoCause;
  }
}

// On the watch's thread, for each seat event it dispatches: the cause the
// event is, as the window's thread would take it.
void SeatEventCame(const SeatEvent& event) {
  LongFrameWatch& watch = g_Watch;
  switch (event.Kind) {
    case SeatEventKind::Key:
      if (watch.KeyboardOnUs && event.State == WL_KEYBOARD_KEY_STATE_PRESSED)
        watch.Came[CauseIndex(InputCause::Key)] = true;
      break;
    case SeatEventKind::KeyboardEnter:
      watch.KeyboardOnUs = IsOurs(event.Surface);
      if (!watch.KeyboardOnUs) break;
      // The very surface it left: the keyboard taken and given back.
      if (watch.LeftUs && watch.LeftSurface == event.Surface && !OutputsChanging()) {
        NoteFocusLost();
      } else {
        watch.FocusBack = true;
      }
      watch.LeftUs = false;
      if (event.KeyCount > 0) watch.Came[CauseIndex(InputCause::Key)] = true;
      break;
    case SeatEventKind::KeyboardLeave:
      watch.KeyboardOnUs = false;
      watch.LeftUs = true;
      watch.LeftSurface = event.Surface;
      break;
    case SeatEventKind::PointerEnter:
      watch.PointerOverUs = IsOurs(event.Surface);
      if (watch.PointerOverUs) PointerEntered(watch.Pointer, wl_fixed_to_double(event.X), wl_fixed_to_double(event.Y));
      break;
    case SeatEventKind::PointerLeave:
      watch.PointerOverUs = false;
      break;
    case SeatEventKind::Motion:
      if (!watch.PointerOverUs) break;
      PointerMoved(watch.Pointer, wl_fixed_to_double(event.X), wl_fixed_to_double(event.Y));
      watch.Came[CauseIndex(InputCause::Motion)] = true;
      break;
    case SeatEventKind::Button: {
      const InputCause cause = CauseOfButton(event.Code);
      if (watch.PointerOverUs && event.State == WL_POINTER_BUTTON_STATE_PRESSED && cause != InputCause::NoCause)
        watch.Came[CauseIndex(cause)] = true;
      break;
    }
    case SeatEventKind::Keymap:
    case SeatEventKind::Modifiers:
      break;
  }
}

void LoseConnection() {
  if (g_Watch.ConnectionLost) return;
  g_Watch.ConnectionLost = true;
  g_Watch.Sink.WindowGone();
}

// Dispatches what the watch's queue holds and reports what came: a
// keyboard that left our surfaces and entered none of them again within
// one reading is lost (a move between our outputs' surfaces is a leave and
// an enter read together).
void DispatchAndReport() {
  LongFrameWatch& watch = g_Watch;
  if (!watch.ConnectionLost && wl_display_dispatch_queue_pending(watch.Display, watch.Queue) < 0) LoseConnection();
  PublishKeptSeatEvents();
  if (watch.LeftUs) {
    watch.LeftUs = false;
    if (!watch.KeyboardOnUs && !OutputsChanging()) NoteFocusLost();
  }
  watch.Sink.InputsCame(watch.Came);
  watch.Came = InputSet{};
}

// Has the judge judge what waits, with the pointer and the keyboard as
// the watch knows them now.
void JudgeWhatWaits(const WatchStep& step) {
  LongFrameWatch& watch = g_Watch;
  InputScene now;
  // As the window's thread gives the cursor: the position last reported.
  now.PointerOnScreen = true;
  now.Cursor = watch.Pointer.Reported;
  now.FocusCameBack = watch.KeyboardOnUs && watch.FocusBack;
  watch.Sink.Judge(step.PaintingSinceNs, now);
}

// Waits for the compositor, the termination pipe (when the step says so),
// the end or the step's timeout, and reads what the compositor sent. An
// event already on the queue ends the wait at once: it is dispatched next.
void WaitAndRead(const WatchStep& step) {
  LongFrameWatch& watch = g_Watch;
  const bool reading = !watch.ConnectionLost;
  if (reading && wl_display_prepare_read_queue(watch.Display, watch.Queue) != 0) return;
  if (reading && wl_display_flush(watch.Display) < 0 && errno != EAGAIN && errno != EPIPE) {
    wl_display_cancel_read(watch.Display);
    LoseConnection();
    return;
  }
  std::array<pollfd, 3> fds{};
  int count = 0;
  fds[count++] = {watch.WakeFd, POLLIN, 0};
  const int displayAt = reading ? count : -1;
  if (reading) fds[count++] = {wl_display_get_fd(watch.Display), POLLIN, 0};
  const bool pollSignal = watch.SignalFd >= 0 && step.WatchSignal;
  const int signalAt = pollSignal ? count : -1;
  if (pollSignal) fds[count++] = {watch.SignalFd, POLLIN, 0};
  const int ready = poll(fds.data(), static_cast<nfds_t>(count), step.TimeoutMs);
  if (reading) {
    if (ready > 0 && fds[displayAt].revents != 0) {
      if (wl_display_read_events(watch.Display) < 0) LoseConnection();
      // What was read for the default queue is the window's thread's to
      // dispatch, and it may be waiting in its loop already.
      WakeWindowThread();
    } else {
      wl_display_cancel_read(watch.Display);
    }
  }
  if (ready > 0 && signalAt >= 0 && (fds[signalAt].revents & POLLIN) != 0) watch.Sink.SignalCame();
}

// Releases what a watch that ended, or never started, holds.
void ReleaseWatch() {
  LongFrameWatch& watch = g_Watch;
  if (watch.WakeFd >= 0) close(watch.WakeFd);
  for (wl_callback* settle : watch.OutputsSettle) wl_callback_destroy(settle);
  watch.OutputsSettle.clear();
  if (watch.Registry != nullptr) wl_registry_destroy(watch.Registry);
  watch.Registry = nullptr;
  if (watch.DisplayOnQueue != nullptr) wl_proxy_wrapper_destroy(watch.DisplayOnQueue);
  watch.DisplayOnQueue = nullptr;
  if (watch.Queue != nullptr) wl_event_queue_destroy(watch.Queue);
  watch.Window = nullptr;
  watch.Sink = InputWatchSink{};
  watch.Display = nullptr;
  watch.Queue = nullptr;
  watch.Surfaces.clear();
  watch.WakeFd = -1;
}

}  // namespace

bool StartWaylandInputWatch(HWND window, const InputWatchSink& sink) {
  LongFrameWatch& watch = g_Watch;
  WaylandGlobals* globals = WaylandConnection();
  const WindowRecord* record = FindWindowRecord(window);
  if (globals == nullptr || record == nullptr || record->Native == nullptr) return false;
  for (const OutputSurface* covering : WaylandOf(*record->Native).Outputs) watch.Surfaces.push_back(covering->Surface);
  watch.Window = window;
  watch.Sink = sink;
  watch.Display = globals->Display;
  watch.SignalFd = TerminationSignalDescriptor();
  watch.WakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  watch.Queue = wl_display_create_queue(watch.Display);
  if (watch.WakeFd < 0 || watch.Queue == nullptr || watch.Surfaces.empty()) {
    ReleaseWatch();
    return false;
  }
  // The registry's first globals are read here, before the thread starts.
  watch.DisplayOnQueue = static_cast<wl_display*>(wl_proxy_create_wrapper(watch.Display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(watch.DisplayOnQueue), watch.Queue);
  watch.Registry = wl_display_get_registry(watch.DisplayOnQueue);
  wl_registry_add_listener(watch.Registry, &WatchRegistryListener, nullptr);
  watch.Listing = true;
  const bool listed = wl_display_roundtrip_queue(watch.Display, watch.Queue) >= 0;
  watch.Listing = false;
  if (!listed) {
    ReleaseWatch();
    return false;
  }
  watch.ConnectionLost = false;
  watch.Came = InputSet{};
  watch.Pointer = WaylandPointerReport();
  watch.PointerOverUs = WaylandPointerOverUs();
  watch.KeyboardOnUs = WaylandFocusedWindow() != nullptr;
  watch.FocusBack = true;
  watch.LeftUs = false;
  watch.LeftSurface = nullptr;
  if (!DivertSeat(watch.Queue, SeatEventCame)) {
    ReleaseWatch();
    return false;
  }
  if (!StartInputWatchThread(watch.Thread, sink,
                             {TakeSeatEventsOnThisThread, DispatchAndReport, JudgeWhatWaits, WaitAndRead})) {
    EndSeatDiversion(watch.Display);
    ReleaseWatch();
    return false;
  }
  return true;
}

void StopWaylandInputWatch() {
  LongFrameWatch& watch = g_Watch;
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(watch.WakeFd, &one, sizeof one);
  pthread_join(watch.Thread, nullptr);
  EndSeatDiversion(watch.Display);
  ReleaseWatch();
}

// The null buffers go under the presenting lock, so that no swap is under
// way meanwhile and none shows a frame after them; the round trip on the
// watch's queue returns once the compositor has handled them.
void TakeWaylandWindowOffScreen() {
  LongFrameWatch& watch = g_Watch;
  {
    PresentingLock presenting(watch.Window);
    presenting.MarkTakenOff();
    for (wl_surface* surface : watch.Surfaces) {
      wl_surface_attach(surface, nullptr, 0, 0);
      wl_surface_commit(surface);
    }
  }
  if (!watch.ConnectionLost && wl_display_roundtrip_queue(watch.Display, watch.Queue) < 0) LoseConnection();
}

// Outputs come and go while the watch runs: a surface that went must never
// be taken off, nor one that came be left on.
void WatchedSurfacesChanged(const WaylandWindow& native) {
  LongFrameWatch& watch = g_Watch;
  if (watch.Window == nullptr || watch.Window != native.Surface.Window) return;
  const std::lock_guard presenting(watch.Presenting);
  watch.Surfaces.clear();
  for (const OutputSurface* covering : native.Outputs) watch.Surfaces.push_back(covering->Surface);
}

PresentingLock::PresentingLock(HWND window) : m_Window(window) { g_Watch.Presenting.lock(); }

PresentingLock::~PresentingLock() { g_Watch.Presenting.unlock(); }

bool PresentingLock::TakenOff() const {
  return std::find(g_Watch.TakenOff.begin(), g_Watch.TakenOff.end(), m_Window) != g_Watch.TakenOff.end();
}

void PresentingLock::MarkTakenOff() {
  if (!TakenOff()) g_Watch.TakenOff.push_back(m_Window);
}
