// Windows of other programs and made-up handles: read through the server
// without an X error escaping, and dialog handles handed to the dialogs.
// NOTE: GoogleTest comes before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "platform/win32/window_router.h"
#include "platform/window_system/window_handles.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"
#include "tests/support/no_x_errors.h"
#include "tests/support/x11_driver/x11_driver.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace x11_driver;

namespace {

class ForeignWindows : public NoUntrappedXErrors {
 protected:
  void SetUp() override {
    NoUntrappedXErrors::SetUp();
    if (HasFatalFailure()) return;
    ClearRecording();
  }
};

std::string Hex(unsigned long number) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lx", number);
  return text;
}

// Made-up X ids get handles that name no window, and so do made-up handles.
TEST_F(ForeignWindows, MadeUpHandlesNameNoWindow) {
  std::vector<std::pair<HWND, std::string>> madeUp;
  for (Window id : {0x0ul, 0x1ul, 0x1234567ul, 0x1ffffffful, 0x20000000ul, 0x20000001ul, 0xfffffffful}) {
    madeUp.emplace_back(HandleOfXWindow(id), "X id " + Hex(id));
  }
  for (std::uintptr_t number : {0x1ul, 0x5ul, 0xfffful, 0x20000001ul, 0xfffffff0ul}) {
    madeUp.emplace_back(reinterpret_cast<HWND>(number), "handle " + Hex(number));
  }
  for (const auto& [window, id] : madeUp) {
    EXPECT_FALSE(IsWindow(window)) << id;
    RECT rect{1, 2, 3, 4};
    EXPECT_FALSE(GetClientRect(window, &rect)) << id;
    EXPECT_EQ(GetParent(window), nullptr) << id;
    char title[16] = "unchanged";
    EXPECT_EQ(GetWindowTextA(window, title, sizeof title), 0) << id;
    EXPECT_STREQ(title, "") << id;
    POINT point{5, 6};
    EXPECT_FALSE(ClientToScreen(window, &point)) << id;
    EXPECT_EQ(point.x, 5) << "the point is left as it was";
    EXPECT_FALSE(PostMessageA(window == nullptr ? HandleOfXWindow(5) : window, WM_APP, 0, 0)) << id;
    EXPECT_FALSE(SetForegroundWindow(window)) << id;
    EXPECT_FALSE(DestroyWindow(window));
  }
}

TEST_F(ForeignWindows, AnotherProgramsWindowIsReadThroughTheServer) {
  RawXClient other;
  Window theirs = other.CreateForeignWindow(333, 222, "their title");
  HWND handle = HandleOfXWindow(theirs);
  EXPECT_TRUE(IsWindow(handle));
  RECT rect{};
  ASSERT_TRUE(GetClientRect(handle, &rect));
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 333);
  EXPECT_EQ(rect.bottom, 222);
  char title[64];
  EXPECT_EQ(GetWindowTextA(handle, title, sizeof title), 11);
  EXPECT_STREQ(title, "their title");
  char shortTitle[6];
  EXPECT_EQ(GetWindowTextA(handle, shortTitle, sizeof shortTitle), 5);
  EXPECT_STREQ(shortTitle, "their");
  EXPECT_EQ(GetParent(handle), nullptr) << "a top-level window has no parent";
  Window inner = XCreateSimpleWindow(other.Connection(), theirs, 0, 0, 10, 10, 0, 0, 0);
  XSync(other.Connection(), False);
  EXPECT_EQ(GetParent(HandleOfXWindow(inner)), handle);
  // Root is a window too: the screen.
  ASSERT_TRUE(GetClientRect(HandleOfXWindow(X11Root()), &rect));
  EXPECT_EQ(rect.right, 1280);

  other.DestroyForeignWindow(theirs);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_FALSE(GetClientRect(handle, &rect));
  EXPECT_EQ(GetWindowTextA(handle, title, sizeof title), 0) << "a window that is gone has no title";
  EXPECT_STREQ(title, "");
  EXPECT_EQ(GetParent(HwndFromId(static_cast<std::uint32_t>(inner))), nullptr) << "nor has its child a parent";
}

