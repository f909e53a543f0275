// The password-change mode: on Linux there is none; on the Windows 95 family
// the mode calls the platform's password-change dialog of "MPR.DLL".
#include "host/saver_host_state.h"
#include "host/saver_main.h"
#include "platform/win32/test_hooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ChangeCall {
  int Count = 0;
  std::string Provider;
  HWND Owner = nullptr;
  // Starts nonzero, like Reserved2, so the later checks for 0 and null pass only if the call
  // really supplied them.
  DWORD Reserved1 = 99;
  LPVOID Reserved2 = reinterpret_cast<LPVOID>(1);
};
ChangeCall g_Calls;

DWORD PwdChangePasswordA(LPCSTR provider, HWND owner, DWORD reserved1, LPVOID reserved2) {
  // The old count is read before the assignment replaces the whole record, so a second call gives
  // 2.
  g_Calls = {g_Calls.Count + 1, provider, owner, reserved1, reserved2};
  return 0;
}

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

class PasswordChangeTest : public ::testing::Test {
 protected:
  void SetUp() override { g_Calls = {}; }
  void TearDown() override {
    TestHookClearModules();
    // The Linux test sets no platform id itself and relies on this value.
    TestHookSetPlatformId(VER_PLATFORM_WIN32_NT);
  }
  static void OfTheWin95Family() { TestHookSetPlatformId(VER_PLATFORM_WIN32_WINDOWS); }
  static void WithThePasswordDialog() {
    TestHookRegisterModule("MPR.DLL", {{"PwdChangePasswordA", reinterpret_cast<FARPROC>(&PwdChangePasswordA)}});
  }
};

TEST_F(PasswordChangeTest, OnLinuxTheModeIsRefused) {
  // With the dialog available, a count of 0 shows a refusal, not a missing library.
  WithThePasswordDialog();
  EXPECT_EQ(SaverMain(Instance(), "/a"), -1);
  EXPECT_FALSE(SaverHostState.IsWin95Family);
  EXPECT_EQ(g_Calls.Count, 0);
}

TEST_F(PasswordChangeTest, OnTheWin95FamilyTheDialogIsShownForTheSaverPassword) {
  OfTheWin95Family();
  WithThePasswordDialog();
  EXPECT_EQ(SaverMain(Instance(), "-a"), 0);
  EXPECT_TRUE(SaverHostState.IsWin95Family);
  ASSERT_EQ(g_Calls.Count, 1);
  EXPECT_EQ(g_Calls.Provider, "SCRSAVE");
  EXPECT_EQ(g_Calls.Reserved1, 0u);
  EXPECT_EQ(g_Calls.Reserved2, nullptr);
  // No window named: the window in front (none on a bare X server) owns it.
  EXPECT_EQ(g_Calls.Owner, GetForegroundWindow());
  EXPECT_EQ(TestHookModuleLoadCount("MPR.DLL"), 0) << "the library is released after use";
}

TEST_F(PasswordChangeTest, AHandleThatNamesNoWindowGivesTheForegroundWindow) {
  OfTheWin95Family();
  WithThePasswordDialog();
  // The largest 32-bit value, after several blanks.
  EXPECT_EQ(SaverMain(Instance(), "/a   4294967295"), 0);
  ASSERT_EQ(g_Calls.Count, 1);
  EXPECT_EQ(g_Calls.Owner, GetForegroundWindow());
}

TEST_F(PasswordChangeTest, WithoutTheLibraryOrItsFunctionNothingIsShownAndTheModeStillSucceeds) {
  OfTheWin95Family();
  EXPECT_EQ(SaverMain(Instance(), "/a"), 0);
  // The second run finds the library but not the name; the count below covers both runs.
  TestHookRegisterModule("MPR.DLL", {{"SomethingElse", reinterpret_cast<FARPROC>(&PwdChangePasswordA)}});
  EXPECT_EQ(SaverMain(Instance(), "/a"), 0);
  EXPECT_EQ(g_Calls.Count, 0);
  EXPECT_EQ(TestHookModuleLoadCount("MPR.DLL"), 0) << "the library is released after use";
}

}  // namespace
