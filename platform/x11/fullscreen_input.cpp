// The X side of the input: the full-screen window's keyboard and pointer
// grabs, the invisible cursor defined on our windows while the cursor is
// hidden, the pointer read in root coordinates, and the input focus.
#include "platform/x11/fullscreen_input.h"

#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"

#include <unistd.h>

namespace {

constexpr int GrabAttempts = 50;
constexpr useconds_t GrabRetryMicroseconds = 20000;

struct CursorState {
  Cursor Invisible = None;
};

CursorState g_Cursor;

// A cursor with no visible pixel, made once.
Cursor InvisibleCursor() {
  if (g_Cursor.Invisible != None) return g_Cursor.Invisible;
  Display* display = X11Display();
  static char empty[1] = {0};
  Pixmap bitmap = XCreateBitmapFromData(display, X11Root(), empty, 1, 1);
  XColor black{};
  g_Cursor.Invisible = XCreatePixmapCursor(display, bitmap, bitmap, &black, &black, 0, 0);
  XFreePixmap(display, bitmap);
  return g_Cursor.Invisible;
}

}  // namespace

// Grabs the keyboard and pointer, retrying while another client holds them.
void GrabInput(NativeWindow& native) {
  Display* display = X11Display();
  const Window window = native.Id;
  for (int attempt = 0; attempt < GrabAttempts; ++attempt) {
    int result = XGrabKeyboard(display, window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result != AlreadyGrabbed && result != GrabFrozen) break;
    usleep(GrabRetryMicroseconds);
  }
  for (int attempt = 0; attempt < GrabAttempts; ++attempt) {
    int result = XGrabPointer(display, window, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                              GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (result != AlreadyGrabbed && result != GrabFrozen) break;
    usleep(GrabRetryMicroseconds);
  }
}

// The invisible cursor on the window, or the parent's cursor again.
void SetCursorHidden(NativeWindow& native, bool hidden) {
  if (hidden) {
    XDefineCursor(X11Display(), native.Id, InvisibleCursor());
  } else {
    XUndefineCursor(X11Display(), native.Id);
  }
}

// The pointer position in root (screen) coordinates.
bool CursorPosition(POINT& point) {
  Window root = None, child = None;
  int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
  unsigned mask = 0;
  if (!XQueryPointer(X11Display(), X11Root(), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask)) return false;
  point = POINT{rootX, rootY};
  return true;
}

// Raises the X window and gives it the input focus.
bool RaiseAndFocus(HWND window) {
  Display* display = X11Display();
  const Window id = XWindowOfHandle(window);
  if (id == None) return false;  // a dialog control's, or no window's
  X11TrapErrors();
  XRaiseWindow(display, id);
  XSetInputFocus(display, id, RevertToParent, CurrentTime);
  return X11ReleaseErrors() == Success;
}

// The window with the input focus; null when the focus is on no window.
HWND FocusedWindow() {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(X11Display(), &focus, &revert);
  if (focus == None || focus == PointerRoot || focus == X11Root()) return nullptr;
  return HandleOfXWindow(focus);
}