TEST_F(ForeignWindows, PreviewChildTakesTheParentsClientSize) {
  static const std::string cls = RegisterRecordingClass("ForeignPreview");
  RawXClient other;
  Window parent = other.CreateForeignWindow(152, 112);
  HWND parentHandle = HandleOfXWindow(parent);
  RECT parentRect{};
  ASSERT_TRUE(GetClientRect(parentHandle, &parentRect));
  HWND child = CreateWindowExA(0, cls.c_str(), "Preview", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                               parentRect.right, parentRect.bottom, parentHandle, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(other.Connection(), XWindowOfHandle(child), &attributes));
  EXPECT_EQ(attributes.width, 152);
  EXPECT_EQ(attributes.height, 112);
  EXPECT_EQ(attributes.override_redirect, False);
  EXPECT_EQ(attributes.map_state, IsViewable);
  DestroyWindow(child);
  // Our destruction leaves the parent alone.
  EXPECT_TRUE(IsWindow(parentHandle));
}

// The WM_SIZE messages the window was sent, as (width, height), after
// checking that each reports a plain resize.
std::vector<std::pair<int, int>> SizesSent(HWND window) {
  std::vector<std::pair<int, int>> sizes;
  for (const RecordedMessage& message : Recorded()) {
    if (message.Window != window || message.Message != WM_SIZE) continue;
    EXPECT_EQ(message.WParam, SIZE_RESTORED);
    sizes.emplace_back(LOWORD(message.LParam), HIWORD(message.LParam));
  }
  return sizes;
}

bool ClientSizeIs(HWND window, int width, int height) {
  RECT client{};
  return GetClientRect(window, &client) && client.right == width && client.bottom == height;
}

// The size the server gives a window, asked through another connection.
std::pair<int, int> ServerSize(XDisplay* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  return {attributes.width, attributes.height};
}

// A preview in a manager's window follows it when it is resized: the child
// takes the new client size, and its procedure hears of it as WM_SIZE.
TEST_F(ForeignWindows, PreviewChildFollowsItsParentsSize) {
  static const std::string cls = RegisterRecordingClass("FollowingPreview");
  RawXClient other;
  const Window parent = other.CreateForeignWindow(320, 240);
  const HWND child = CreateWindowExA(0, cls.c_str(), "Preview", WS_CHILD | WS_VISIBLE, 0, 0, 320, 240,
                                     HandleOfXWindow(parent), nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  PumpFor(50);
  EXPECT_TRUE(SizesSent(child).empty()) << "the size at creation is the one asked for: no WM_SIZE";

  XResizeWindow(other.Connection(), parent, 640, 480);
  XSync(other.Connection(), False);
  ASSERT_TRUE(PumpUntil([&] { return ClientSizeIs(child, 640, 480); }, 3000));
  EXPECT_EQ(ServerSize(other.Connection(), XWindowOfHandle(child)), std::make_pair(640, 480));
  EXPECT_EQ(SizesSent(child), (std::vector<std::pair<int, int>>{{640, 480}}));

  // A parent that only moves, or is given the size it has, changes nothing.
  XMoveResizeWindow(other.Connection(), parent, 30, 20, 640, 480);
  XSync(other.Connection(), False);
  PumpFor(100);
  EXPECT_EQ(SizesSent(child).size(), 1u);

  // Resizes in quick succession, as a drag makes them, end in the last size;
  // every size reported was one the window had, none twice in a row.
  ClearRecording();
  for (int step = 1; step <= 5; ++step) XResizeWindow(other.Connection(), parent, 640 - 40 * step, 480 - 20 * step);
  XSync(other.Connection(), False);
  ASSERT_TRUE(PumpUntil([&] { return ClientSizeIs(child, 440, 380); }, 3000));
  PumpFor(100);
  const auto sizes = SizesSent(child);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back(), std::make_pair(440, 380));
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(sizes[i].first % 40, 0) << "a size the parent had";
    if (i > 0) {
      EXPECT_NE(sizes[i], sizes[i - 1]);
    }
  }

  // Away and straight back before the child has followed: the child ends in
  // the size the parent ends in, not in the one it passed through.
  ClearRecording();
  XResizeWindow(other.Connection(), parent, 200, 100);
  XResizeWindow(other.Connection(), parent, 440, 380);
  XSync(other.Connection(), False);
  PumpFor(200);
  EXPECT_TRUE(ClientSizeIs(child, 440, 380));
  EXPECT_EQ(ServerSize(other.Connection(), XWindowOfHandle(child)), std::make_pair(440, 380));
  const auto back = SizesSent(child);
  if (!back.empty()) {
    EXPECT_EQ(back.back(), std::make_pair(440, 380));
  }

  DestroyWindow(child);
  other.DestroyForeignWindow(parent);
}

