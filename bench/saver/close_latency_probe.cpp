// Closes a running saver as a user or a session would and times it:
//   close_latency_probe key|focus|term PID WINDOW
// key: a key press and release through XTEST; focus: the input focus taken
// to the root window; term: SIGTERM. Prints "gone_ms=G exit_ms=E", the
// milliseconds from the close to the window leaving the screen (its unmap or
// destruction) and to the end of the process.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Sends the close; false for an unknown way.
bool SendClose(Display* display, const char* how, pid_t pid) {
  if (std::strcmp(how, "key") == 0) {
    const KeyCode key = XKeysymToKeycode(display, XK_a);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
  } else if (std::strcmp(how, "focus") == 0) {
    XSetInputFocus(display, DefaultRootWindow(display), RevertToPointerRoot, CurrentTime);
  } else if (std::strcmp(how, "term") == 0) {
    kill(pid, SIGTERM);
  } else {
    return false;
  }
  XFlush(display);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: close_latency_probe key|focus|term PID WINDOW\n", stderr);
    return 64;
  }
  const pid_t pid = static_cast<pid_t>(std::atoi(argv[2]));
  const Window window = std::strtoul(argv[3], nullptr, 0);
  Display* display = XOpenDisplay(nullptr);
  const int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (display == nullptr || process < 0) {
    std::fputs("close_latency_probe: no display or no such process\n", stderr);
    return 1;
  }
  XSelectInput(display, window, StructureNotifyMask);
  XSync(display, False);

  const double start = NowMs();
  if (!SendClose(display, argv[1], pid)) return 64;
  double gone = -1, ended = -1;
  while (ended < 0 || gone < 0) {
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {process, POLLIN, 0}};
    if (poll(fds, 2, 10000) <= 0) break;
    // The window's events first: they may have come in the same wake-up.
    while (gone < 0 && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if ((event.type == UnmapNotify || event.type == DestroyNotify) && event.xany.window == window) {
        gone = NowMs() - start;
      }
    }
    if ((fds[1].revents & POLLIN) != 0 && ended < 0) {
      ended = NowMs() - start;
      if (gone < 0) gone = ended;  // the window went with the process
    }
  }
  std::printf("gone_ms=%.2f exit_ms=%.2f\n", gone, ended);
  return gone < 0 || ended < 0 ? 1 : 0;
}
