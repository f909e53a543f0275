// The kernel-style services: version and platform family, the registry,
// run-time modules, the screen-saver-running state, registered messages,
// character stepping, the command line and the tick count.
#include "platform/win32/test_hooks.h"
#include "platform/win32/win32.h"
#include "tests/support/x11_driver/x11_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using x11_driver::CommandOutput;

namespace {

// Holds the layer's process-level calls to fixed expectations, some within this process and some
// by starting the probe program and reading what it prints. ZORVANE_BINARY_DIR has to name the
// folder that holds the probe, and the command-line test also needs ZORVANE_SCRATCH. The platform
// id, registry values and modules that tests see come from hooks that change process-wide state,
// so the tests that set them put the defaults back.
std::string Probe() { return std::string(std::getenv("ZORVANE_BINARY_DIR")) + "/platform_probe"; }

TEST(Version, ReportsNotOfTheWindows95FamilyUnlessAHookSaysSo) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_GT(info.dwMajorVersion, 0u) << "the kernel's release number";
  TestHookSetPlatformId(VER_PLATFORM_WIN32_WINDOWS);
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_WINDOWS);
  TestHookSetPlatformId(VER_PLATFORM_WIN32_NT);
  // The caller states the record's size in this field; the earlier calls passed because it held
  // sizeof info.
  info.dwOSVersionInfoSize = 100;
  EXPECT_FALSE(GetVersionExA(&info)) << "a record of another size";
  EXPECT_FALSE(GetVersionExA(nullptr));
}

TEST(Registry, DesktopKeyIsMissingUnlessAHookGaveItValues) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);

  TestHookSetRegistryDword("ScreenSaveUsePassword", 1);
  // One value set by the hook is enough to make the key exist, and its path is matched without
  // regard to case.
  ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "control panel\\desktop", &key), ERROR_SUCCESS);
  DWORD type = 0, value = 0, size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(value, 1u);
  EXPECT_EQ(size, 4u);
  // Zero capacity with a null buffer is a question, not a short buffer, so the answer is success
  // and not ERROR_MORE_DATA.
  size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u) << "a null buffer asks for the size";
  // Two bytes cannot hold the four-byte value; the 0xAA filler shows whether the refused read
  // touched the buffer.
  BYTE small[2] = {0xAA, 0xAA};
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(small[0], 0xAA) << "a short buffer is not written";
  EXPECT_EQ(RegQueryValueExA(key, "NoSuchValue", nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  HKEY other = nullptr;
  EXPECT_NE(RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel\\Mouse", &other), ERROR_SUCCESS);

  TestHookClearRegistry();
  EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key), ERROR_FILE_NOT_FOUND);
}

// Nothing resets this count, so the test that expects 1 relies on making the one call.
int g_Calls = 0;
void CountCall() { ++g_Calls; }

TEST(Modules, PlatformLibrariesAreAbsentOnLinux) {
  for (const char* name : {"PASSWORD.CPL", "MPR.DLL", "IMM32.DLL", "mpr", "imm32.dll"}) {
    EXPECT_EQ(LoadLibraryA(name), nullptr) << name;
    EXPECT_EQ(GetModuleHandleA(name), nullptr) << name;
  }
  // A null name asks for the program's own module. The shift below gives zero when the handle is
  // under 0x80000000, which a signed 32-bit LONG carries without loss.
  HMODULE self = GetModuleHandleA(nullptr);
  ASSERT_NE(self, nullptr);
  // The instance survives GetWindowLongA(GWL_HINSTANCE), a 32-bit LONG.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(self) >> 31, 0u);
  EXPECT_EQ(GetProcAddress(self, "VerifyScreenSavePwd"), nullptr);
  EXPECT_FALSE(FreeLibrary(self));
}

TEST(Modules, HookRegisteredModulesLoadFindAndCountLoads) {
  TestHookRegisterModule("PASSWORD.CPL", {{"VerifyScreenSavePwd", CountCall}});
  TestHookRegisterModule("MPR.DLL", {{"PwdChangePasswordA", CountCall}});
  HMODULE password = GetModuleHandleA("password.cpl");
  ASSERT_NE(password, nullptr) << "a registered module is present without loading it";
  EXPECT_EQ(TestHookModuleLoadCount("PASSWORD.CPL"), 0);
  EXPECT_EQ(LoadLibraryA("PASSWORD.CPL"), password);
  EXPECT_EQ(TestHookModuleLoadCount("PASSWORD.CPL"), 1);
  HMODULE mpr = LoadLibraryA("mpr");  // no extension means .DLL
  ASSERT_NE(mpr, nullptr);
  EXPECT_NE(mpr, password);
  FARPROC verify = GetProcAddress(password, "VerifyScreenSavePwd");
  ASSERT_NE(verify, nullptr);
  verify();
  EXPECT_EQ(g_Calls, 1);
  EXPECT_EQ(GetProcAddress(password, "PwdChangePasswordA"), nullptr) << "exports belong to their module";
  EXPECT_EQ(GetProcAddress(password, "verifyscreensavepwd"), nullptr) << "export names keep their case";
  // One load was made, so the first free takes the count from 1 to 0 and the second finds nothing
  // to give back.
  EXPECT_TRUE(FreeLibrary(password));
  EXPECT_FALSE(FreeLibrary(password)) << "freed more often than loaded";
  EXPECT_EQ(TestHookModuleLoadCount("PASSWORD.CPL"), 0);
  TestHookClearModules();
  EXPECT_EQ(LoadLibraryA("PASSWORD.CPL"), nullptr);
  EXPECT_EQ(TestHookModuleLoadCount("PASSWORD.CPL"), -1);
}

