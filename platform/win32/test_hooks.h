// Hooks through which tests reach the paths that only the Windows 95 family
// takes: the platform id that the version query reports, registry values, and
// run-time modules registered in-process. Test code only; nothing in the
// program or its configuration calls these.
#pragma once

#include "platform/win32/win32.h"

#include <initializer_list>

struct TestModuleExport {
  const char* Name;
  FARPROC Proc;
};

// Makes GetVersionExA report the given platform id (2, not of the Windows 95
// family, is what Linux reports when no hook is set).
void TestHookSetPlatformId(DWORD platformId);

// Gives "Control Panel\Desktop" under HKEY_CURRENT_USER a DWORD value; the key
// then opens. TestHookClearRegistry removes every value and the key again.
void TestHookSetRegistryDword(const char* valueName, DWORD value);
void TestHookClearRegistry();

// Registers an in-process module that LoadLibraryA/GetModuleHandleA find by
// name (case-insensitive) and whose exports GetProcAddress finds.
void TestHookRegisterModule(const char* name, std::initializer_list<TestModuleExport> exports);
void TestHookClearModules();
// How many loads of a registered module are not yet freed (-1: not registered).
int TestHookModuleLoadCount(const char* name);

// The last state SystemParametersInfoA(SPI_SCREENSAVERRUNNING) was given, and
// how many times it was called.
struct TestScreenSaverRunningLog {
  int Calls;
  UINT LastState;
};
TestScreenSaverRunningLog TestHookScreenSaverRunningLog();
void TestHookResetScreenSaverRunningLog();

// Makes wglCreateContext fail (true) or work again (false), for the
// black-window path.
void TestHookFailGlContext(bool fail);

// Paces buffer swaps to the display's refresh (true, as the program runs)
// or lets every frame follow the last at once (false), for the benchmarks
// that measure how fast frames can be drawn.
void TestHookPaceSwaps(bool pace);

// Lets paced frames choose how many CPUs the process's threads may use
// (true, as the program runs) or leaves every thread on every CPU (false),
// for the benchmarks that measure the rasteriser's own thread count.
void TestHookShareCpus(bool share);

// Calls `hook` with the name of each temporary file that WritePrivateProfileStringA
// creates, between its creation and its lock, where another process may take
// it for a stale one; nullptr removes the hook.
void TestHookProfileTemporaryCreated(void (*hook)(const char* path));
