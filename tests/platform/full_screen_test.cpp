// The full-screen window as other programs and the user see it: the size of
// the root, override-redirect, found by class and title (also from another
// process), holding the keyboard and pointer grabs, with input arriving as
// the platform's messages and activation following the focus.
// NOTE: GoogleTest comes before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"
#include "tests/support/x11_driver/x11_driver.h"

#include <X11/extensions/Xfixes.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// Creates a real full-screen window on the X server, acts on it from outside through xdotool or a
// second X connection, and checks what comes back. The tests share one recording of window
// messages, so the usual order is to clear it, act, pump the queue until the expected message
// appears, then inspect it. Pumping matters because input reaches the recording only while this
// process handles its events. The last test reverses the roles: a child process owns the window
// and this process finds it and ends it.
extern char** environ;

using namespace x11_driver;

namespace {

constexpr const char* SaverClass = "WindowsScreenSaverClass";

// The full-screen window of this process, as the saver creates it.
class FullScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterRecordingClass(SaverClass); }

  void SetUp() override {
    ASSERT_NE(X11Display(), nullptr);
    ClearRecording();
    // The clip box of the screen's DC gives the root's rectangle, and SIMPLEREGION means it is one
    // non-empty rectangle. The window takes its position and size from it.
    HDC screenDc = GetDC(nullptr);
    ASSERT_EQ(GetClipBox(screenDc, &m_Screen), SIMPLEREGION);
    ReleaseDC(nullptr, screenDc);
    m_Window = CreateWindowExA(WS_EX_TOPMOST, SaverClass, "Screen Saver",
                               WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, m_Screen.left, m_Screen.top,
                               m_Screen.right - m_Screen.left, m_Screen.bottom - m_Screen.top, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(m_Window, nullptr);
    // Waiting for the first paint lets the window's start-up messages pass before a test acts on
    // it.
    PumpUntil([&] { return CountRecorded(WM_PAINT, m_Window) > 0; }, 2000);
  }
  void TearDown() override {
    DestroyWindow(m_Window);
    // Handles what the destruction leaves in the queue, so that it does not run into the next
    // test.
    PumpFor(20);
  }

  // Runs xdotool and lets the events arrive.
  void Xdotool(const std::string& arguments) {
    // Zero means xdotool ran and succeeded. Nothing is pumped here, so callers must pump before
    // looking at the recording. A failed assertion leaves only this helper, not the calling test.
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
  }

  HWND m_Window = nullptr;
  RECT m_Screen{};
};

TEST_F(FullScreen, CoversTheRootAndOthersFindItByClassAndTitle) {
  EXPECT_EQ(m_Screen.left, 0);
  EXPECT_EQ(m_Screen.top, 0);
  EXPECT_EQ(m_Screen.right, 1280);
  EXPECT_EQ(m_Screen.bottom, 720);
  RECT client{};
  ASSERT_TRUE(GetClientRect(m_Window, &client));
  EXPECT_EQ(client.right, 1280);
  EXPECT_EQ(client.bottom, 720);

  // With -int the window id is printed in decimal, the form std::to_string gives; the default is
  // hexadecimal.
  std::string info = CommandOutput("xwininfo -int -name 'Screen Saver'");
  EXPECT_NE(info.find("Window id: " + std::to_string(XWindowOfHandle(m_Window))), std::string::npos) << info;
  EXPECT_NE(info.find("Width: 1280"), std::string::npos) << info;
  EXPECT_NE(info.find("Height: 720"), std::string::npos) << info;
  EXPECT_NE(info.find("Absolute upper-left X:  0"), std::string::npos) << info;
  EXPECT_NE(info.find("Override Redirect State: yes"), std::string::npos) << info;
  EXPECT_NE(info.find("Map State: IsViewable"), std::string::npos) << info;
  EXPECT_EQ(std::stoul(CommandOutput("xdotool search --class WindowsScreenSaverClass")), XWindowOfHandle(m_Window));
  EXPECT_EQ(FindWindowA(SaverClass, "Screen Saver"), m_Window);
  EXPECT_EQ(FindWindowA("windowsscreensaverclass", "screen saver"), m_Window) << "names match without case";
  EXPECT_EQ(FindWindowA(SaverClass, "Preview"), nullptr);
  EXPECT_EQ(FindWindowA("OtherClass", "Screen Saver"), nullptr);
}

