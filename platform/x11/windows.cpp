// The X side of window life: the X window with the GL-capable visual and
// the properties by which other programs find it, showing, hiding and
// destroying it, and its title.
#include "platform/x11/windows.h"

#include "platform/module_resources/icon_handles.h"
#include "platform/window_system/window_table.h"
#include "platform/x11/glx_context.h"
#include "platform/x11/native_window.h"
#include "platform/x11/window_icon.h"
#include "platform/x11/window_size.h"
#include "platform/x11/x11_connection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace {

constexpr long WindowEvents = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                              ButtonReleaseMask | PointerMotionMask | FocusChangeMask;

// Gives the X window its title (WM_NAME and _NET_WM_NAME).
void StoreTitle(Window id, const std::string& title) {
  Display* display = X11Display();
  XStoreName(display, id, title.c_str());
  XChangeProperty(display, id, X11AtomsOf().NetWmName, X11AtomsOf().Utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
}

// The properties by which other programs find and identify the window.
void StoreIdentity(Window id, const char* className, const std::string& title, bool managed) {
  Display* display = X11Display();
  StoreTitle(id, title);
  XClassHint hint;
  hint.res_name = const_cast<char*>(className);
  hint.res_class = const_cast<char*>(className);
  XSetClassHint(display, id, &hint);
  long pid = static_cast<long>(getpid());
  XChangeProperty(display, id, X11AtomsOf().NetWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  if (managed) {
    Atom deleteWindow = X11AtomsOf().WmDeleteWindow;
    XSetWMProtocols(display, id, &deleteWindow, 1);
  }
}

// The X window of a new window, with the GL-capable visual, a colormap of
// its own (returned in `colormap`) and override-redirect for full screen;
// None, with nothing left behind, when the server refuses it (the parent
// vanished before the window could be made).
Window CreateXWindow(Window parentId, int x, int y, int width, int height, bool fullScreen,
                     const GlWindowVisual& visual, Colormap& colormap) {
  Display* display = X11Display();
  XSetWindowAttributes attributes{};
  unsigned long mask = CWBackPixmap | CWBorderPixel | CWEventMask | CWColormap;
  attributes.background_pixmap = None;  // the erase paints the background
  attributes.border_pixel = 0;
  attributes.event_mask = WindowEvents;
  attributes.colormap = XCreateColormap(display, X11Root(), visual.WindowVisual, AllocNone);
  if (fullScreen) {
    attributes.override_redirect = True;
    mask |= CWOverrideRedirect;
  }
  X11TrapErrors();
  Window id = XCreateWindow(display, parentId, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                            visual.Depth, InputOutput, visual.WindowVisual, mask, &attributes);
  if (X11ReleaseErrors() != Success || id == None) {
    X11TrapErrors();
    if (id != None) XDestroyWindow(display, id);
    XFreeColormap(display, attributes.colormap);
    X11ReleaseErrors();
    return None;
  }
  colormap = attributes.colormap;
  return id;
}

}  // namespace

// The X window of a new window (a child of the parent, or of the root),
// named, identified and, when top-level, given its class's icon.
NativeWindow* CreateNativeWindow(const WindowRecord& record, HWND parent, int x, int y) {
  const bool child = (record.Style & WS_CHILD) != 0;
  const Window parentId = parent == nullptr ? X11Root() : XWindowOfHandle(parent);
  const GlWindowVisual visual = ChooseGlWindowVisual();
  Colormap colormap = None;
  const Window id = CreateXWindow(parentId, x, y, record.Width, record.Height, record.FullScreen, visual, colormap);
  if (id == None) return nullptr;
  RememberXWindow(id, record.Handle);
  auto* native = new NativeWindow{id, visual.WindowVisual, colormap, NativeSurface{id, visual.WindowVisual, nullptr}};
  StoreIdentity(id, record.Class->Name.c_str(), record.Title, !child && !record.FullScreen);
  if (!child) SetX11WindowIcon(id, IconResourceOf(record.Class->Class.hIcon));
  return native;
}

NativeSurface* WindowSurface(NativeWindow& native) { return &native.Surface; }

// A child of another program's window follows the X parent's size.
void FollowForeignParentSize(HWND child, HWND parent, int width, int height) {
  FollowParentSize(child, XWindowOfHandle(parent), width, height);
}

// Maps the window (raised: on top) and waits until the server has done it:
// it is shown when CreateWindowExA returns, also to others.
void ShowNativeWindow(NativeWindow& native, bool raised) {
  Display* display = X11Display();
  if (raised) {
    XMapRaised(display, native.Id);
  } else {
    XMapWindow(display, native.Id);
  }
  XSync(display, False);
}

// Unmaps the window at once; an unmapped full-screen window also lets go of
// the keyboard and the pointer.
void HideNativeWindow(NativeWindow& native) {
  X11TrapErrors();  // the server may have destroyed it with a foreign parent
  XUnmapWindow(X11Display(), native.Id);
  X11ReleaseErrors();  // waits until the server has done it
}

// Frees the GC, the X window (unless the server destroyed it already) and
// the colormap.
void DestroyNativeWindow(WindowRecord& record, bool alreadyGone) {
  Display* display = X11Display();
  X11TrapErrors();
  if (record.Dc.Native->Gc != nullptr) XFreeGC(display, record.Dc.Native->Gc);
  if (!alreadyGone) XDestroyWindow(display, record.Native->Id);
  if (record.Native->OwnColormap != None) XFreeColormap(display, record.Native->OwnColormap);
  X11ReleaseErrors();
  ForgetXWindow(record.Handle);
}

void SetNativeTitle(NativeWindow& native, const std::string& title) { StoreTitle(native.Id, title); }
