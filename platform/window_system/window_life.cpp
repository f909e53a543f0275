// Window life: creation, WM_NCCREATE and WM_CREATE, showing, destruction
// (ours or the display's) with WM_DESTROY and WM_NCDESTROY exactly once, and
// the default window procedure. What the display does of it goes through
// the back end's table.
#include "platform/window_system/window_life.h"

#include "platform/win32/text_buffer.h"
#include "platform/window_system/back_end.h"
#include "platform/window_system/cursor_and_focus.h"
#include "platform/window_system/gl_contexts.h"
#include "platform/window_system/long_frame_judge.h"
#include "platform/window_system/painting.h"
#include "platform/window_system/timers.h"
#include "platform/window_system/window_handles.h"
#include "platform/window_system/window_table.h"

#include <algorithm>

namespace {

// Window sizes are 1 to 32767 pixels, the range the display takes.
int ClampSize(int size) { return std::clamp(size, 1, 32767); }

// Sets the title of one of our windows (the native window's as well).
void SetOwnWindowTitle(WindowRecord* record, const char* text) {
  record->Title = text ? text : "";
  ActiveBackEnd().SetNativeTitle(*record->Native, record->Title);
}

// Shows a new window, marks it for painting with an erase and sends
// WM_SHOWWINDOW; a full-screen window is raised and takes the input.
void ShowNewWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  const BackEnd& backEnd = ActiveBackEnd();
  backEnd.ShowNativeWindow(*record->Native, record->FullScreen);
  if (record->FullScreen) backEnd.GrabInput(*record->Native);
  record->NeedsPaint = record->NeedsErase = true;
  record->Proc(window, WM_SHOWWINDOW, TRUE, 0);
}

// Where a new window goes: the screen (null), or for WS_CHILD the parent,
// which must be a window of ours that is not going away or one the display
// knows. False when the window cannot be made there.
bool FindPlaceForWindow(HWND parent, bool child, HWND& place, bool& parentIsOurs) {
  place = nullptr;
  parentIsOurs = false;
  if (child && parent == nullptr) return false;
  if (parent == nullptr) return true;
  WindowRecord* parentRecord = FindWindowRecord(parent);
  if (parentRecord != nullptr && parentRecord->Destroying) return false;
  parentIsOurs = parentRecord != nullptr;
  if (!parentIsOurs && !ActiveBackEnd().ForeignExists(parent)) return false;
  if (child) place = parent;
  return true;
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

// Creates one of our windows: the native window (a child of the given
// parent for WS_CHILD, full screen for a popup without parent), its record,
// then WM_NCCREATE and WM_CREATE; a -1 from WM_CREATE destroys it again and
// gives null.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  const BackEnd& backEnd = ActiveBackEnd();
  const bool hasDisplay = backEnd.HasDisplay();
  const WindowClassRecord* windowClass = FindWindowClass(className);
  if (!hasDisplay || windowClass == nullptr) return nullptr;
  const bool child = (style & WS_CHILD) != 0;
  HWND place = nullptr;
  bool parentIsOurs = false;
  if (!FindPlaceForWindow(parent, child, place, parentIsOurs)) return nullptr;

  auto record = std::make_unique<WindowRecord>();
  record->Proc = windowClass->Class.lpfnWndProc;
  record->Class = windowClass;
  record->Style = style;
  record->ExStyle = exStyle;
  record->Parent = parent;
  record->ParentIsOurs = parentIsOurs;
  record->Instance = instance;
  record->Menu = menu;
  record->Title = windowName ? windowName : "";
  record->Width = width = ClampSize(width);
  record->Height = height = ClampSize(height);
  record->FullScreen = (style & WS_POPUP) != 0 && !child && parent == nullptr;
  record->Enabled = (style & WS_DISABLED) == 0;
  const HWND window = NewWindowHandle();
  record->Handle = window;
  record->Native.reset(backEnd.CreateNativeWindow(*record, place, x, y));
  if (record->Native == nullptr) return nullptr;
  record->Dc = DeviceContext{window, backEnd.WindowSurface(*record->Native), 0, nullptr, {}};
  ApplyCursorState(AddWindowRecord(std::move(record)));
  if (child && !parentIsOurs) backEnd.FollowParentSize(window, parent, width, height);

  CREATESTRUCTA create{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                       windowName, className, exStyle};
  return RunCreationMessages(window, windowClass->Class.lpfnWndProc, create) ? window : nullptr;
}

// Destroys one of our windows; FALSE for any other handle.
BOOL DestroyWindow(HWND window) { return DestroyWindowRecord(window, false) ? TRUE : FALSE; }

// The window leaves the screen at once, before its procedure hears of its
// end: what the procedure then does (storing the settings can take a while)
// happens with nothing of it left to see.
bool DestroyWindowRecord(HWND window, bool displayDestroyedIt) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || record->Destroying) return false;
  const BackEnd& backEnd = ActiveBackEnd();
  record->Destroying = true;
  RemoveWindowTimers(window);
  EndLongFrameWatch(window);
  if (!displayDestroyedIt) backEnd.HideNativeWindow(*record->Native);
  WNDPROC proc = record->Proc;
  if (!record->SkipDestroyMessage) proc(window, WM_DESTROY, 0, 0);
  // Windows of ours that it contains or owns go with it.
  for (;;) {
    HWND dependent = nullptr;
    for (auto& other : WindowRecords()) {
      if (other->Parent == window && other->ParentIsOurs && !other->Destroying) dependent = other->Handle;
    }
    if (dependent == nullptr) break;
    DestroyWindowRecord(dependent, displayDestroyedIt);
  }
  proc(window, WM_NCDESTROY, 0, 0);

  // The record is still there: only this call removes a record it marked.
  ForgetDcForGl(&record->Dc);
  backEnd.DestroyNativeWindow(*record, displayDestroyedIt);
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