// Watching a parent's size adds to what this connection selects there and
// takes nothing away (the root, say, where the dialogs select events too).
TEST_F(ForeignWindows, WatchingAParentKeepsTheEventsSelectedThere) {
  static const std::string cls = RegisterRecordingClass("RootPreview");
  Display* display = X11Display();
  XWindowAttributes before{};
  ASSERT_TRUE(XGetWindowAttributes(display, X11Root(), &before));
  XSelectInput(display, X11Root(), before.your_event_mask | PropertyChangeMask);
  const HWND child = CreateWindowExA(0, cls.c_str(), "Preview", WS_CHILD, 0, 0, 64, 48, HandleOfXWindow(X11Root()),
                                     nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  XWindowAttributes after{};
  ASSERT_TRUE(XGetWindowAttributes(display, X11Root(), &after));
  EXPECT_NE(after.your_event_mask & PropertyChangeMask, 0);
  EXPECT_NE(after.your_event_mask & StructureNotifyMask, 0);
  DestroyWindow(child);
  XSelectInput(display, X11Root(), before.your_event_mask);
}

// Our own windows hear of a new size as WM_SIZE too; a child of one of our
// windows keeps its size, as the platform's children do.
TEST_F(ForeignWindows, OurWindowsHearOfNewSizesAndTheirChildrenStayAsTheyAre) {
  static const std::string cls = RegisterRecordingClass("ResizedOwnWindow");
  const HWND window =
      CreateWindowExA(0, cls.c_str(), "own", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const HWND child = CreateWindowExA(0, cls.c_str(), "inner", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, window, nullptr,
                                     nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  RawXClient other;
  XResizeWindow(other.Connection(), XWindowOfHandle(window), 260, 170);
  XSync(other.Connection(), False);
  ASSERT_TRUE(PumpUntil([&] { return ClientSizeIs(window, 260, 170); }, 3000));
  EXPECT_EQ(SizesSent(window), (std::vector<std::pair<int, int>>{{260, 170}}));
  PumpFor(100);
  EXPECT_TRUE(ClientSizeIs(child, 200, 150));
  EXPECT_TRUE(SizesSent(child).empty());
  DestroyWindow(window);
}

// Draws one green frame per timer tick and counts its ends.
struct Drawer {
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      glClearColor(0, 1, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      SwapBuffers(wglGetCurrentDC());
      EndPaint(window, &paint);
      ++Frames;
      return 0;
    }
    if (message == WM_NCDESTROY) ++Ends;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  static inline int Frames = 0;
  static inline int Ends = 0;
};

// A preview that draws with GL every millisecond survives its parent being
// destroyed under it, and ends once.
TEST_F(ForeignWindows, DrawingPreviewSurvivesItsParentGoingAway) {
  WNDCLASSA wc{};
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = Drawer::Proc;
  wc.lpszClassName = "ForeignDrawer";
  ASSERT_NE(RegisterClassA(&wc), 0);
  RawXClient other;
  Window parent = other.CreateForeignWindow(120, 90);
  HWND child = CreateWindowExA(0, "ForeignDrawer", "Preview", WS_CHILD | WS_VISIBLE, 0, 0, 120, 90,
                               HandleOfXWindow(parent), nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(MakeGlCurrentOn(child));
  SetTimer(child, 1, 1, nullptr);
  ASSERT_TRUE(PumpUntil([] { return Drawer::Frames > 20; }, 3000));
  other.DestroyForeignWindow(parent);
  ASSERT_TRUE(PumpUntil([] { return Drawer::Ends == 1; }, 3000));
  PumpFor(50);
  EXPECT_EQ(Drawer::Ends, 1);
  EXPECT_EQ(wglGetCurrentDC(), nullptr);
  // Requests that raced with the destruction may have failed; they were
  // dropped, not fatal. Nothing else is asserted about them.
  ForgiveErrorsSoFar();
}

// Handles the dialogs own go to the dialogs' operations.
struct FakeDialogs {
  // Handles from the one allocator, as a dialog's controls have: no X
  // window stands behind them.
  static inline const HWND Dialog = NewWindowHandle();
  static inline const HWND Control = NewWindowHandle();
  static inline std::string Calls;
  static bool Owns(HWND window) { return window == Dialog || window == Control; }
  static LRESULT Send(HWND, UINT message, WPARAM, LPARAM) {
    Calls += "send " + std::to_string(message) + ";";
    return 77;
  }
  static BOOL Post(HWND, UINT message, WPARAM, LPARAM) {
    Calls += "post " + std::to_string(message) + ";";
    return TRUE;
  }
  static BOOL SetText(HWND, LPCSTR text) {
    Calls += std::string("set ") + text + ";";
    return TRUE;
  }
  static int GetText(HWND, LPSTR buffer, int) {
    std::strcpy(buffer, "dlg");
    return 3;
  }
  static BOOL Enable(HWND, BOOL enable) {
    Calls += "enable " + std::to_string(enable) + ";";
    return FALSE;
  }
  static BOOL IsEnabled(HWND) { return FALSE; }
  static HWND GetItem(HWND, int id) { return id == 5 ? Control : nullptr; }
  static HWND Parent(HWND window) { return window == Control ? Dialog : nullptr; }
};

TEST_F(ForeignWindows, DialogHandlesGoToTheDialogs) {
  static const DialogWindowOps ops{FakeDialogs::Owns,      FakeDialogs::Send,    FakeDialogs::Post,
                                   FakeDialogs::SetText,   FakeDialogs::GetText, FakeDialogs::Enable,
                                   FakeDialogs::IsEnabled, FakeDialogs::GetItem, FakeDialogs::Parent};
  SetDialogWindowOps(&ops);
  HWND dialog = FakeDialogs::Dialog;
  HWND control = FakeDialogs::Control;
  FakeDialogs::Calls.clear();
  EXPECT_EQ(SendMessageA(control, WM_APP, 0, 0), 77);
  EXPECT_TRUE(PostMessageA(dialog, WM_APP + 1, 0, 0));
  EXPECT_TRUE(SetWindowTextA(control, "abc"));
  char text[8];
  EXPECT_EQ(GetWindowTextA(control, text, sizeof text), 3);
  EXPECT_STREQ(text, "dlg");
  EXPECT_FALSE(EnableWindow(control, FALSE));
  EXPECT_FALSE(IsWindowEnabled(control));
  EXPECT_TRUE(IsWindow(control));
  EXPECT_EQ(GetDlgItem(dialog, 5), control);
  EXPECT_EQ(GetParent(control), dialog);
  EXPECT_EQ(FakeDialogs::Calls, "send 32768;post 32769;set abc;enable 0;");
  SetDialogWindowOps(nullptr);
  EXPECT_FALSE(IsWindow(control)) << "without the dialogs, the number names nothing";
}

}  // namespace
