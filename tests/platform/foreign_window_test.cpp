// Windows of other programs and made-up handles: read through the server
// without an X error escaping, and dialog handles handed to the dialogs.
// NOTE: GoogleTest comes before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "platform/win32/window_router.h"
#include "platform/x11/x11_connection.h"
#include "tests/support/no_x_errors.h"
#include "tests/support/x11_driver/x11_driver.h"

#include <GL/gl.h>

#include <cstring>
#include <string>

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

TEST_F(ForeignWindows, MadeUpHandlesNameNoWindow) {
  const std::uint32_t madeUp[] = {0, 1, 0x1234567, 0x1fffffff, 0x20000000, 0x20000001, 0xffffffff};
  for (std::uint32_t id : madeUp) {
    HWND window = HwndFromId(id);
    EXPECT_FALSE(IsWindow(window)) << std::hex << id;
    RECT rect{1, 2, 3, 4};
    EXPECT_FALSE(GetClientRect(window, &rect)) << std::hex << id;
    EXPECT_EQ(GetParent(window), nullptr) << std::hex << id;
    char title[16] = "unchanged";
    EXPECT_EQ(GetWindowTextA(window, title, sizeof title), 0) << std::hex << id;
    EXPECT_FALSE(PostMessageA(window == nullptr ? HwndFromId(5) : window, WM_APP, 0, 0));
    EXPECT_FALSE(SetForegroundWindow(window)) << std::hex << id;
    EXPECT_FALSE(DestroyWindow(window));
  }
}

TEST_F(ForeignWindows, AnotherProgramsWindowIsReadThroughTheServer) {
  RawXClient other;
  Window theirs = other.CreateForeignWindow(333, 222, "their title");
  HWND handle = HwndFromId(static_cast<std::uint32_t>(theirs));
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
  EXPECT_EQ(GetParent(HwndFromId(static_cast<std::uint32_t>(inner))), handle);
  // Root is a window too: the screen.
  ASSERT_TRUE(GetClientRect(HwndFromId(static_cast<std::uint32_t>(X11Root())), &rect));
  EXPECT_EQ(rect.right, 1280);

  other.DestroyForeignWindow(theirs);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_FALSE(GetClientRect(handle, &rect));
}

TEST_F(ForeignWindows, PreviewChildTakesTheParentsClientSize) {
  static const std::string cls = RegisterRecordingClass("ForeignPreview");
  RawXClient other;
  Window parent = other.CreateForeignWindow(152, 112);
  HWND parentHandle = HwndFromId(static_cast<std::uint32_t>(parent));
  RECT parentRect{};
  ASSERT_TRUE(GetClientRect(parentHandle, &parentRect));
  HWND child = CreateWindowExA(0, cls.c_str(), "Preview", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                               parentRect.right, parentRect.bottom, parentHandle, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(other.Connection(), IdFromHwnd(child), &attributes));
  EXPECT_EQ(attributes.width, 152);
  EXPECT_EQ(attributes.height, 112);
  EXPECT_EQ(attributes.override_redirect, False);
  EXPECT_EQ(attributes.map_state, IsViewable);
  DestroyWindow(child);
  // Our destruction leaves the parent alone.
  EXPECT_TRUE(IsWindow(parentHandle));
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
                               HwndFromId(static_cast<std::uint32_t>(parent)), nullptr, nullptr, nullptr);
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
  static constexpr std::uint32_t kDialog = 0x20000010;
  static constexpr std::uint32_t kControl = 0x20000011;
  static inline std::string Calls;
  static bool Owns(HWND window) { return IdFromHwnd(window) == kDialog || IdFromHwnd(window) == kControl; }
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
  static HWND GetItem(HWND, int id) { return id == 5 ? HwndFromId(kControl) : nullptr; }
  static HWND Parent(HWND window) { return IdFromHwnd(window) == kControl ? HwndFromId(kDialog) : nullptr; }
};

TEST_F(ForeignWindows, DialogHandlesGoToTheDialogs) {
  static const DialogWindowOps ops{FakeDialogs::Owns,    FakeDialogs::Send,   FakeDialogs::Post,
                                   FakeDialogs::SetText, FakeDialogs::GetText, FakeDialogs::Enable,
                                   FakeDialogs::IsEnabled, FakeDialogs::GetItem, FakeDialogs::Parent};
  SetDialogWindowOps(&ops);
  HWND dialog = HwndFromId(FakeDialogs::kDialog);
  HWND control = HwndFromId(FakeDialogs::kControl);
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
