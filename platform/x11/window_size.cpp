// Window sizes. The server's ConfigureNotify is the one source of a window's
// size: a request to resize only asks, and the record and WM_SIZE follow
// when the server reports it, in the order it did the requests. A child of
// another program's window follows that window: its parent is watched for
// size changes (StructureNotify, beside whatever else this connection
// selects there), and each new size becomes a resize of the child.
#include "platform/x11/window_size.h"

#include "platform/window_system/window_table.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"

#include <vector>

namespace {

// A child that follows its foreign parent, with the size last asked of it.
struct FollowingChild {
  HWND Child;
  Window Parent;
  int Width;
  int Height;
};

struct SizeFollowing {
  std::vector<FollowingChild> Children;
};

SizeFollowing g_Following;

// Drops the children that are gone (their ids may come back for others).
void ForgetGoneChildren() {
  std::erase_if(g_Following.Children, [](const FollowingChild& entry) {
    const WindowRecord* record = FindWindowRecord(entry.Child);
    return record == nullptr || record->Destroying;
  });
}

// Asks the server to give the parent's new size (one the server reported,
// so one X accepts) to each child that follows it, then waits for the
// server: the children's own ConfigureNotify events are then in the queue,
// and the same pass over the events records the new sizes and sends
// WM_SIZE before the next paint.
void ResizeFollowers(Window parent, int width, int height) {
  ForgetGoneChildren();
  Display* display = X11Display();
  bool asked = false;
  for (FollowingChild& entry : g_Following.Children) {
    if (entry.Parent != parent || (entry.Width == width && entry.Height == height)) continue;
    entry.Width = width;
    entry.Height = height;
    XResizeWindow(display, XWindowOfHandle(entry.Child), static_cast<unsigned>(width), static_cast<unsigned>(height));
    asked = true;
  }
  if (asked) XSync(display, False);
}

// Records a size the server reported for one of our windows; a change is
// sent to the window as WM_SIZE.
void NoteReportedSize(WindowRecord* record, int width, int height) {
  if (record->Width == width && record->Height == height) return;
  record->Width = width;
  record->Height = height;
  if (record->Destroying) return;
  record->Proc(record->Handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

}  // namespace

void FollowParentSize(HWND child, Window parent, int width, int height) {
  ForgetGoneChildren();
  Display* display = X11Display();
  XWindowAttributes attributes;
  X11TrapErrors();
  if (XGetWindowAttributes(display, parent, &attributes) != 0) {
    XSelectInput(display, parent, attributes.your_event_mask | StructureNotifyMask);
  }
  X11ReleaseErrors();
  g_Following.Children.push_back(FollowingChild{child, parent, width, height});
}

// Only events about the window itself count, not those a watch on its
// parent's substructure reports a second time.
void HandleConfigureNotify(const XConfigureEvent& event) {
  if (event.event != event.window) return;
  if (WindowRecord* record = FindWindowRecord(KnownHandleOfXWindow(event.window))) {
    NoteReportedSize(record, event.width, event.height);
    return;
  }
  ResizeFollowers(event.window, event.width, event.height);
}
