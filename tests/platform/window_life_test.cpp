// Window life on a real X server: the first messages of a new window, a
// creation that WM_CREATE refuses, destruction by us, by WM_CLOSE and by the
// server (a foreign parent going away), each ending exactly once, and the
// handles that stand for the X windows meanwhile.
// NOTE: GoogleTest comes before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"
#include "tests/support/no_x_errors.h"
#include "tests/support/x11_driver/x11_driver.h"

using namespace x11_driver;

namespace {

class WindowLife : public NoUntrappedXErrors {
 protected:
  void SetUp() override {
    NoUntrappedXErrors::SetUp();
    if (HasFatalFailure()) return;
    ClearRecording();
  }

  static HWND CreateChild(const char* cls, HWND parent, int width = 64, int height = 48) {
    return CreateWindowExA(0, cls, "Preview", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height, parent,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  }

  static bool ServerKnows(HWND window) {
    RawXClient other;
    XWindowAttributes attributes;
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    return XGetWindowAttributes(other.Connection(), XWindowOfHandle(window), &attributes) != 0;
  }
};

// WM_NCCREATE comes first, then WM_CREATE, both with the creation record.
TEST_F(WindowLife, NewWindowSeesNcCreateThenCreateWithTheCreationRecord) {
  static const std::string cls = RegisterRecordingClass("LifeFirstMessages");
  int tag = 0;
  HWND window = CreateWindowExA(WS_EX_TOPMOST, cls.c_str(), "Screen Saver", WS_POPUP, 10, 20, 300, 200, nullptr,
                                nullptr, GetModuleHandleA(nullptr), &tag);
  ASSERT_NE(window, nullptr);
  ASSERT_GE(Recorded().size(), 2u);
  EXPECT_EQ(Recorded()[0].Message, WM_NCCREATE);
  EXPECT_EQ(Recorded()[1].Message, WM_CREATE);
  EXPECT_EQ(Recorded()[0].Window, window);
  EXPECT_EQ(GetWindowLongA(window, GWL_HINSTANCE),
            static_cast<LONG>(reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr))));
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_HINSTANCE), reinterpret_cast<LONG_PTR>(GetModuleHandleA(nullptr)));
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_HINSTANCE + 1), 0);
  EXPECT_EQ(GetWindowLongPtrA(HandleOfXWindow(0x1fffffff), GWLP_HINSTANCE), 0);
  RECT client{};
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  EXPECT_TRUE(DestroyWindow(window));
}

LRESULT CALLBACK CheckCreateStructProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static int* seenTag = nullptr;
  if (message == WM_NCCREATE || message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    EXPECT_EQ(create->cx, 120);
    EXPECT_EQ(create->cy, 90);
    EXPECT_EQ(create->x, 5);
    EXPECT_EQ(create->y, 6);
    EXPECT_STREQ(create->lpszName, "Screen Saver");
    EXPECT_EQ(create->style, static_cast<LONG>(WS_POPUP));
    EXPECT_EQ(create->dwExStyle, WS_EX_TOPMOST);
    seenTag = static_cast<int*>(create->lpCreateParams);
    EXPECT_NE(seenTag, nullptr);
    if (seenTag) *seenTag += 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowLife, CreationRecordCarriesTheArguments) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = CheckCreateStructProc;
  wc.lpszClassName = "LifeCreateStruct";
  ASSERT_NE(RegisterClassA(&wc), 0);
  int tag = 0;
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "LifeCreateStruct", "Screen Saver", WS_POPUP, 5, 6, 120, 90, nullptr,
                                nullptr, GetModuleHandleA(nullptr), &tag);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(tag, 2);  // WM_NCCREATE and WM_CREATE
  DestroyWindow(window);
}

// A -1 from WM_CREATE fails creation: WM_DESTROY and WM_NCDESTROY follow,
// the result is null and the X window is gone.
TEST_F(WindowLife, CreateAnsweringMinusOneFailsAndDestroysTheWindow) {
  static const std::string cls = RegisterRecordingClass("LifeRefused");
  SetRecordingReply(WM_CREATE, -1);
  HWND window = CreateWindowExA(0, cls.c_str(), "Screen Saver", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  EXPECT_EQ(window, nullptr);
  ASSERT_FALSE(Recorded().empty());
  HWND attempted = Recorded()[0].Window;
  EXPECT_EQ(RecordedNumbers(attempted), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(attempted));
  EXPECT_FALSE(ServerKnows(attempted));
}

TEST_F(WindowLife, NcCreateAnsweringFalseFailsWithOnlyNcDestroy) {
  static const std::string cls = RegisterRecordingClass("LifeNcRefused");
  SetRecordingReply(WM_NCCREATE, FALSE);
  HWND window = CreateWindowExA(0, cls.c_str(), "x", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(window, nullptr);
  ASSERT_FALSE(Recorded().empty());
  EXPECT_EQ(RecordedNumbers(Recorded()[0].Window), (std::vector<UINT>{WM_NCCREATE, WM_NCDESTROY}));
}

TEST_F(WindowLife, ClassRegistrationAndLookupFailures) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = RecordingWindowProc;
  wc.lpszClassName = "LifeTwice";
  EXPECT_NE(RegisterClassA(&wc), 0);
  wc.lpszClassName = "lifetwice";  // class names ignore case
  EXPECT_EQ(RegisterClassA(&wc), 0);
  wc.lpfnWndProc = nullptr;
  wc.lpszClassName = "LifeNoProc";
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "x", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr), nullptr);
  // A child needs a parent that exists.
  EXPECT_EQ(CreateWindowExA(0, "LifeTwice", "x", WS_CHILD, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateWindowExA(0, "LifeTwice", "x", WS_CHILD, 0, 0, 5, 5, HandleOfXWindow(0x1fffff01), nullptr, nullptr,
                            nullptr),
            nullptr);
}

