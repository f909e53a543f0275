// The message loop's wait: poll on the X connection and the watched
// descriptors until the next timer is due, never a sleep loop.
#include "platform/x11/message_wait.h"

#include "platform/win32/monotonic_clock.h"
#include "platform/x11/event_translation.h"
#include "platform/x11/message_loop_watch.h"
#include "platform/x11/x11_connection.h"

#include <poll.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <limits>

namespace {

struct Watch {
  int Fd;
  MessageLoopWatchCallback OnReadable;
  void* Context;
};

constexpr int kMaxWatches = 8;

struct WaitState {
  std::array<Watch, kMaxWatches> Watches{};
  int WatchCount = 0;
};

WaitState g_Wait;

}  // namespace

// Starts watching fd (or replaces its callback).
int WatchDescriptorInMessageLoop(int fd, MessageLoopWatchCallback onReadable, void* context) {
  if (fd < 0 || onReadable == nullptr) return 0;
  for (int i = 0; i < g_Wait.WatchCount; ++i) {
    if (g_Wait.Watches[i].Fd == fd) {
      g_Wait.Watches[i] = {fd, onReadable, context};
      return 1;
    }
  }
  if (g_Wait.WatchCount == kMaxWatches) return 0;
  g_Wait.Watches[g_Wait.WatchCount++] = {fd, onReadable, context};
  return 1;
}

// Stops watching fd.
void UnwatchDescriptorInMessageLoop(int fd) {
  for (int i = 0; i < g_Wait.WatchCount; ++i) {
    if (g_Wait.Watches[i].Fd == fd) {
      g_Wait.Watches[i] = g_Wait.Watches[--g_Wait.WatchCount];
      return;
    }
  }
}

// Reads every X event that has arrived and turns it into messages or state.
void PumpXEvents() {
  Display* display = X11Display();
  if (display == nullptr) return;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    HandleXEvent(event);
  }
}

namespace {

// Polls the X connection (when withDisplay) and the watched descriptors for
// at most timeout (null: no limit), then runs the callbacks of the watched
// descriptors that are readable.
void PollAndRunWatches(bool withDisplay, const timespec* timeout) {
  std::array<pollfd, kMaxWatches + 1> fds{};
  int count = 0;
  if (withDisplay) {
    if (Display* display = X11Display()) {
      XFlush(display);  // the server must see our requests before we sleep
      fds[count++] = {ConnectionNumber(display), POLLIN, 0};
    }
  }
  const int firstWatch = count;
  // The callbacks may change the table, so work on a copy of it.
  std::array<Watch, kMaxWatches> watches = g_Wait.Watches;
  const int watchCount = g_Wait.WatchCount;
  for (int i = 0; i < watchCount; ++i) fds[count++] = {watches[i].Fd, POLLIN, 0};
  if (count == 0) return;
  int ready = ppoll(fds.data(), static_cast<nfds_t>(count), timeout, nullptr);
  if (ready <= 0) return;  // timeout, or a signal (EINTR): the caller looks again
  for (int i = 0; i < watchCount; ++i) {
    if (fds[firstWatch + i].revents != 0) watches[i].OnReadable(watches[i].Fd, watches[i].Context);
  }
}

}  // namespace

// Runs the callbacks of the watched descriptors that are readable now,
// without waiting: a loop kept busy by due timers never waits, and must still
// hear them.
void RunReadyWatches() {
  if (g_Wait.WatchCount == 0) return;
  const timespec now{};
  PollAndRunWatches(false, &now);
}

// Blocks until X input, a watched descriptor or the deadline.
void WaitForEventsUntil(std::int64_t deadlineNs) {
  if (deadlineNs == std::numeric_limits<std::int64_t>::max()) {
    PollAndRunWatches(true, nullptr);
    return;
  }
  std::int64_t remaining = deadlineNs - MonotonicNanoseconds();
  if (remaining <= 0) return;
  // ppoll takes nanoseconds: a wait of 0.3 ms is not rounded up to 1 ms.
  const timespec timeout{static_cast<time_t>(remaining / 1000000000), static_cast<long>(remaining % 1000000000)};
  PollAndRunWatches(true, &timeout);
}
