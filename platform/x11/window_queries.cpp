// Windows of other programs, read through the server with its errors
// trapped, so a vanished or made-up id is only a failed call.
#include "platform/x11/window_queries.h"

#include "platform/win32/name_compare.h"
#include "platform/win32/text_buffer.h"
#include "platform/win32/window_router.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"

#include <X11/Xutil.h>

namespace {

// Attributes of a window that is not ours; false when there is no such window.
bool ReadForeignAttributes(HWND window, XWindowAttributes* attributes) {
  if (window == nullptr || XWindowOfHandle(window) == None || X11Display() == nullptr) return false;
  X11TrapErrors();
  Status status = XGetWindowAttributes(X11Display(), XWindowOfHandle(window), attributes);
  return X11ReleaseErrors() == Success && status != 0;
}

// True when the window's class and title match (null matches anything).
bool WindowMatches(Display* display, Window id, LPCSTR className, LPCSTR windowName) {
  if (className != nullptr) {
    XClassHint hint{nullptr, nullptr};
    if (XGetClassHint(display, id, &hint) == 0) return false;
    bool same = SameNameIgnoringCase(hint.res_class, className);
    XFree(hint.res_name);
    XFree(hint.res_class);
    if (!same) return false;
  }
  if (windowName != nullptr) {
    char* name = nullptr;
    if (XFetchName(display, id, &name) == 0 || name == nullptr) return false;
    bool same = SameNameIgnoringCase(name, windowName);
    XFree(name);
    if (!same) return false;
  }
  return true;
}

// The children of a window, bottom first; null when it has none or is gone.
Window* ChildrenOf(Display* display, Window id, unsigned* count) {
  Window root = None, parent = None;
  Window* children = nullptr;
  *count = 0;
  if (XQueryTree(display, id, &root, &parent, &children, count) == 0) return nullptr;
  return children;
}

}  // namespace

bool ForeignClientRect(HWND window, RECT* rect) {
  XWindowAttributes attributes;
  if (!ReadForeignAttributes(window, &attributes)) return false;
  *rect = RECT{0, 0, attributes.width, attributes.height};
  return true;
}

bool TranslateToScreen(HWND window, POINT* point) {
  if (window == nullptr || XWindowOfHandle(window) == None || X11Display() == nullptr) return false;
  int x = 0, y = 0;
  Window child = None;
  X11TrapErrors();
  const Bool found =
      XTranslateCoordinates(X11Display(), XWindowOfHandle(window), X11Root(), point->x, point->y, &x, &y, &child);
  if (X11ReleaseErrors() != Success || !found) return false;
  *point = POINT{x, y};
  return true;
}

bool ForeignExists(HWND window) {
  XWindowAttributes attributes;
  return ReadForeignAttributes(window, &attributes);
}

HWND ForeignParent(HWND window) {
  if (window == nullptr || XWindowOfHandle(window) == None || X11Display() == nullptr) return nullptr;
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  X11TrapErrors();
  Status status = XQueryTree(X11Display(), XWindowOfHandle(window), &root, &parent, &children, &count);
  bool failed = X11ReleaseErrors() != Success || status == 0;
  if (children != nullptr) XFree(children);
  if (failed || parent == root) return nullptr;
  return HandleOfXWindow(parent);
}

int ForeignTitle(HWND window, LPSTR buffer, int maxCount) {
  if (window == nullptr || XWindowOfHandle(window) == None || X11Display() == nullptr) return 0;
  char* name = nullptr;
  X11TrapErrors();
  Status status = XFetchName(X11Display(), XWindowOfHandle(window), &name);
  bool failed = X11ReleaseErrors() != Success || status == 0 || name == nullptr;
  const int length = failed ? 0 : static_cast<int>(CopyTextToBuffer(name, buffer, static_cast<std::size_t>(maxCount)));
  if (name != nullptr) XFree(name);
  return length;
}

// Under a reparenting window manager the client sits one level below the
// frame, so that level is searched too.
HWND FindTopLevelWindow(LPCSTR className, LPCSTR windowName) {
  Display* display = X11Display();
  if (display == nullptr) return nullptr;
  HWND found = nullptr;
  X11TrapErrors();
  unsigned count = 0;
  Window* topLevel = ChildrenOf(display, X11Root(), &count);
  // Topmost first, as the platform searches.
  for (unsigned i = count; i-- > 0 && found == nullptr;) {
    if (WindowMatches(display, topLevel[i], className, windowName)) {
      found = HandleOfXWindow(topLevel[i]);
      break;
    }
    unsigned innerCount = 0;
    Window* inner = ChildrenOf(display, topLevel[i], &innerCount);
    for (unsigned j = innerCount; j-- > 0;) {
      if (WindowMatches(display, inner[j], className, windowName)) {
        found = HandleOfXWindow(inner[j]);
        break;
      }
    }
    if (inner != nullptr) XFree(inner);
  }
  if (topLevel != nullptr) XFree(topLevel);
  X11ReleaseErrors();
  return found;
}
