// The full-screen window's hold on the input: keyboard and pointer grabs,
// the foreground window and focus, and the cursor (hidden by an invisible
// cursor defined on our windows, read in root coordinates).
#include "platform/x11/fullscreen_input.h"

#include "platform/win32/window_router.h"
#include "platform/window_system/window_table.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"

#include <unistd.h>

namespace {

constexpr int kGrabAttempts = 50;
constexpr useconds_t kGrabRetryMicroseconds = 20000;

struct CursorState {
  Cursor Invisible = None;
  bool Hidden = false;
};

CursorState g_Cursor;

// The stand-in for the platform's arrow: the cursor SetCursor reports while
// the cursor is shown.
int g_ArrowCursor;
HCURSOR ArrowCursor() { return reinterpret_cast<HCURSOR>(&g_ArrowCursor); }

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
void GrabInputForFullScreen(Window window) {
  Display* display = X11Display();
  for (int attempt = 0; attempt < kGrabAttempts; ++attempt) {
    int result = XGrabKeyboard(display, window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result != AlreadyGrabbed && result != GrabFrozen) break;
    usleep(kGrabRetryMicroseconds);
  }
  for (int attempt = 0; attempt < kGrabAttempts; ++attempt) {
    int result = XGrabPointer(display, window, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                              GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (result != AlreadyGrabbed && result != GrabFrozen) break;
    usleep(kGrabRetryMicroseconds);
  }
}

// Gives a window the invisible cursor while the cursor is hidden.
void ApplyCursorState(WindowRecord* record) {
  if (record == nullptr || record->CursorHidden == g_Cursor.Hidden) return;
  if (g_Cursor.Hidden) {
    XDefineCursor(X11Display(), record->Native->Id, InvisibleCursor());
  } else {
    XUndefineCursor(X11Display(), record->Native->Id);
  }
  record->CursorHidden = g_Cursor.Hidden;
}

// Hides the cursor over our windows (null) or shows it again (any cursor);
// returns the cursor set before. A repeated call sends nothing to the server.
HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_Cursor.Hidden ? nullptr : ArrowCursor();
  if (X11Display() == nullptr) return previous;
  g_Cursor.Hidden = cursor == nullptr;
  for (auto& record : WindowRecords()) {
    if (!record->Destroying) ApplyCursorState(record.get());
  }
  return previous;
}

// The pointer position in root (screen) coordinates.
BOOL GetCursorPos(LPPOINT point) {
  Display* display = X11Display();
  if (display == nullptr || point == nullptr) return FALSE;
  Window root = None, child = None;
  int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
  unsigned mask = 0;
  if (!XQueryPointer(display, X11Root(), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask)) return FALSE;
  *point = POINT{rootX, rootY};
  return TRUE;
}

// Raises a window (ours or another program's) and gives it the input focus.
BOOL SetForegroundWindow(HWND window) {
  Display* display = X11Display();
  if (display == nullptr || window == nullptr || IsNonXHandle(window)) return FALSE;
  Window id = XWindowOfHandle(window);
  X11TrapErrors();
  XRaiseWindow(display, id);
  XSetInputFocus(display, id, RevertToParent, CurrentTime);
  return X11ReleaseErrors() == Success ? TRUE : FALSE;
}

// The window with the input focus; null when the focus is on no window.
HWND GetForegroundWindow() {
  Display* display = X11Display();
  if (display == nullptr) return nullptr;
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus == None || focus == PointerRoot || focus == X11Root()) return nullptr;
  return HandleOfXWindow(focus);
}
