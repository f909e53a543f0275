// The window system's core with a back end of the test's own, and no display
// library linked: the core reaches the display only through the table of
// operations, so a table that records its calls shows in what order window
// life, the message loop, the timers and the monitors ask for them, and that
// what a back end reports (input, a window the display destroyed) reaches the
// program as it does on X.
#include <gtest/gtest.h>

#include "platform/win32/test_hooks.h"
#include "platform/window_system/back_end.h"
#include "platform/window_system/gl_contexts.h"
#include "platform/window_system/message_queue.h"
#include "platform/window_system/monitors.h"
#include "platform/window_system/window_life.h"
#include "platform/window_system/window_table.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// The recording back end's state of a window and of what it draws on.
struct NativeSurface {
  int Fills = 0;
};
struct NativeWindow {
  NativeSurface Surface;
  bool Shown = false;
};
struct NativeGlContext {};

namespace {

struct Recording {
  std::vector<std::string> Calls;
  bool Display = true;
  bool ForeignParentExists = true;
  std::vector<MonitorRecord> Monitors;
  int Pumps = 0;
  // A message the next pump reports as the display's input.
  HWND InputWindow = nullptr;
  UINT InputMessage = 0;
  // A window the next pump reports as destroyed by the display.
  HWND DestroyedByDisplay = nullptr;
  // What the next swaps answer: false for a frame abandoned for a close.
  bool SwapShown = true;
  // Whether the last frame waits for the display's frame callback.
  bool FrameAwaited = false;
};

Recording g_Record;

void Note(const std::string& call) { g_Record.Calls.push_back(call); }

void PumpEvents() {
  ++g_Record.Pumps;
  if (g_Record.InputMessage != 0) {
    QueueInputMessage(g_Record.InputWindow, g_Record.InputMessage, 0, 0);
    g_Record.InputMessage = 0;
  }
  if (g_Record.DestroyedByDisplay != nullptr) {
    const HWND gone = g_Record.DestroyedByDisplay;
    g_Record.DestroyedByDisplay = nullptr;
    DestroyWindowRecord(gone, true);
  }
}

void WaitForEventsUntil(std::int64_t deadlineNs) {
  Note("WaitForEventsUntil");
  if (deadlineNs == INT64_MAX) return;
  // The monotonic clock of the core's timers.
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(deadlineNs)));
}