// DestroyWindow and WM_CLOSE's default processing both end in WM_DESTROY
// then WM_NCDESTROY, once; a second DestroyWindow does nothing.
TEST_F(WindowLife, DestroyAndDefaultCloseEachEndTheWindowOnce) {
  static const std::string cls = RegisterRecordingClass("LifeDestroy");
  for (bool byClose : {false, true}) {
    ClearRecording();
    HWND window =
        CreateWindowExA(0, cls.c_str(), "x", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SetTimer(window, 1, 1, nullptr);
    if (byClose) {
      ASSERT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
      ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window); }, 2000));
    } else {
      EXPECT_TRUE(DestroyWindow(window));
    }
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_EQ(CountRecorded(WM_DESTROY, window), 1) << "byClose=" << byClose;
    EXPECT_EQ(CountRecorded(WM_NCDESTROY, window), 1);
    auto numbers = RecordedNumbers(window);
    ASSERT_GE(numbers.size(), 2u);
    EXPECT_EQ(numbers[numbers.size() - 2], WM_DESTROY);
    EXPECT_EQ(numbers.back(), WM_NCDESTROY);
    // The timer ended with the window: nothing more arrives for it.
    PumpFor(30);
    EXPECT_EQ(RecordedNumbers(window).size(), numbers.size());
    EXPECT_FALSE(ServerKnows(window));
  }
}

// A preview child of another program's window ends with WM_DESTROY then
// WM_NCDESTROY, exactly once, when that window is destroyed, while a timer
// is running on it.
TEST_F(WindowLife, ChildOfForeignWindowEndsOnceWhenTheParentIsDestroyed) {
  static const std::string cls = RegisterRecordingClass("LifeForeignChild");
  RawXClient other;
  Window parent = other.CreateForeignWindow(160, 120);
  HWND parentHandle = HandleOfXWindow(parent);
  HWND child = CreateChild(cls.c_str(), parentHandle, 160, 120);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetParent(child), parentHandle);
  SetTimer(child, 1, 1, nullptr);
  PumpUntil([&] { return CountRecorded(WM_TIMER, child) > 3; }, 2000);
  // The child is an X child of the foreign window.
  Window root, xparent, *children = nullptr;
  unsigned count = 0;
  ASSERT_TRUE(XQueryTree(other.Connection(), XWindowOfHandle(child), &root, &xparent, &children, &count));
  if (children) XFree(children);
  EXPECT_EQ(xparent, parent);

  other.DestroyForeignWindow(parent);
  ASSERT_TRUE(PumpUntil([&] { return CountRecorded(WM_NCDESTROY, child) > 0; }, 3000));
  PumpFor(50);
  EXPECT_EQ(CountRecorded(WM_DESTROY, child), 1);
  EXPECT_EQ(CountRecorded(WM_NCDESTROY, child), 1);
  auto numbers = RecordedNumbers(child);
  EXPECT_EQ(numbers[numbers.size() - 2], WM_DESTROY);
  EXPECT_EQ(numbers.back(), WM_NCDESTROY);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(DestroyWindow(child));
}

// Our own child windows go with their parent, before its WM_NCDESTROY.
TEST_F(WindowLife, OwnChildWindowsGoWithTheirParent) {
  static const std::string cls = RegisterRecordingClass("LifeOwnChild");
  HWND parent =
      CreateWindowExA(0, cls.c_str(), "p", WS_POPUP | WS_VISIBLE, 0, 0, 80, 80, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateChild(cls.c_str(), parent, 20, 20);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetParent(child), parent);
  ClearRecording();
  ASSERT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> order;
  for (auto& item : Recorded()) order.push_back({item.Window, item.Message});
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                       {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(child));
}

// A window's handle is a number the window system gives out, not its X id.
// It stands for the X window from the creation to the destruction; the X id
// (the number /p N gives) leads back to it meanwhile, and to it alone.
TEST_F(WindowLife, HandlesStandForTheirXWindowsWhileTheWindowsLive) {
  static const std::string cls = RegisterRecordingClass("LifeHandles");
  HWND first = CreateWindowExA(0, cls.c_str(), "a", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, GetModuleHandleA(nullptr),
                               nullptr);
  HWND second = CreateWindowExA(0, cls.c_str(), "b", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_GE(reinterpret_cast<std::uintptr_t>(first), 0x10000u);
  const Window firstId = XWindowOfHandle(first);
  ASSERT_NE(firstId, None);
  EXPECT_NE(firstId, XWindowOfHandle(second));
  EXPECT_NE(reinterpret_cast<std::uintptr_t>(first), firstId);
  EXPECT_TRUE(ServerKnows(first));
  EXPECT_EQ(HandleOfXWindow(firstId), first);
  EXPECT_EQ(HwndFromId(static_cast<std::uint32_t>(firstId)), first);
  EXPECT_EQ(IdFromHwnd(first), firstId);

  ASSERT_TRUE(DestroyWindow(first));
  EXPECT_EQ(XWindowOfHandle(first), None) << "a destroyed window's handle stands for no X window";
  EXPECT_EQ(IdFromHwnd(first), 0u);
  EXPECT_NE(HandleOfXWindow(firstId), first) << "its X id no longer leads to it";
  EXPECT_FALSE(IsWindow(first));
  EXPECT_NE(XWindowOfHandle(second), None);
  EXPECT_TRUE(DestroyWindow(second));
}

}  // namespace
