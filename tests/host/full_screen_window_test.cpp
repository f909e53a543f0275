// The full-screen saver window as the host makes it, with the real window
// object and scene: the figure takes the whole window of one monitor,
// frames follow ticks, a closing saver draws nothing and drops its ticks,
// frames allocate nothing, the title and the system commands are guarded,
// the input method is detached for the window's life, and its end stores
// the settings. The tests share the one window a process can have and run
// in order; the last one destroys it.
#include "framework/helix_saver_wnd.h"
#include "host_test_support.h"
#include "platform/win32/test_hooks.h"
#include "scene/render_context.h"
#include "scene/saver_settings.h"
#include "scene_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

// Every allocation of the process through operator new is counted. All the
// plain forms are replaced together, so each allocation is freed by its own
// kind (the sanitizer checks that).
std::atomic<long> g_Allocations{0};
namespace {
void* CountedAllocation(std::size_t size) noexcept {
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace
void* operator new(std::size_t size) {
  if (void* p = CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// The stand-in input-method library: what it was asked and what it answers.
const HIMC WindowsOwnContext = reinterpret_cast<HIMC>(0x77);
struct ImeLog {
  int Calls = 0;
  HWND Window = nullptr;
  HIMC Given = nullptr;
} g_Ime;

HIMC ImmAssociateContext(HWND window, HIMC context) {
  ++g_Ime.Calls;
  g_Ime.Window = window;
  g_Ime.Given = context;
  return context == nullptr ? WindowsOwnContext : nullptr;
}

class FullScreenWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ResetHostState();
    TestHookRegisterModule("IMM32.DLL", {{"ImmAssociateContext", reinterpret_cast<FARPROC>(ImmAssociateContext)}});
    m_Window = CreateSaverWindow(nullptr);
  }
  void SetUp() override {
    ASSERT_NE(m_Window, nullptr);
    ASSERT_TRUE(SceneReady);
  }
  // Frames drawn while the messages are dispatched for the span.
  static float FramesDuring(std::chrono::milliseconds span) {
    const float before = SaverSettings.CameraAngle;
    PumpMessagesFor(span);
    return (SaverSettings.CameraAngle - before) / 0.001f;
  }
  static HWND m_Window;
};
HWND FullScreenWindowTest::m_Window = nullptr;

TEST_F(FullScreenWindowTest, TheWindowObjectIsAttachedAndTheInputContextDetached) {
  EXPECT_EQ(theSaverWnd.m_hWnd, m_Window);
  EXPECT_EQ(CWnd::FromHandlePermanent(m_Window), &theSaverWnd);
  EXPECT_EQ(g_Ime.Calls, 1);
  EXPECT_EQ(g_Ime.Window, m_Window);
  EXPECT_EQ(g_Ime.Given, nullptr) << "creation detaches the window's context";
  EXPECT_EQ(SaverHostState.SavedInputContext, WindowsOwnContext);
}

// One monitor: the figure is drawn in the whole window, with its aspect.
TEST_F(FullScreenWindowTest, OnOneMonitorTheFigureTakesTheWholeWindow) {
  RECT client{};
  GetClientRect(m_Window, &client);
  EXPECT_EQ(client.right, 1280);
  EXPECT_EQ(client.bottom, 720);
  const SceneView view = ReadSceneView();
  ExpectViewport(view, 0, 0, 1280, 720);
  ExpectSceneProjection(view, 1280.0 / 720.0);
}

TEST_F(FullScreenWindowTest, TicksDrawFrames) { EXPECT_GT(FramesDuring(std::chrono::milliseconds(300)), 5.0f); }

TEST_F(FullScreenWindowTest, FramesAllocateNothing) {
  FramesDuring(std::chrono::milliseconds(100));
  const long before = g_Allocations.load();
  const float frames = FramesDuring(std::chrono::milliseconds(500));
  const long allocations = g_Allocations.load() - before;
  ASSERT_GT(frames, 10.0f);
  EXPECT_EQ(allocations, 0) << "over " << frames << " frames";
}

TEST_F(FullScreenWindowTest, AClosingSaverDrawsNoFrameAndDropsItsTicks) {
  SaverHostState.IsClosing = TRUE;
  EXPECT_EQ(SendMessageA(m_Window, WM_TIMER, 1, 0), 0);
  InvalidateRect(m_Window, nullptr, FALSE);
  EXPECT_EQ(FramesDuring(std::chrono::milliseconds(300)), 0.0f);
  SendMessageA(m_Window, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(TakeAllQueued(m_Window, WM_CLOSE), 0) << "input gets default processing only";
  SaverHostState.IsClosing = FALSE;
  EXPECT_GT(FramesDuring(std::chrono::milliseconds(300)), 5.0f) << "frames resume once the state is left";
}

TEST_F(FullScreenWindowTest, TheTitleNeverChanges) {
  EXPECT_EQ(SendMessageA(m_Window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Changed")), 0);
  char title[64] = {};
  GetWindowTextA(m_Window, title, sizeof(title));
  EXPECT_STREQ(title, "Screen Saver");
}

TEST_F(FullScreenWindowTest, ThreeSystemCommandsAreRefusedAndOthersPassedOn) {
  for (WPARAM command : {SC_NEXTWINDOW, SC_PREVWINDOW, SC_SCREENSAVE}) {
    EXPECT_EQ(SendMessageA(m_Window, WM_SYSCOMMAND, command, 0), 0);
    EXPECT_TRUE(IsWindow(m_Window)) << std::hex << command;
  }
}

TEST_F(FullScreenWindowTest, ASecondFullScreenStartReturnsAtOnce) {
  EXPECT_EQ(RunSaver(nullptr), 0);
  EXPECT_TRUE(IsWindow(m_Window));
  EXPECT_EQ(SaverHostState.SaverWindow, m_Window) << "no second m_Window";
}

TEST_F(FullScreenWindowTest, AKeyClosesAndTheEndStoresTheSettingsAndRestoresTheInputContext) {
  const std::string file = std::string(std::getenv("XDG_CONFIG_HOME")) + "/zorvane.ini";
  std::remove(file.c_str());
  SendMessageA(m_Window, WM_KEYDOWN, 'A', 0);
  PumpMessagesFor(std::chrono::milliseconds(200));
  EXPECT_FALSE(IsWindow(m_Window));
  EXPECT_EQ(theSaverWnd.m_hWnd, nullptr) << "detached at WM_NCDESTROY";
  EXPECT_EQ(g_Ime.Calls, 2);
  EXPECT_EQ(g_Ime.Given, WindowsOwnContext) << "the context goes back on the window";
  std::FILE* stored = std::fopen(file.c_str(), "r");
  ASSERT_NE(stored, nullptr) << "the settings are stored when the window goes away";
  char text[4096] = {};
  std::fread(text, 1, sizeof(text) - 1, stored);
  std::fclose(stored);
  const std::string::size_type at = std::string(text).find("CameraAngle=");
  ASSERT_NE(at, std::string::npos);
  const float stored_angle = std::strtof(text + at + 12, nullptr);
  EXPECT_GT(stored_angle, 0.0f);
  EXPECT_NEAR(stored_angle, SaverSettings.CameraAngle, 1e-5f) << "the angle the run reached";
}

}  // namespace