const BackEnd RecordingBackEnd{
    .Name = "recording",
    .PumpEvents = PumpEvents,
    .WaitForEventsUntil = WaitForEventsUntil,
    .HasDisplay = [] { return g_Record.Display; },
    .HandleOfNativeWindow = [](std::uint32_t) -> HWND { return nullptr; },
    .NativeIdOfWindow = [](HWND) -> std::uint32_t { return 0; },
    .CreateNativeWindow =
        [](const WindowRecord& record, HWND, int, int) {
          Note(record.FullScreen ? "CreateNativeWindow full screen" : "CreateNativeWindow");
          return new NativeWindow;
        },
    .WindowSurface = [](NativeWindow& native) { return &native.Surface; },
    .FollowParentSize = [](HWND, HWND, int, int) { Note("FollowParentSize"); },
    .ShowNativeWindow =
        [](NativeWindow& native, bool raised) {
          native.Shown = true;
          Note(raised ? "ShowNativeWindow raised" : "ShowNativeWindow");
        },
    .GrabInput = [](NativeWindow&) { Note("GrabInput"); },
    .HideNativeWindow =
        [](NativeWindow& native) {
          native.Shown = false;
          Note("HideNativeWindow");
        },
    .DestroyNativeWindow =
        [](WindowRecord&, bool alreadyGone) {
          Note(alreadyGone ? "DestroyNativeWindow already gone" : "DestroyNativeWindow");
        },
    .FreeNativeWindow = [](NativeWindow* native) { delete native; },
    .SetNativeTitle = [](NativeWindow&, const std::string& title) { Note("SetNativeTitle " + title); },
    .SetCursorHidden = [](NativeWindow&, bool hidden) { Note(hidden ? "cursor hidden" : "cursor shown"); },
    .CursorPosition =
        [](POINT& point) {
          point = POINT{0, 0};
          return true;
        },
    .RaiseAndFocus = [](HWND) { return true; },
    .FocusedWindow = []() -> HWND { return nullptr; },
    .ForeignClientRect = [](HWND, RECT*) { return false; },
    .TranslateToScreen = [](HWND, POINT*) { return false; },
    .ForeignParent = [](HWND) -> HWND { return nullptr; },
    .ForeignExists =
        [](HWND) {
          Note("ForeignExists");
          return g_Record.ForeignParentExists;
        },
    .ForeignTitle = [](HWND, LPSTR, int) { return 0; },
    .FindTopLevelWindow = [](LPCSTR, LPCSTR) -> HWND { return nullptr; },
    .ScreenDc = []() -> DeviceContext* { return nullptr; },
    .ScreenRectangle =
        [] {
          return RECT{0, 0, 640, 480};
        },
    .FillNativeRect = [](NativeSurface& surface, const RECT&, COLORREF) { ++surface.Fills; },
    .ReadMonitors =
        [](std::vector<MonitorRecord>& found) {
          found.insert(found.end(), g_Record.Monitors.begin(), g_Record.Monitors.end());
          return true;
        },
    .GlConfigCount = [] { return 2; },
    .ChooseGlConfig =
        [](const NativeSurface&, const PIXELFORMATDESCRIPTOR& descriptor) {
          Note("ChooseGlConfig");
          return descriptor.cAlphaBits > 8 ? 0 : 2;
        },
    .GlConfigFits = [](const NativeSurface&, int format) { return format == 2; },
    .CreateGlContext =
        [](int format) {
          Note("CreateGlContext " + std::to_string(format));
          return new NativeGlContext;
        },
    .FreeGlContext = [](NativeGlContext* context) { delete context; },
    .MakeGlCurrent =
        [](const NativeSurface* surface, NativeGlContext*) {
          Note(surface != nullptr ? "MakeGlCurrent" : "MakeGlCurrent none");
          return true;
        },
    .SwapEachRefresh = [](const NativeSurface&) { Note("SwapEachRefresh"); },
    .SwapGlBuffers =
        [](const NativeSurface&) {
          Note("SwapGlBuffers");
          return g_Record.SwapShown;
        },
    .RefreshPeriodNs = [](const NativeSurface&) -> std::int64_t {
      Note("RefreshPeriodNs");
      return 16666667;
    },
    // Asked at every look at the timers: not recorded.
    .AwaitsFrameCallback = [](const NativeSurface&) { return g_Record.FrameAwaited; },
    // No watch over long frames: input is read between frames.
    .StartInputWatch = [](HWND, const InputWatchSink&) { return false; },
    .StopInputWatch = [] {},
    .TakeWatchedWindowOffScreen = [] {},
};

// Every message the test's windows receive, by name, in order.
std::vector<std::string> g_Messages;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      g_Messages.push_back("WM_NCCREATE");
      break;
    case WM_CREATE:
      g_Messages.push_back("WM_CREATE");
      break;
    case WM_SHOWWINDOW:
      g_Messages.push_back("WM_SHOWWINDOW");
      break;
    case WM_DESTROY:
      g_Messages.push_back("WM_DESTROY");
      break;
    case WM_NCDESTROY:
      g_Messages.push_back("WM_NCDESTROY");
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class CoreBackEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.lpszClassName = "CoreBackEndTest";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void SetUp() override {
    g_Record = Recording{};
    g_Messages.clear();
  }
  static HWND Create(DWORD style, HWND parent = nullptr) {
    return CreateWindowExA(0, "CoreBackEndTest", "core", style, 0, 0, 320, 200, parent, nullptr, nullptr, nullptr);
  }
};

using Calls = std::vector<std::string>;