TEST_F(FullScreen, HoldsTheKeyboardAndPointerGrabs) {
  RawXClient other;
  // The server answers AlreadyGrabbed only when a different client holds the grab, hence the
  // second connection.
  EXPECT_EQ(other.TryGrabKeyboard(), AlreadyGrabbed);
  int pointer = XGrabPointer(other.Connection(), DefaultRootWindow(other.Connection()), False, ButtonPressMask,
                             GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  EXPECT_EQ(pointer, AlreadyGrabbed);
  DestroyWindow(m_Window);
  PumpFor(20);
  EXPECT_EQ(other.TryGrabKeyboard(), GrabSuccess) << "the grab ends with the window";
  other.UngrabKeyboard();
}

struct KeyCase {
  const char* Keys;
  UINT Message;
  WPARAM VirtualKey;
};

TEST_F(FullScreen, KeysArriveAsKeyDownOrSysKeyDownWithAlt) {
  // The first key press recorded is what counts. For "shift+b" that is Shift itself (0x10), and
  // for "alt+x" it is Alt (0x12), already a system key. F10 is a system key even without Alt.
  const KeyCase cases[] = {
      {"a", WM_KEYDOWN, 'A'},         {"Escape", WM_KEYDOWN, 0x1B}, {"space", WM_KEYDOWN, 0x20},
      {"Return", WM_KEYDOWN, 0x0D},   {"F1", WM_KEYDOWN, 0x70},     {"shift+b", WM_KEYDOWN, 0x10},
      {"alt+x", WM_SYSKEYDOWN, 0x12}, {"F10", WM_SYSKEYDOWN, 0x79},
  };
  for (const KeyCase& item : cases) {
    ClearRecording();
    Xdotool(std::string("key ") + item.Keys);
    ASSERT_TRUE(PumpUntil([&] { return CountRecorded(WM_KEYUP) + CountRecorded(WM_SYSKEYUP) >= 1; }, 2000))
        << item.Keys;
    // A chord releases two keys and the wait above ends at the first. This takes in the rest, so
    // that it cannot count for the next case.
    PumpFor(20);
    const RecordedMessage* first = nullptr;
    for (auto& message : Recorded()) {
      if (message.Message == WM_KEYDOWN || message.Message == WM_SYSKEYDOWN) {
        first = &message;
        break;
      }
    }
    ASSERT_NE(first, nullptr) << item.Keys;
    EXPECT_EQ(first->Message, item.Message) << item.Keys;
    EXPECT_EQ(first->WParam, item.VirtualKey) << item.Keys;
    EXPECT_EQ(first->Window, m_Window);
    // The low 16 bits of LParam hold the repeat count; the bits above carry other key data.
    EXPECT_EQ(first->LParam & 0xFFFF, 1) << "repeat count";
  }
  // TranslateMessage turns a key with a character into WM_CHAR.
  ClearRecording();
  Xdotool("key q");
  ASSERT_TRUE(PumpUntil([&] { return CountRecorded(WM_CHAR) == 1; }, 2000));
  for (auto& message : Recorded()) {
    if (message.Message == WM_CHAR) {
      // The character is the lower-case 'q' as typed, while key messages carry the virtual key, as
      // 'A' does for "a" above.
      EXPECT_EQ(message.WParam, static_cast<WPARAM>('q'));
    }
  }
}

TEST_F(FullScreen, PointerArrivesAsMovesAndButtonsAndIsReadInRootCoordinates) {
  Xdotool("mousemove 300 200");
  ASSERT_TRUE(PumpUntil([&] { return CountRecorded(WM_MOUSEMOVE) > 0; }, 2000));
  POINT point{};
  // Reads the position in root coordinates. The window's corner is at 0,0, so the client
  // coordinates in the move below are the same numbers.
  ASSERT_TRUE(GetCursorPos(&point));
  EXPECT_EQ(point.x, 300);
  EXPECT_EQ(point.y, 200);
  ClearRecording();
  Xdotool("mousemove 310 207");
  ASSERT_TRUE(PumpUntil([&] { return CountRecorded(WM_MOUSEMOVE) > 0; }, 2000));
  const RecordedMessage& move = Recorded().back();
  EXPECT_EQ(LOWORD(move.LParam), 310);
  EXPECT_EQ(HIWORD(move.LParam), 207);

  const std::pair<int, UINT> buttons[] = {{1, WM_LBUTTONDOWN}, {2, WM_MBUTTONDOWN}, {3, WM_RBUTTONDOWN}};
  for (auto [button, message] : buttons) {
    ClearRecording();
    Xdotool("click " + std::to_string(button));
    // The copy "message = message" is there because C++17 lambdas cannot capture a structured
    // binding directly.
    ASSERT_TRUE(PumpUntil([&, message = message] { return CountRecorded(message) == 1; }, 2000)) << button;
    PumpFor(20);
    // Each release message is numbered one above its press: WM_LBUTTONDOWN is 0x201 and
    // WM_LBUTTONUP 0x202.
    EXPECT_EQ(CountRecorded(message + 1), 1) << "the button's release";
  }
  ClearRecording();
  Xdotool("click 4");  // the wheel has no message here
  // An absence cannot be waited for, so this gives a stray message a fixed time to arrive.
  PumpFor(50);
  EXPECT_EQ(CountRecorded(WM_LBUTTONDOWN) + CountRecorded(WM_MBUTTONDOWN) + CountRecorded(WM_RBUTTONDOWN), 0);
}

TEST_F(FullScreen, HiddenCursorIsInvisibleOverTheWindow) {
  Display* display = X11Display();
  int eventBase = 0, errorBase = 0;
  if (!XFixesQueryExtension(display, &eventBase, &errorBase)) GTEST_SKIP() << "no XFixes";
  // XFixes returns the cursor shown at the pointer's position, so the pointer must be over the
  // window: 640,360 is the middle of 1280 by 720.
  Xdotool("mousemove 640 360");
  PumpFor(20);
  SetCursor(nullptr);
  PumpFor(20);
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  ASSERT_NE(image, nullptr);
  int visiblePixels = 0;
  for (int i = 0; i < image->width * image->height; ++i) {
    // Pixels are ARGB with alpha in the top byte: 0xFF000000 >> 24 is 255 and counts as visible,
    // while a fully transparent pixel gives 0.
    if ((image->pixels[i] >> 24) != 0) ++visiblePixels;
  }
  XFree(image);
  EXPECT_EQ(visiblePixels, 0);
  // Shown again, the cursor over the window has visible pixels.
  SetCursor(reinterpret_cast<HCURSOR>(1));
  PumpFor(20);
  image = XFixesGetCursorImage(display);
  ASSERT_NE(image, nullptr);
  visiblePixels = 0;
  for (int i = 0; i < image->width * image->height; ++i) {
    if ((image->pixels[i] >> 24) != 0) ++visiblePixels;
  }
  XFree(image);
  EXPECT_GT(visiblePixels, 0);
}

// Our own grabs are no change of activation; taking the focus is, and so is
// another program taking it away.
TEST_F(FullScreen, ActivationFollowsTheFocusButNotOurGrabs) {
  // Gives an activation message wrongly caused by the grab time to show up before the count is
  // checked.
  PumpFor(50);
  EXPECT_EQ(CountRecorded(WM_ACTIVATEAPP), 0) << "the grab alone changed activation";
  ASSERT_TRUE(SetForegroundWindow(m_Window));
  ASSERT_TRUE(PumpUntil([&] { return CountRecorded(WM_ACTIVATEAPP) == 1; }, 2000));
  EXPECT_EQ(Recorded().back().WParam, 1u);
  EXPECT_EQ(GetForegroundWindow(), m_Window);

  RawXClient other;
  Window elsewhere = other.CreateForeignWindow(50, 50);
  XSetInputFocus(other.Connection(), elsewhere, RevertToParent, CurrentTime);
  // Requests on the other connection are buffered there, and pumping ours does not send them.
  // XSync makes the server carry out the focus change first.
  XSync(other.Connection(), False);
  ASSERT_TRUE(PumpUntil([&] { return CountRecorded(WM_ACTIVATEAPP) == 2; }, 2000));
  EXPECT_EQ(Recorded().back().Message, WM_ACTIVATEAPP);
  EXPECT_EQ(Recorded().back().WParam, 0u);
}

// A full-screen window of another process is found by class and title, and
// a key press there ends that process normally.
TEST(FullScreenOfAnotherProcess, IsFoundByClassAndTitle) {
  ASSERT_NE(X11Display(), nullptr);
  std::string probe = std::string(std::getenv("ZORVANE_BINARY_DIR")) + "/platform_probe";
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end, through which it reports its window.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* argv[] = {probe.data(), const_cast<char*>("full-screen"), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, probe.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copy of the write end; otherwise the read would never see end of file
  // if the child died without printing.
  close(out[1]);
  char line[64] = {0};
  // Blocks until the child prints, which also tells that its window exists. Reading one byte less
  // than the buffer keeps the final zero for std::stoul.
  ssize_t got = read(out[0], line, sizeof line - 1);
  close(out[0]);
  ASSERT_GT(got, 0) << "the probe printed no handle";
  HWND theirs = HandleOfXWindow(std::stoul(line));
  EXPECT_EQ(FindWindowA(SaverClass, "Screen Saver"), theirs);
  EXPECT_TRUE(IsWindow(theirs));
  char title[64];
  EXPECT_EQ(GetWindowTextA(theirs, title, sizeof title), 12);
  EXPECT_STREQ(title, "Screen Saver");
  EXPECT_TRUE(SetForegroundWindow(theirs));

  ASSERT_EQ(std::system("xdotool key Escape"), 0);
  int status = 0;
  // Polls for at most 200 times 10 ms, about two seconds. The call that returns the child's pid
  // also reaps it and fills in the status.
  for (int i = 0; i < 200 && waitpid(child, &status, WNOHANG) == 0; ++i) usleep(10000);
  // Zero means the child still runs. If the loop has already reaped it, this call returns -1
  // instead and the status stays as it was.
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the probe did not end on a key";
  }
  // Tells a normal exit from death by a signal; the exit code is meaningful only for the former.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  PumpFor(20);
  EXPECT_FALSE(IsWindow(theirs));
  EXPECT_EQ(FindWindowA(SaverClass, "Screen Saver"), nullptr);
}

}  // namespace