TEST(ScreenSaverRunning, IsOnlyNotedOnLinux) {
  TestHookResetScreenSaverRunningLog();
  // 5 is neither TRUE nor FALSE, so the first check passes only if the call wrote the old state
  // here.
  BOOL previous = 5;
  EXPECT_TRUE(SystemParametersInfoA(SPI_SCREENSAVERRUNNING, TRUE, &previous, 0));
  EXPECT_EQ(previous, FALSE);
  EXPECT_TRUE(SystemParametersInfoA(SPI_SCREENSAVERRUNNING, FALSE, &previous, 0));
  EXPECT_EQ(previous, TRUE);
  EXPECT_FALSE(SystemParametersInfoA(1234, 0, nullptr, 0));
  TestScreenSaverRunningLog log = TestHookScreenSaverRunningLog();
  EXPECT_EQ(log.Calls, 2);
  EXPECT_EQ(log.LastState, 0u);
}

TEST(RegisteredMessages, NumbersAreStableAcrossProcessesAndDistinct) {
  UINT autoPlay = RegisterWindowMessageA("QueryCancelAutoPlay");
  // Win32 keeps 0xC000 to 0xFFFF for registered strings, and 0 reports failure.
  EXPECT_GE(autoPlay, 0xC000u);
  EXPECT_LE(autoPlay, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessageA("querycancelautoplay"), autoPlay);
  EXPECT_NE(RegisterWindowMessageA("SomethingElse"), autoPlay);
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
  EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
  // The probe registers the name in a process of its own and must arrive at the same number. stoul
  // stops at the newline it prints.
  std::string theirs = CommandOutput("'" + Probe() + "' register-message QueryCancelAutoPlay");
  EXPECT_EQ(std::stoul(theirs), autoPlay);
}

struct StepCase {
  const char* Text;
  int Step;
};

// Broken sequences step by one byte, so a loop over bad text still moves on. E2 82 promises three
// bytes but the terminator comes third, so the step is 1, not 3.
TEST(CharNext, StepsOverOneUtf8CharacterAndNeverPastTheEnd) {
  const StepCase cases[] = {
      {"a", 1},
      {"\xC3\xA9x", 2},         // é
      {"\xE2\x82\xAC", 3},      // €
      {"\xF0\x9F\x98\x80", 4},  // an emoji
      {"\xC3", 1},              // cut short by the end
      {"\xE2\x82", 1},          // cut short by the end
      {"\x80z", 1},             // a stray continuation byte
      {"\xFF\x80", 1},          // never a lead byte
      {"\xC0\x80", 1},          // an overlong form
      {"", 0},                  // at the end it stays
  };
  for (const StepCase& item : cases) {
    EXPECT_EQ(CharNextA(item.Text) - item.Text, item.Step) << "case " << (&item - cases);
  }
}

TEST(CommandLine, JoinsArgumentsWithBlanksAndQuotesAProgramNameWithABlank) {
  EXPECT_EQ(CommandOutput("'" + Probe() + "' command-line /p 123"), Probe() + " command-line /p 123\n");
  namespace fs = std::filesystem;
  fs::path dir = fs::path(std::getenv("ZORVANE_SCRATCH")) / "dir with blank";
  fs::create_directories(dir);
  fs::copy_file(Probe(), dir / "probe", fs::copy_options::overwrite_existing);
  std::string path = (dir / "probe").string();
  // The single quotes are for the shell and do not reach the probe; the double quotes expected
  // here are added by GetCommandLineA, around the program name alone.
  EXPECT_EQ(CommandOutput("'" + path + "' command-line /s"), "\"" + path + "\" command-line /s\n");
  // Our own command line starts with this test program's name.
  std::string mine = GetCommandLineA();
  EXPECT_NE(mine.find("platform_process_services_test"), std::string::npos) << mine;
}

TEST(Ticks, AdvanceWithTimeAndSleepZeroReturns) {
  DWORD before = GetTickCount();
  Sleep(0);
  Sleep(25);
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x0000000A is
  // 26.
  DWORD elapsed = GetTickCount() - before;
  EXPECT_GE(elapsed, 24u);
  EXPECT_LT(elapsed, 5000u);
}

}  // namespace