TEST_F(CoreBackEnd, WindowLifeAsksTheBackEndInOrder) {
  const HWND window = Create(WS_POPUP | WS_VISIBLE);
  ASSERT_NE(window, nullptr);
  EXPECT_GE(reinterpret_cast<std::uintptr_t>(window), 0x10000u);
  EXPECT_EQ(g_Record.Calls, (Calls{"CreateNativeWindow full screen", "ShowNativeWindow raised", "GrabInput"}));
  EXPECT_EQ(g_Messages, (Calls{"WM_NCCREATE", "WM_CREATE", "WM_SHOWWINDOW"}));
  ASSERT_NE(FindWindowRecord(window), nullptr);
  EXPECT_TRUE(FindWindowRecord(window)->Native->Shown);

  g_Record.Calls.clear();
  g_Messages.clear();
  ASSERT_TRUE(DestroyWindow(window));
  // Off the screen before the procedure hears of its end.
  EXPECT_EQ(g_Record.Calls, (Calls{"HideNativeWindow", "DestroyNativeWindow"}));
  EXPECT_EQ(g_Messages, (Calls{"WM_DESTROY", "WM_NCDESTROY"}));
  EXPECT_EQ(FindWindowRecord(window), nullptr);
  EXPECT_FALSE(DestroyWindow(window));
}

TEST_F(CoreBackEnd, WhereAWindowMayGo) {
  // The child of a window of another program follows its parent's size.
  const HWND foreignParent = reinterpret_cast<HWND>(std::uintptr_t{0x2a00001});
  const HWND child = Create(WS_CHILD | WS_VISIBLE, foreignParent);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(g_Record.Calls, (Calls{"ForeignExists", "CreateNativeWindow", "FollowParentSize", "ShowNativeWindow"}));
  DestroyWindow(child);

  struct Case {
    const char* What;
    bool Display;
    bool ForeignParentExists;
    DWORD Style;
    HWND Parent;
  };
  const Case refused[] = {
      {"no display", false, true, WS_POPUP, nullptr},
      {"a child without a parent", true, true, WS_CHILD, nullptr},
      {"a parent the display does not know", true, false, WS_CHILD, foreignParent},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.What);
    g_Record = Recording{};
    g_Record.Display = c.Display;
    g_Record.ForeignParentExists = c.ForeignParentExists;
    g_Messages.clear();
    EXPECT_EQ(Create(c.Style, c.Parent), nullptr);
    for (const std::string& call : g_Record.Calls) EXPECT_NE(call.rfind("CreateNativeWindow", 0), 0u) << call;
    EXPECT_TRUE(g_Messages.empty());
  }
}

TEST_F(CoreBackEnd, TheLoopReadsTheBackEndsInputAndWaitsThroughIt) {
  const HWND window = Create(WS_POPUP);
  ASSERT_NE(window, nullptr);
  g_Record.InputWindow = window;
  g_Record.InputMessage = WM_KEYDOWN;
  MSG msg{};
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(msg.hwnd, window);
  EXPECT_GE(g_Record.Pumps, 1);

  // A timer: the loop waits through the back end until it is due.
  ASSERT_NE(SetTimer(window, 7, 20, nullptr), 0u);
  g_Record.Calls.clear();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));
  EXPECT_FALSE(g_Record.Calls.empty());
  for (const std::string& call : g_Record.Calls) EXPECT_EQ(call, "WaitForEventsUntil");
  KillTimer(window, 7);

  // The display destroyed the window: WM_DESTROY and WM_NCDESTROY once,
  // nothing hidden or destroyed again.
  g_Record.Calls.clear();
  g_Messages.clear();
  g_Record.DestroyedByDisplay = window;
  PostMessageA(nullptr, WM_USER, 0, 0);
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(g_Messages, (Calls{"WM_DESTROY", "WM_NCDESTROY"}));
  EXPECT_EQ(g_Record.Calls, (Calls{"DestroyNativeWindow already gone"}));
  EXPECT_EQ(FindWindowRecord(window), nullptr);
}

