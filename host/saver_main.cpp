// The start of the program: the mode that the command-line tail names, and
// its run (saver_main.h).
#include "host/saver_main.h"

#include "host/command_line.h"
#include "host/config_dialog.h"
#include "host/password_change.h"
#include "host/preview_words.h"
#include "host/run_saver.h"
#include "host/saver_host_state.h"
#include "host/usage.h"

#include <cstdio>
#include <string>

namespace {

// True for a handle that is given and names a window.
bool NamesWindow(HWND window) { return window != nullptr && IsWindow(window); }

const char* SkipSpaces(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

// Asks the platform its family once, before any mode runs.
BOOL IsOfWin95Family() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

// The mode named by the first character of the tail that is not a separator.
int RunMode(const char* tail) {
  for (const char* p = tail;; ++p) {
    switch (*p) {
      case '\0':
        return ShowConfigDialog(nullptr);
      case ' ':
      case '-':
      case '/':
        continue;
      case 'S':
      case 's':
        return RunSaver(nullptr);
      case 'C':
      case 'c': {
        HWND owner = p[1] == ':' ? ParseWindowHandle(p + 2) : nullptr;
        if (!NamesWindow(owner)) owner = GetForegroundWindow();
        return ShowConfigDialog(owner);
      }
      case 'P':
      case 'p':
      case 'L':
      case 'l': {
        const char* id = SkipSpaces(p + 1);
        HWND parent = ParseWindowHandle(id);
        if (!NamesWindow(parent)) return -1;
        // Words the saver cannot run with end the mode before its window is
        // made, with the code of every other refusal.
        std::string refusal;
        if (!TakeWordsAfterPreviewId(id, &refusal)) {
          std::fprintf(stderr, "zorvane: %s\n", refusal.c_str());
          return -1;
        }
        return RunSaver(parent);
      }
      case 'A':
      case 'a': {
        if (!SaverHostState.IsWin95Family) return -1;
        HWND owner = ParseWindowHandle(SkipSpaces(p + 1));
        if (!NamesWindow(owner)) owner = GetForegroundWindow();
        ChangeSaverPassword(owner);
        return 0;
      }
      default:
        ShowUsage();
        return -1;
    }
  }
}

}  // namespace

int SaverMain(HINSTANCE instance, const char* tail) {
  SaverHostState.Instance = instance;
  SaverHostState.IsWin95Family = IsOfWin95Family();
  // NOTE: the fault guard is the platform's own here: a fatal signal gets the
  // default report and ends the process, so nothing is installed for it and
  // the screen-saver-running state (which Linux does not have) needs no reset.
  return RunMode(tail);
}
