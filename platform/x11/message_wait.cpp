// The message loop's wait: poll on the X connection and the watched
// descriptors until the next timer is due, never a sleep loop; and the X
// events read as they come.
#include "platform/x11/message_wait.h"

#include "platform/posix/message_loop_watch.h"
#include "platform/win32/monotonic_clock.h"
#include "platform/x11/event_translation.h"
#include "platform/x11/x11_connection.h"

#include <ctime>
#include <limits>

namespace {

// Polls the X connection and the watched descriptors for at most timeout
// (null: no limit), then runs the callbacks of the watched descriptors that
// are readable.
void PollConnectionAndWatches(const timespec* timeout) {
  int connection = -1;
  if (Display* display = X11Display()) {
    XFlush(display);  // the server must see our requests before we sleep
    connection = ConnectionNumber(display);
  }
  PollLoopDescriptors(connection, timeout);
}

}  // namespace

void PumpDisplayEvents() {
  Display* display = X11Display();
  if (display == nullptr) return;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    HandleXEvent(event);
  }
}

void WaitForEventsUntil(std::int64_t deadlineNs) {
  if (deadlineNs == std::numeric_limits<std::int64_t>::max()) {
    PollConnectionAndWatches(nullptr);
    return;
  }
  std::int64_t remaining = deadlineNs - MonotonicNanoseconds();
  if (remaining <= 0) return;
  // ppoll takes nanoseconds: a wait of 0.3 ms is not rounded up to 1 ms.
  const timespec timeout{static_cast<time_t>(remaining / 1000000000), static_cast<long>(remaining % 1000000000)};
  PollConnectionAndWatches(&timeout);
}