TEST_F(CoreBackEnd, GlGoesThroughTheTable) {
  const HWND window = Create(WS_POPUP);
  ASSERT_NE(window, nullptr);
  const HDC dc = GetDC(window);
  PIXELFORMATDESCRIPTOR descriptor{};
  descriptor.nSize = sizeof descriptor;
  descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  descriptor.cColorBits = 24;
  g_Record.Calls.clear();
  // A context needs a pixel format; the format must be one the window takes.
  EXPECT_EQ(wglCreateContext(dc), nullptr);
  const int format = ChoosePixelFormat(dc, &descriptor);
  EXPECT_EQ(format, 2);
  EXPECT_FALSE(SetPixelFormat(dc, 1, &descriptor));
  EXPECT_FALSE(SetPixelFormat(dc, 3, &descriptor));
  ASSERT_TRUE(SetPixelFormat(dc, format, &descriptor));
  const HGLRC context = wglCreateContext(dc);
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  EXPECT_EQ(wglGetCurrentDC(), dc);
  // The period is read and one swap per refresh asked for once.
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  EXPECT_EQ(g_Record.Calls, (Calls{"ChooseGlConfig", "CreateGlContext 2", "MakeGlCurrent", "RefreshPeriodNs",
                                   "SwapEachRefresh", "MakeGlCurrent"}));

  g_Record.Calls.clear();
  EXPECT_TRUE(SwapBuffers(dc));
  g_Record.SwapShown = false;
  EXPECT_FALSE(SwapBuffers(dc));
  EXPECT_EQ(g_Record.Calls, (Calls{"SwapGlBuffers", "SwapGlBuffers"}));

  // A window destroyed while its context is current lets go of it first.
  g_Record.Calls.clear();
  ASSERT_TRUE(DestroyWindow(window));
  EXPECT_EQ(g_Record.Calls, (Calls{"HideNativeWindow", "MakeGlCurrent none", "DestroyNativeWindow"}));
  EXPECT_EQ(wglGetCurrentDC(), nullptr);
}

// Whether a WM_TIMER of the window waits in the loop now; every message
// waiting is taken.
bool TimerWaits(HWND window) {
  bool found = false;
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_TIMER && msg.hwnd == window) found = true;
  }
  return found;
}

TEST_F(CoreBackEnd, AWindowsTimersWaitWhileItsLastFrameAwaitsTheDisplay) {
  TestHookPaceSwaps(false);  // no hold of the refresh's pacing beside it
  const HWND window = Create(WS_POPUP);
  ASSERT_NE(window, nullptr);
  const HDC dc = GetDC(window);
  PIXELFORMATDESCRIPTOR descriptor{};
  descriptor.nSize = sizeof descriptor;
  descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  descriptor.cColorBits = 24;
  ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &descriptor), &descriptor));
  const HGLRC context = wglCreateContext(dc);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  ASSERT_NE(SetTimer(window, 9, 1, nullptr), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));

  // Before any swap the display is not asked: the timer comes.
  g_Record.FrameAwaited = true;
  EXPECT_TRUE(TimerWaits(window));

  // After a swap whose frame the display has not taken, it does not come,
  // however long it has been due.
  ASSERT_TRUE(SwapBuffers(dc));
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(TimerWaits(window));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(TimerWaits(window));

  // The display took the frame: it comes.
  g_Record.FrameAwaited = false;
  EXPECT_TRUE(TimerWaits(window));

  KillTimer(window, 9);
  ASSERT_TRUE(DestroyWindow(window));
  TestHookPaceSwaps(true);
}

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  reinterpret_cast<std::vector<HMONITOR>*>(data)->push_back(monitor);
  return TRUE;
}

TEST_F(CoreBackEnd, MonitorsAreTheBackEndsWithOnePrimary) {
  struct Case {
    const char* What;
    std::vector<MonitorRecord> Read;
    int Primary;  // which one the core makes primary
  };
  const Case cases[] = {
      {"none marked: the first", {{{0, 0, 640, 480}, false}, {{640, 0, 1280, 480}, false}}, 0},
      {"the second marked", {{{0, 0, 640, 480}, false}, {{640, 0, 1280, 480}, true}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    g_Record.Monitors = c.Read;
    std::vector<HMONITOR> found;
    ASSERT_TRUE(EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&found)));
    ASSERT_EQ(found.size(), c.Read.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      MONITORINFO info{};
      info.cbSize = sizeof info;
      ASSERT_TRUE(GetMonitorInfoA(found[i], &info));
      EXPECT_EQ(info.rcMonitor.left, c.Read[i].Area.left);
      EXPECT_EQ(info.rcMonitor.right, c.Read[i].Area.right);
      EXPECT_EQ((info.dwFlags & MONITORINFOF_PRIMARY) != 0, static_cast<int>(i) == c.Primary);
    }
  }
}

}  // namespace

const BackEnd& ActiveBackEnd() { return RecordingBackEnd; }
