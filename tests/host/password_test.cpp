// The Windows 95-family paths, reached through the platform layer's test
// hooks: the password switch and library, the screen-saver-running state,
// and the verification of a close with its debounce.
#include "host_test_support.h"
#include "platform/win32/test_hooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// The stand-in password prompt: its answer and what it does while it is up
// are the test's choice.
struct Prompt {
  BOOL Answer = FALSE;
  int Calls = 0;
  HWND Window = nullptr;
  bool VerifyingWhileUp = false;
  // Runs inside the prompt call, which lets a test send messages to the window while the outer
  // close is still waiting for its answer.
  std::function<void()> WhileUp;
};
Prompt g_Prompt;

BOOL VerifyScreenSavePwd(HWND window) {
  ++g_Prompt.Calls;
  g_Prompt.Window = window;
  // Sampled here because the flag is down again by the time the close returns to the test.
  g_Prompt.VerifyingWhileUp = SaverHostState.IsVerifying != FALSE;
  // Calling an empty std::function throws, and most tests set none.
  if (g_Prompt.WhileUp) g_Prompt.WhileUp();
  return g_Prompt.Answer;
}

// FARPROC is only a carrier for the address. The host has to call it with this same signature,
// BOOL taking an HWND.
FARPROC AsProc(BOOL (*fn)(HWND)) { return reinterpret_cast<FARPROC>(fn); }

// Unlike DefaultProcWindowTest this fixture makes no window in SetUp, since the loading tests need
// none. Those that do create it themselves or through SwitchPasswordOn.
class Windows95Test : public ::testing::Test {
 protected:
  void SetUp() override {
    TestHookClearModules();
    TestHookClearRegistry();
    TestHookResetScreenSaverRunningLog();
    TestHookSetPlatformId(VER_PLATFORM_WIN32_WINDOWS);
    ResetHostState();
    SaverHostState.IsWin95Family = TRUE;
    // Replacing the whole record also drops a WhileUp left by an earlier test, which may have
    // captured a fixture that no longer exists.
    g_Prompt = Prompt{};
  }
  void TearDown() override {
    if (m_Window != nullptr && IsWindow(m_Window)) DestroyWindow(m_Window);
    TakeAllQueued(nullptr, WM_QUIT);
    // The hooks act on the whole process, so the platform is set back to the NT family for
    // whatever test runs next.
    TestHookSetPlatformId(VER_PLATFORM_WIN32_NT);
    TestHookClearModules();
    TestHookClearRegistry();
  }
  // A password in force, with the prompt above.
  void SwitchPasswordOn() {
    // The switch and the module must be in place before LoadPasswordLibrary, which decides from
    // both whether VerifyPasswordProc gets set.
    TestHookSetRegistryDword("ScreenSaveUsePassword", 1);
    TestHookRegisterModule("PASSWORD.CPL", {{"VerifyScreenSavePwd", AsProc(VerifyScreenSavePwd)}});
    LoadPasswordLibrary();
    ASSERT_NE(SaverHostState.VerifyPasswordProc, nullptr);
    m_Window = CreateDefaultProcWindow();
    ASSERT_NE(m_Window, nullptr);
  }
  HWND m_Window = nullptr;
};

