// The display connection: opened lazily, its atoms, the error trap, and the
// end of the program when the connection is lost.
#include "platform/x11/x11_connection.h"

#include <X11/Xatom.h>

#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

struct ConnectionState {
  Display* Connection = nullptr;
  bool Tried = false;
  X11Atoms Atoms{};
  int TrapDepth = 0;
  int TrappedError = Success;
  XErrorHandler HandlerBeforeTrap = nullptr;
  int UntrappedErrors = 0;
  bool Exiting = false;
};

ConnectionState g_Connection;

// Records the first error of a trapped call. The handlers are Xlib's for
// every connection; only the main one's errors are ours to count (the watch
// over long frames has a connection of its own, on a thread of its own).
int TrappingErrorHandler(Display* display, XErrorEvent* error) {
  if (display != g_Connection.Connection) return 0;
  if (g_Connection.TrappedError == Success) g_Connection.TrappedError = error->error_code;
  return 0;
}

// Errors outside a trap are counted and dropped.
// NOTE: they come from requests on our own windows after the server has
// destroyed them along with a foreign parent, before the DestroyNotify has
// been read; Xlib's default handler would end the program for them.
int QuietErrorHandler(Display* display, XErrorEvent*) {
  if (display != g_Connection.Connection) return 0;
  g_Connection.UntrappedErrors += 1;
  return 0;
}

// A lost display ends every mode with -1, the code of a mode that failed:
// never with one that a caller takes for a result (1 is the dialog's OK).
constexpr int ConnectionLostExitCode = 255;

// The server has gone: end through exit so that static objects are destroyed
// (the settings are stored). A second loss while exiting ends at once.
// Another connection's loss (the watch's) is left to its own exit handler.
int ConnectionLostHandler(Display* display) {
  if (display != g_Connection.Connection) return 0;
  if (g_Connection.Exiting) _exit(ConnectionLostExitCode);
  g_Connection.Exiting = true;
  std::exit(ConnectionLostExitCode);
}

}  // namespace

Display* X11Display() {
  if (g_Connection.Tried) return g_Connection.Connection;
  g_Connection.Tried = true;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = XDisplayName(nullptr);
    std::fprintf(stderr, "%s: cannot open display \"%s\"\n", program_invocation_short_name, name ? name : "");
    return nullptr;
  }
  g_Connection.Connection = display;  // the handlers tell it from other connections
  XSetErrorHandler(QuietErrorHandler);
  XSetIOErrorHandler(ConnectionLostHandler);
  // NOTE: a request written after the server has gone would otherwise end
  // the program by SIGPIPE, without the settings stored; ignored, the write
  // fails and Xlib calls the handler above.
  std::signal(SIGPIPE, SIG_IGN);
  X11Atoms& atoms = g_Connection.Atoms;
  atoms.NetWmName = XInternAtom(display, "_NET_WM_NAME", False);
  atoms.NetWmPid = XInternAtom(display, "_NET_WM_PID", False);
  atoms.Utf8String = XInternAtom(display, "UTF8_STRING", False);
  atoms.WmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
  atoms.WmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  return display;
}

// The default screen of the display.
bool HasDisplay() { return X11Display() != nullptr; }

int X11Screen() {
  Display* display = X11Display();
  return display ? DefaultScreen(display) : 0;
}

// The root window of the default screen.
Window X11Root() {
  Display* display = X11Display();
  return display ? RootWindow(display, DefaultScreen(display)) : None;
}

const X11Atoms& X11AtomsOf() { return g_Connection.Atoms; }

// Starts recording X errors; traps nest, the outermost one counts.
void X11TrapErrors() {
  if (g_Connection.TrapDepth++ > 0) return;
  Display* display = X11Display();
  if (display != nullptr) XSync(display, False);  // earlier errors are not ours
  g_Connection.TrappedError = Success;
  g_Connection.HandlerBeforeTrap = XSetErrorHandler(TrappingErrorHandler);
}

int X11ReleaseErrors() {
  if (g_Connection.TrapDepth == 0) return Success;
  if (--g_Connection.TrapDepth > 0) return g_Connection.TrappedError;
  Display* display = X11Display();
  if (display != nullptr) XSync(display, False);
  XSetErrorHandler(g_Connection.HandlerBeforeTrap);
  return g_Connection.TrappedError;
}

int X11UntrappedErrorCount() { return g_Connection.UntrappedErrors; }
