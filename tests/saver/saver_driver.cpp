// Starts the saver the way the program's start-up does, for the end-to-end
// tests: "saver_driver s" runs it full screen, "saver_driver p <id>" as a
// preview inside the X window with that decimal id; with --no-gl-context
// first, no rendering context can be made (the black-window path); with
// --unpaced, buffer swaps are not paced to the display's refresh, so frames
// follow each other as fast as they can be drawn (the benchmarks); with
// --all-cpus, paced frames leave every thread on every CPU (the benchmark of
// the rasteriser's own thread count). main
// returns RunSaver's result, so the static objects are destroyed as at the
// program's exit.
#include "host/run_saver.h"
#include "host/saver_host_state.h"
#include "platform/win32/test_hooks.h"
#include "platform/win32/win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  for (; argc > 1 && argv[1][0] == '-'; --argc, ++argv) {
    if (std::strcmp(argv[1], "--no-gl-context") == 0) {
      TestHookFailGlContext(true);
    } else if (std::strcmp(argv[1], "--unpaced") == 0) {
      TestHookPaceSwaps(false);
    } else if (std::strcmp(argv[1], "--all-cpus") == 0) {
      TestHookShareCpus(false);
    } else {
      break;
    }
  }
  SaverHostState.Instance = GetModuleHandleA(nullptr);
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof(version);
  SaverHostState.IsWin95Family = GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;

  if (argc == 2 && argv[1][0] == 's') return RunSaver(nullptr);
  if (argc == 3 && argv[1][0] == 'p') {
    const unsigned long id = std::strtoul(argv[2], nullptr, 10);
    return RunSaver(HwndFromId(static_cast<std::uint32_t>(id)));
  }
  std::fputs("usage: saver_driver [--no-gl-context] [--unpaced] [--all-cpus] s | p <window id>\n", stderr);
  return 64;
}
