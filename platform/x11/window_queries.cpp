// Reading and changing windows by handle. Our windows answer from their
// records; dialog handles go to the dialogs; any other id is a window of
// another program, read through the server with its errors trapped, so a
// vanished or made-up id is only a failed call.
#include "platform/win32/name_compare.h"
#include "platform/win32/text_buffer.h"
#include "platform/win32/window_router.h"
#include "platform/window_system/window_table.h"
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

// The client rectangle (left and top 0) of our window or of another program's.
BOOL GetClientRect(HWND window, LPRECT rect) {
  if (rect == nullptr) return FALSE;
  if (WindowRecord* record = FindWindowRecord(window)) {
    *rect = RECT{0, 0, record->Width, record->Height};
    return TRUE;
  }
  XWindowAttributes attributes;
  if (!ReadForeignAttributes(window, &attributes)) return FALSE;
  *rect = RECT{0, 0, attributes.width, attributes.height};
  return TRUE;
}

// Moves a point from a window's client coordinates to the screen's: ours or
// another program's, through the server; FALSE when there is no such window.
BOOL ClientToScreen(HWND window, LPPOINT point) {
  if (point == nullptr || window == nullptr || XWindowOfHandle(window) == None || X11Display() == nullptr) return FALSE;
  int x = 0, y = 0;
  Window child = None;
  X11TrapErrors();
  const Bool found =
      XTranslateCoordinates(X11Display(), XWindowOfHandle(window), X11Root(), point->x, point->y, &x, &y, &child);
  if (X11ReleaseErrors() != Success || !found) return FALSE;
  *point = POINT{x, y};
  return TRUE;
}

// The parent (or owner) of a window; null for a top-level window.
HWND GetParent(HWND window) {
  if (const DialogWindowOps* dialogs = DialogOwnerOf(window)) return dialogs->Parent(window);
  if (WindowRecord* record = FindWindowRecord(window)) return record->Parent;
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

// Whether a handle names a window: ours, a dialog's, or one the server knows.
BOOL IsWindow(HWND window) {
  if (window == nullptr) return FALSE;
  if (DialogOwnerOf(window) != nullptr || FindWindowRecord(window) != nullptr) return TRUE;
  XWindowAttributes attributes;
  return ReadForeignAttributes(window, &attributes) ? TRUE : FALSE;
}

// A top-level window of any program by class (WM_CLASS) and title (WM_NAME),
// case ignored. Under a reparenting window manager the client sits one level
// below the frame, so that level is searched too.
HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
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

// GWL_HINSTANCE: the instance the window was created with; 0 otherwise.
LONG GetWindowLongA(HWND window, int index) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || index != GWL_HINSTANCE) return 0;
  return static_cast<LONG>(reinterpret_cast<std::uintptr_t>(record->Instance));
}

// GWLP_HINSTANCE: the instance the window was created with, at full width;
// 0 otherwise.
LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || index != GWLP_HINSTANCE) return 0;
  return reinterpret_cast<LONG_PTR>(record->Instance);
}

// Sets a title through WM_SETTEXT (which the window may refuse).
BOOL SetWindowTextA(HWND window, LPCSTR text) {
  if (const DialogWindowOps* dialogs = DialogOwnerOf(window)) return dialogs->SetText(window, text);
  if (FindWindowRecord(window) == nullptr) return FALSE;
  return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

// Copies a title into the buffer: ours through WM_GETTEXT, another
// program's from WM_NAME. Returns its length.
int GetWindowTextA(HWND window, LPSTR buffer, int maxCount) {
  if (const DialogWindowOps* dialogs = DialogOwnerOf(window)) return dialogs->GetText(window, buffer, maxCount);
  if (buffer == nullptr || maxCount <= 0) return 0;
  buffer[0] = 0;
  if (FindWindowRecord(window) != nullptr) {
    return static_cast<int>(
        SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
  }
  if (window == nullptr || XWindowOfHandle(window) == None || X11Display() == nullptr) return 0;
  char* name = nullptr;
  X11TrapErrors();
  Status status = XFetchName(X11Display(), XWindowOfHandle(window), &name);
  bool failed = X11ReleaseErrors() != Success || status == 0 || name == nullptr;
  const int length = failed ? 0 : static_cast<int>(CopyTextToBuffer(name, buffer, static_cast<std::size_t>(maxCount)));
  if (name != nullptr) XFree(name);
  return length;
}

// Enables or disables input to a window; returns whether it was disabled.
BOOL EnableWindow(HWND window, BOOL enable) {
  if (const DialogWindowOps* dialogs = DialogOwnerOf(window)) return dialogs->Enable(window, enable);
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  bool wasDisabled = !record->Enabled;
  record->Enabled = enable != FALSE;
  if (wasDisabled == (enable != FALSE)) record->Proc(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

// Whether a window takes input; windows of other programs count as enabled.
BOOL IsWindowEnabled(HWND window) {
  if (const DialogWindowOps* dialogs = DialogOwnerOf(window)) return dialogs->IsEnabled(window);
  if (WindowRecord* record = FindWindowRecord(window)) return record->Enabled ? TRUE : FALSE;
  return IsWindow(window);
}

// A dialog's control by id; for our windows, a child created with that id.
HWND GetDlgItem(HWND dialog, int id) {
  if (const DialogWindowOps* dialogs = DialogOwnerOf(dialog)) return dialogs->GetItem(dialog, id);
  for (auto& record : WindowRecords()) {
    if (record->Parent == dialog && (record->Style & WS_CHILD) &&
        reinterpret_cast<std::uintptr_t>(record->Menu) == static_cast<std::uintptr_t>(id)) {
      return record->Handle;
    }
  }
  return nullptr;
}