// Each row needs clean hooks and a clean host state, so the loop calls SetUp and TearDown itself,
// in addition to the calls the framework makes around the test.
TEST_F(Windows95Test, ThePasswordLibraryIsLoadedOnlyWhenTheSwitchIsOnAndTheLibraryComplete) {
  struct Case {
    const char* What;
    bool Win95;
    int Switch;  // -1: no value
    int Module;  // 0: none, 1: without the function, 2: complete
    bool Loaded;
  };
  const Case cases[] = {
      {"switch on, complete library", true, 1, 2, true},
      {"switch on, any non-zero value", true, 0x100, 2, true},
      {"switch off", true, 0, 2, false},
      {"no switch in the registry", true, -1, 2, false},
      {"no library", true, 1, 0, false},
      {"library without the check function", true, 1, 1, false},
      {"another platform family", false, 1, 2, false},
  };
  for (const Case& c : cases) {
    SetUp();
    SaverHostState.IsWin95Family = c.Win95 ? TRUE : FALSE;
    if (c.Switch >= 0) TestHookSetRegistryDword("ScreenSaveUsePassword", static_cast<DWORD>(c.Switch));
    // The module is present but exports the function under another name, so the lookup fails. The
    // library must then be let go again, as the load count below checks.
    if (c.Module == 1) TestHookRegisterModule("PASSWORD.CPL", {{"SomethingElse", AsProc(VerifyScreenSavePwd)}});
    if (c.Module == 2) TestHookRegisterModule("PASSWORD.CPL", {{"VerifyScreenSavePwd", AsProc(VerifyScreenSavePwd)}});

    LoadPasswordLibrary();
    // Copied before the release below, which reports to the same log.
    const TestScreenSaverRunningLog log = TestHookScreenSaverRunningLog();
    if (c.Loaded) {
      EXPECT_EQ(SaverHostState.VerifyPasswordProc, &VerifyScreenSavePwd) << c.What;
      EXPECT_EQ(TestHookModuleLoadCount("PASSWORD.CPL"), 1) << c.What;
      EXPECT_EQ(log.Calls, 1) << c.What;
      EXPECT_EQ(log.LastState, 1u) << c.What << ": the running state goes on";
    } else {
      EXPECT_EQ(SaverHostState.VerifyPasswordProc, nullptr) << c.What;
      EXPECT_EQ(SaverHostState.PasswordLibrary, nullptr) << c.What;
      EXPECT_LE(TestHookModuleLoadCount("PASSWORD.CPL"), 0) << c.What << ": nothing stays loaded";
      EXPECT_EQ(log.Calls, 0) << c.What << ": the running state is never touched";
    }

    // Also called for the rows where nothing was loaded, so releasing must be harmless without a
    // library.
    ReleasePasswordLibrary();
    EXPECT_EQ(SaverHostState.VerifyPasswordProc, nullptr) << c.What;
    EXPECT_LE(TestHookModuleLoadCount("PASSWORD.CPL"), 0) << c.What;
    if (c.Loaded) {
      EXPECT_EQ(TestHookScreenSaverRunningLog().LastState, 0u) << c.What << ": and off again";
    }
    TearDown();
  }
}

TEST_F(Windows95Test, LoadingTwiceReleasesTheFirstLoad) {
  SwitchPasswordOn();
  LoadPasswordLibrary();
  // A count of 2 would mean the second load had forgotten the first, and the single release below
  // could not bring it to 0.
  EXPECT_EQ(TestHookModuleLoadCount("PASSWORD.CPL"), 1);
  ReleasePasswordLibrary();
  EXPECT_EQ(TestHookModuleLoadCount("PASSWORD.CPL"), 0);
}

TEST_F(Windows95Test, WithoutAPasswordACloseIsAcceptedAtOnce) {
  m_Window = CreateDefaultProcWindow();
  ASSERT_NE(m_Window, nullptr);
  // The first call already moves the host to the closing state, which is why the same call two
  // lines on is refused. The order of these checks is part of the test.
  EXPECT_TRUE(VerifySaverPassword(m_Window));
  EXPECT_TRUE(SaverHostState.IsClosing);
  EXPECT_FALSE(VerifySaverPassword(m_Window)) << "a saver already closing verifies nothing";
  // With no check function a saver that is not closing answers this message with 1, so the 0 here
  // comes from IsClosing.
  EXPECT_EQ(SaverDefaultProc(m_Window, VerifyPasswordMessage, 0, 0), 0) << "closing: default processing only";
}

TEST_F(Windows95Test, TheRightPasswordClosesTheWindow) {
  SwitchPasswordOn();
  g_Prompt.Answer = TRUE;
  // One WM_CLOSE runs the whole path before it returns: the prompt is asked, IsClosing is set and
  // the window is destroyed.
  SaverDefaultProc(m_Window, WM_CLOSE, 0, 0);
  EXPECT_EQ(g_Prompt.Calls, 1);
  EXPECT_EQ(g_Prompt.Window, m_Window) << "the prompt is given the saver m_Window";
  EXPECT_TRUE(g_Prompt.VerifyingWhileUp);
  EXPECT_FALSE(SaverHostState.IsVerifying);
  EXPECT_TRUE(SaverHostState.IsClosing);
  EXPECT_FALSE(IsWindow(m_Window));
}

