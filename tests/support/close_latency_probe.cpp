// Times a window's end as another program on the desktop sees it: from the
// moment a command closes it to the window off the screen (unmapped or
// destroyed), to the keyboard and pointer free (this program can grab both),
// and to the end of the process that owns it.
//
//   close_latency_probe --from-input|--from-command WINDOW PID -- COMMAND...
//
// --from-input counts from the first key press, button press or pointer
// movement that the server reports after COMMAND is started (xdotool key a),
// as XInput2 raw events, which reach this program while the saver holds its
// grabs; --from-command counts from the start of COMMAND (kill -TERM PID,
// xdotool windowfocus OTHER). Prints one line:
//   window_ms=W input_free_ms=F exit_ms=E alive_when_free=1|0
// (a figure that did not come within 300 s reads "none"); exits 0 when all
// three came, 1 when one did not, 2 when it could not start.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern char** environ;

namespace {

constexpr double GiveUpMs = 300000;

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

int Fail(const char* what) {
  std::fprintf(stderr, "close_latency_probe: %s\n", what);
  return 2;
}

// Raw key and button presses and pointer movements of every device, from the
// root window. XInput 2.2 is announced: from 2.1 on, raw events reach every
// client that selects them, grabs or not.
bool SelectRawInput(Display* display) {
  int opcode = 0, event = 0, error = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return false;
  int major = 2, minor = 2;
  if (XIQueryVersion(display, &major, &minor) != Success) return false;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawButtonPress);
  XISetMask(bits, XI_RawMotion);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
  return XISelectEvents(display, DefaultRootWindow(display), &mask, 1) == Success;
}

// True once this program could grab the keyboard and the pointer (it lets
// go at once).
bool InputIsFree(Display* display) {
  const Window root = DefaultRootWindow(display);
  if (XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess) return false;
  XUngrabKeyboard(display, CurrentTime);
  const int pointer =
      XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (pointer != GrabSuccess) return false;
  XUngrabPointer(display, CurrentTime);
  XSync(display, False);
  return true;
}

void PrintFigure(const char* name, double since, double at) {
  if (at < 0) {
    std::printf("%s=none", name);
  } else {
    std::printf("%s=%.1f", name, at - since);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::strcmp(argv[4], "--") != 0 ||
      (std::strcmp(argv[1], "--from-input") != 0 && std::strcmp(argv[1], "--from-command") != 0)) {
    std::fputs("usage: close_latency_probe --from-input|--from-command WINDOW PID -- COMMAND...\n", stderr);
    return 2;
  }
  const bool fromInput = std::strcmp(argv[1], "--from-input") == 0;
  const Window window = std::strtoul(argv[2], nullptr, 0);
  const pid_t pid = static_cast<pid_t>(std::strtol(argv[3], nullptr, 10));

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return Fail("no display");
  if (fromInput && !SelectRawInput(display)) return Fail("the server has no XInput 2.2");
  XSelectInput(display, window, StructureNotifyMask);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
    return Fail("the window is not on the screen");
  }
  const int processFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (processFd < 0) return Fail("no such process");

  double start = NowMs();
  pid_t command = 0;
  if (posix_spawnp(&command, argv[5], nullptr, nullptr, argv + 5, environ) != 0) return Fail("the command");
  double since = fromInput ? -1 : start;
  double gone = -1, free = -1, ended = -1;
  bool aliveWhenFree = false;
  while ((gone < 0 || free < 0 || ended < 0) && NowMs() - start < GiveUpMs) {
    if (ended >= 0) XSync(display, False);  // what the server did before the end
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == GenericEvent && since < 0) since = NowMs();
      if ((event.type == UnmapNotify || event.type == DestroyNotify) && event.xany.window == window && gone < 0) {
        gone = NowMs();
      }
    }
    if (gone >= 0 && free < 0 && InputIsFree(display)) {
      free = NowMs();
      pollfd process{processFd, POLLIN, 0};
      aliveWhenFree = poll(&process, 1, 0) == 0;
    }
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {processFd, POLLIN, 0}};
    // While the window is gone and the input still held, look again each
    // millisecond.
    const int timeout = (gone >= 0 && free < 0) ? 1 : 100;
    if (poll(fds, ended < 0 ? 2 : 1, timeout) > 0 && ended < 0 && (fds[1].revents & POLLIN) != 0) ended = NowMs();
  }
  waitpid(command, nullptr, 0);
  if (since < 0) since = start;
  PrintFigure("window_ms", since, gone);
  std::putchar(' ');
  PrintFigure("input_free_ms", since, free);
  std::putchar(' ');
  PrintFigure("exit_ms", since, ended);
  std::printf(" alive_when_free=%d\n", aliveWhenFree ? 1 : 0);
  XCloseDisplay(display);
  return (gone >= 0 && free >= 0 && ended >= 0) ? 0 : 1;
}
