// Window life: creation with the GL-capable visual, WM_NCCREATE and
// WM_CREATE, showing, destruction (ours or the server's) with WM_DESTROY and
// WM_NCDESTROY exactly once, and the default window procedure.
#include "platform/x11/windows.h"

#include "platform/module_resources/icon_handles.h"
#include "platform/win32/text_buffer.h"
#include "platform/win32/window_router.h"
#include "platform/window_system/long_frame_judge.h"
#include "platform/window_system/timers.h"
#include "platform/window_system/window_table.h"
#include "platform/x11/fullscreen_input.h"
#include "platform/x11/glx_context.h"
#include "platform/x11/native_window.h"
#include "platform/x11/painting.h"
#include "platform/x11/window_icon.h"
#include "platform/x11/window_size.h"
#include "platform/x11/x11_connection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr long kWindowEvents = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                               ButtonReleaseMask | PointerMotionMask | FocusChangeMask;

// X sizes are 1 to 32767 pixels.
int ClampSize(int size) { return std::clamp(size, 1, 32767); }

// Gives the X window its title (WM_NAME and _NET_WM_NAME).
void StoreTitle(Window id, const std::string& title) {
  Display* display = X11Display();
  XStoreName(display, id, title.c_str());
  XChangeProperty(display, id, X11AtomsOf().NetWmName, X11AtomsOf().Utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
}

// Sets the title of one of our windows (the X window's name as well).
void SetOwnWindowTitle(WindowRecord* record, const char* text) {
  record->Title = text ? text : "";
  StoreTitle(record->Native->Id, record->Title);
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

// True when the X server knows the window.
bool ServerKnowsWindow(HWND window) {
  XWindowAttributes attributes;
  X11TrapErrors();
  Status status = XGetWindowAttributes(X11Display(), XWindowOfHandle(window), &attributes);
  return X11ReleaseErrors() == Success && status != 0;
}

// Maps a new window, marks it for painting with an erase and sends
// WM_SHOWWINDOW; a full-screen window is raised and takes the input.
void ShowNewWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  Display* display = X11Display();
  if (record->FullScreen) {
    XMapRaised(display, record->Native->Id);
    XSync(display, False);
    GrabInputForFullScreen(record->Native->Id);
  } else {
    XMapWindow(display, record->Native->Id);
    XSync(display, False);  // shown when CreateWindowExA returns, also to others
  }
  record->NeedsPaint = record->NeedsErase = true;
  record->Proc(window, WM_SHOWWINDOW, TRUE, 0);
}

// Takes a window off the screen at once, before its procedure hears of its
// end: what the procedure then does (storing the settings can take a while)
// happens with nothing of it left to see. An unmapped full-screen window also
// lets go of the keyboard and the pointer.
void HideWindowBeingDestroyed(const WindowRecord& record) {
  X11TrapErrors();  // the server may have destroyed it with a foreign parent
  XUnmapWindow(X11Display(), record.Native->Id);
  X11ReleaseErrors();  // waits until the server has done it
}

// Where a new window goes: the root, or for WS_CHILD the parent, which must
// be a window of ours that is not going away or one the server knows. False
// when the window cannot be made there.
bool FindPlaceForWindow(HWND parent, bool child, Window& parentId, bool& parentIsOurs) {
  parentId = X11Root();
  parentIsOurs = false;
  if (child && parent == nullptr) return false;
  if (parent == nullptr) return true;
  if (IsNonXHandle(parent)) return false;
  WindowRecord* parentRecord = FindWindowRecord(parent);
  if (parentRecord != nullptr && parentRecord->Destroying) return false;
  parentIsOurs = parentRecord != nullptr;
  if (!parentIsOurs && !ServerKnowsWindow(parent)) return false;
  if (child) parentId = XWindowOfHandle(parent);
  return true;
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
  attributes.event_mask = kWindowEvents;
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

// Sends WM_NCCREATE and WM_CREATE to a new window and shows it when it asks
// to be visible; false, with the window destroyed, when either message
// refuses the creation or the window went away meanwhile.
bool RunCreationMessages(HWND window, WNDPROC proc, CREATESTRUCTA& create) {
  if (proc(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0) {
    if (WindowRecord* created = FindWindowRecord(window)) created->SkipDestroyMessage = true;
    DestroyWindowRecord(window, false);
    return false;
  }
  if (FindWindowRecord(window) == nullptr) return false;
  if (proc(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindowRecord(window, false);
    return false;
  }
  if (FindWindowRecord(window) == nullptr) return false;
  if ((static_cast<DWORD>(create.style) & WS_VISIBLE) != 0) {
    ShowNewWindow(window);
    if (FindWindowRecord(window) == nullptr) return false;
  }
  return true;
}

}  // namespace

// Creates one of our windows: the X window (a child of the given parent for
// WS_CHILD, override-redirect for a popup without parent), its record, then
// WM_NCCREATE and WM_CREATE; a -1 from WM_CREATE destroys it again and gives
// null.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  const WindowClassRecord* windowClass = FindWindowClass(className);
  if (X11Display() == nullptr || windowClass == nullptr) return nullptr;
  const bool child = (style & WS_CHILD) != 0;
  Window parentId = None;
  bool parentIsOurs = false;
  if (!FindPlaceForWindow(parent, child, parentId, parentIsOurs)) return nullptr;
  const bool fullScreen = (style & WS_POPUP) != 0 && !child && parent == nullptr;

  const GlWindowVisual visual = ChooseGlWindowVisual();
  width = ClampSize(width);
  height = ClampSize(height);
  Colormap colormap = None;
  const Window id = CreateXWindow(parentId, x, y, width, height, fullScreen, visual, colormap);
  if (id == None) return nullptr;

  HWND window = HandleOfXWindow(id);
  auto record = std::make_unique<WindowRecord>();
  record->Handle = window;
  record->Proc = windowClass->Class.lpfnWndProc;
  record->Class = windowClass;
  record->Style = style;
  record->ExStyle = exStyle;
  record->Parent = parent;
  record->ParentIsOurs = parentIsOurs;
  record->Instance = instance;
  record->Menu = menu;
  record->Title = windowName ? windowName : "";
  record->Width = width;
  record->Height = height;
  record->FullScreen = fullScreen;
  record->Enabled = (style & WS_DISABLED) == 0;
  record->Native.reset(
      new NativeWindow{id, visual.WindowVisual, colormap, NativeSurface{id, visual.WindowVisual, nullptr}});
  record->Dc = DeviceContext{window, &record->Native->Surface, 0, nullptr, {}};
  StoreIdentity(id, windowClass->Name.c_str(), record->Title, !child && !fullScreen);
  if (!child) SetX11WindowIcon(id, IconResourceOf(windowClass->Class.hIcon));
  AddWindowRecord(std::move(record));
  ApplyCursorState(FindWindowRecord(window));
  if (child && !parentIsOurs) FollowParentSize(window, parentId, width, height);

  CREATESTRUCTA create{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                       windowName, className, exStyle};
  return RunCreationMessages(window, windowClass->Class.lpfnWndProc, create) ? window : nullptr;
}

// Destroys one of our windows; FALSE for any other handle.
BOOL DestroyWindow(HWND window) { return DestroyWindowRecord(window, false) ? TRUE : FALSE; }

// Runs the destruction of one of our windows exactly once.
bool DestroyWindowRecord(HWND window, bool serverDestroyedIt) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || record->Destroying) return false;
  record->Destroying = true;
  RemoveWindowTimers(window);
  EndLongFrameWatch(window);
  if (!serverDestroyedIt) HideWindowBeingDestroyed(*record);
  WNDPROC proc = record->Proc;
  if (!record->SkipDestroyMessage) proc(window, WM_DESTROY, 0, 0);
  // Windows of ours that it contains or owns go with it.
  for (;;) {
    HWND dependent = nullptr;
    for (auto& other : WindowRecords()) {
      if (other->Parent == window && other->ParentIsOurs && !other->Destroying) dependent = other->Handle;
    }
    if (dependent == nullptr) break;
    DestroyWindowRecord(dependent, serverDestroyedIt);
  }
  proc(window, WM_NCDESTROY, 0, 0);

  // The record is still there: only this call removes a record it marked.
  Display* display = X11Display();
  ForgetDcForGl(&record->Dc);
  X11TrapErrors();
  if (record->Dc.Native->Gc != nullptr) XFreeGC(display, record->Dc.Native->Gc);
  if (!serverDestroyedIt) XDestroyWindow(display, record->Native->Id);
  if (record->Native->OwnColormap != None) XFreeColormap(display, record->Native->OwnColormap);
  X11ReleaseErrors();
  RemoveWindowRecord(window);
  return true;
}

// The platform's default processing: WM_CLOSE destroys the window, WM_PAINT
// validates it, WM_ERASEBKGND fills with the class brush, the text messages
// read and set the title, SC_CLOSE closes.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return 0;
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return EraseWithClassBrush(window, reinterpret_cast<HDC>(wParam));
    case WM_SETTEXT:
      SetOwnWindowTitle(record, reinterpret_cast<const char*>(lParam));
      return TRUE;
    case WM_GETTEXT: {
      return static_cast<LRESULT>(CopyTextToBuffer(record->Title, reinterpret_cast<char*>(lParam), wParam));
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(record->Title.size());
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}
