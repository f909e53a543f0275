// zorvane-hack --window: the top-level window, the saver's preview in it as
// a child, and the signals passed on to it (own_window.h).
#include "hack/own_window.h"

#include "hack/start_preview.h"
#include "platform/module_resources/icon_pixels.h"
#include "resources/resource_ids.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned OwnWindowWidth = 640;
constexpr unsigned OwnWindowHeight = 480;
// How long the window manager has to map the window before the saver starts
// in it anyway.
constexpr int MapWaitMs = 2000;

constexpr int PassedOnSignals[] = {SIGTERM, SIGINT, SIGHUP};

// What the signal handler and Xlib's lost-display handler reach, which take
// no argument of ours: the hack runs one child in one window.
struct OwnWindowRun {
  int SignalPipe = -1;  // the write end of the self-pipe the signal handler writes into
  pid_t Child = 0;      // the saver's preview
};
OwnWindowRun g_Run;

void OnSignal(int signalNumber) {
  const int savedErrno = errno;
  const char byte = static_cast<char>(signalNumber);
  // A full pipe holds enough to wake the loop; a lost byte loses nothing.
  [[maybe_unused]] const ssize_t written = write(g_Run.SignalPipe, &byte, 1);
  errno = savedErrno;
}

// Ends the hack as its child ended: with its exit code, or by its signal.
[[noreturn]] void ExitAsChild(int status) {
  if (WIFSIGNALED(status)) {
    const int signalNumber = WTERMSIG(status);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
    _exit(128 + signalNumber);
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

// The X server went away: the child has lost it too and ends; the hack ends
// with its code.
int OnLostDisplay(Display*) {
  int status = 0;
  while (waitpid(g_Run.Child, &status, 0) < 0 && errno == EINTR) {
  }
  ExitAsChild(status);
}

bool InstallSignalPipe(int* readEnd) {
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  *readEnd = ends[0];
  g_Run.SignalPipe = ends[1];
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signalNumber : PassedOnSignals) sigaction(signalNumber, &action, nullptr);
  sigaction(SIGCHLD, &action, nullptr);
  return true;
}

// The window, named, with the program's icon and its protocols, not yet
// mapped.
Window MakeOwnWindow(Display* display, Atom deleteWindow) {
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, OwnWindowWidth, OwnWindowHeight,
                                            0, BlackPixel(display, screen), BlackPixel(display, screen));
  XSelectInput(display, window, StructureNotifyMask);
  char name[] = "Zorvane";
  char instance[] = "zorvane-hack";
  char className[] = "Zorvane";
  XClassHint classHint{instance, className};
  XTextProperty title{};
  char* titles[] = {name};
  XStringListToTextProperty(titles, 1, &title);
  XSetWMProperties(display, window, &title, &title, nullptr, 0, nullptr, nullptr, &classHint);
  XFree(title.value);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(name), static_cast<int>(std::strlen(name)));
  const unsigned long pid = static_cast<unsigned long>(getpid());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  const std::vector<unsigned long> icon = LoadWindowIconProperty(MAKEINTRESOURCEA(IDI_PROGRAM_ICON));
  if (!icon.empty()) {
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
  }
  Atom protocols[] = {deleteWindow};
  XSetWMProtocols(display, window, protocols, 1);
  return window;
}

// Maps the window and waits (a while at most) until it is on the screen, so
// the saver starts at the size the window manager gave it.
void MapAndWait(Display* display, Window window) {
  XMapWindow(display, window);
  XFlush(display);
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  for (int waited = 0; waited < MapWaitMs;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.window == window) return;
    }
    constexpr int StepMs = 50;
    poll(&connection, 1, StepMs);
    waited += StepMs;
  }
}

// Starts the saver in the window; 0 when no child can be made.
pid_t StartSaver(const std::string& saver, const std::vector<std::string>& words, Window window) {
  const pid_t child = fork();
  if (child == 0) {
    // Until the exec a signal would run the hack's handler, whose byte goes to
    // the parent's pipe; at its default it ends the child, as it would end the
    // saver before the saver sets up its own.
    for (const int signalNumber : PassedOnSignals) signal(signalNumber, SIG_DFL);
    signal(SIGCHLD, SIG_DFL);
    ExecPreview(saver, window, words);
    _exit(1);
  }
  return child > 0 ? child : 0;
}

}  // namespace

int RunSaverInOwnWindow(const std::string& saver, const std::vector<std::string>& words) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "zorvane-hack: cannot open the X display \"%s\"\n", XDisplayName(nullptr));
    return 1;
  }
  // Not for the saver: a copy of the connection held open in it would keep
  // this client, and its window, on the server after the hack has ended.
  fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
  int signals = -1;
  if (!InstallSignalPipe(&signals)) {
    std::fprintf(stderr, "zorvane-hack: cannot watch for signals: %s\n", std::strerror(errno));
    return 1;
  }
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Window window = MakeOwnWindow(display, deleteWindow);
  MapAndWait(display, window);
  XSync(display, False);

  g_Run.Child = StartSaver(saver, words, window);
  if (g_Run.Child == 0) {
    std::fprintf(stderr, "zorvane-hack: cannot start the saver: %s\n", std::strerror(errno));
    return 1;
  }
  XSetIOErrorHandler(OnLostDisplay);

  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      // The window manager's close: the window goes, and the preview in it
      // ends as it does when its parent goes.
      if (event.type == ClientMessage && window != None && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
        XDestroyWindow(display, window);
        XFlush(display);
        window = None;
      }
    }
    int status = 0;
    const pid_t ended = waitpid(g_Run.Child, &status, WNOHANG);
    if (ended == g_Run.Child) {
      if (window != None) XDestroyWindow(display, window);
      XCloseDisplay(display);
      ExitAsChild(status);
    }
    pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {signals, POLLIN, 0}};
    poll(watched, 2, -1);
    char received[32];
    ssize_t count = 0;
    while ((count = read(signals, received, sizeof received)) > 0) {
      for (ssize_t i = 0; i < count; ++i) {
        if (received[i] != SIGCHLD) kill(g_Run.Child, received[i]);
      }
    }
  }
}