TEST_F(Windows95Test, AWrongPasswordKeepsTheWindowAndTakesTheReferencePointAfresh) {
  SwitchPasswordOn();
  g_Prompt.Answer = FALSE;
  // If this distant point stayed after the refusal, the next small pointer movement would count as
  // a long one and bring the prompt straight back.
  SaverHostState.ReferenceCursor = {-5000, -5000};
  EXPECT_EQ(SaverDefaultProc(m_Window, WM_CLOSE, 0, 0), 0);
  EXPECT_TRUE(IsWindow(m_Window));
  EXPECT_FALSE(SaverHostState.IsClosing);
  POINT cursor{};
  GetCursorPos(&cursor);
  EXPECT_EQ(SaverHostState.ReferenceCursor.x, cursor.x);
  EXPECT_EQ(SaverHostState.ReferenceCursor.y, cursor.y);
}

TEST_F(Windows95Test, WhileThePromptIsUpInputClosesNothingAndAnotherCloseIsRefused) {
  SwitchPasswordOn();
  g_Prompt.WhileUp = [this] {
    SaverDefaultProc(m_Window, WM_KEYDOWN, 'A', 0);
    SaverDefaultProc(m_Window, WM_LBUTTONDOWN, 0, 0);
    SaverDefaultProc(m_Window, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(TakeAllQueued(m_Window, WM_CLOSE), 0) << "input posts no close while the prompt is up";
    // This close arrives while IsVerifying is set. Were it let through to the prompt, WhileUp
    // would run again inside itself.
    EXPECT_EQ(SaverDefaultProc(m_Window, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(m_Window)) << "a close during the prompt is refused";
  };
  SaverDefaultProc(m_Window, WM_CLOSE, 0, 0);
  EXPECT_EQ(g_Prompt.Calls, 1) << "the nested close showed no second prompt";
}

TEST_F(Windows95Test, ClosesWithin200MillisecondsOfAPromptAreRefusedWithoutAsking) {
  SwitchPasswordOn();
  EXPECT_FALSE(VerifySaverPassword(m_Window));
  EXPECT_EQ(g_Prompt.Calls, 1);
  EXPECT_FALSE(VerifySaverPassword(m_Window));
  EXPECT_EQ(g_Prompt.Calls, 1) << "refused at once, no prompt";
  // 260 leaves 60 milliseconds beyond the limit of 200, because the tick count advances in coarse
  // steps.
  std::this_thread::sleep_for(std::chrono::milliseconds(260));
  g_Prompt.Answer = TRUE;
  EXPECT_TRUE(VerifySaverPassword(m_Window));
  EXPECT_EQ(g_Prompt.Calls, 2) << "later, the prompt comes again";
}

TEST_F(Windows95Test, TheDebounceHoldsAcrossTheWrapOfTheTickCount) {
  SwitchPasswordOn();
  // A prompt that ended "just before" the 32-bit tick count wrapped.
  SaverHostState.LastVerifyTick = GetTickCount() - 50u;
  // Unsigned arithmetic carries the age over the wrap: at a count of 20 the stored tick is 20 -
  // 50, that is 4294967266, and 20 minus that is 50 again, well under 200. The call is refused
  // with no prompt shown.
  EXPECT_FALSE(VerifySaverPassword(m_Window));
  EXPECT_EQ(g_Prompt.Calls, 0);
}

TEST_F(Windows95Test, AtMostTwoPendingTicksAreRemovedBeforeThePrompt) {
  SwitchPasswordOn();
  // The ticks are posted by hand because posted messages queue up one by one, whereas a real timer
  // does not pile up WM_TIMER messages. Of the three, two are removed and one must be left.
  for (int i = 0; i < 3; ++i) PostMessageA(m_Window, WM_TIMER, 1, 0);
  VerifySaverPassword(m_Window);
  EXPECT_EQ(TakeAllQueued(m_Window, WM_TIMER), 1);
}

TEST_F(Windows95Test, TheCheckMessageAsksThePasswordFunction) {
  SwitchPasswordOn();
  g_Prompt.Answer = TRUE;
  EXPECT_EQ(SaverDefaultProc(m_Window, VerifyPasswordMessage, 0, 0), TRUE);
  g_Prompt.Answer = FALSE;
  EXPECT_EQ(SaverDefaultProc(m_Window, VerifyPasswordMessage, 0, 0), FALSE);
  ReleasePasswordLibrary();
  // The 1 also shows that the accepted check above did not start a close, since a closing saver
  // would answer 0.
  EXPECT_EQ(SaverDefaultProc(m_Window, VerifyPasswordMessage, 0, 0), 1) << "no function: the close may go ahead";
}

}  // namespace
