#include "platform/back_end_choice/back_end_pick.h"

#include <strings.h>

namespace {

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

// Steps over the program's name, quoted when it holds a blank, and the
// blanks after it.
const char* SkipProgramName(const char* line) {
  const char* p = line;
  if (*p == '"') {
    ++p;
    while (*p != '\0' && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// Whether the mode the tail names is the full-screen saver: its first
// letter that is not a separator, as the program reads its mode.
bool NamesSaverMode(const char* commandLine) {
  if (commandLine == nullptr) return false;
  const char* p = SkipProgramName(commandLine);
  while (*p == ' ' || *p == '-' || *p == '/') ++p;
  return *p == 's' || *p == 'S';
}

}  // namespace

BackEndPick PickBackEnd(const char* commandLine, const char* forced, const char* waylandDisplay,
                        const char* sessionType) {
  if (!NamesSaverMode(commandLine)) return BackEndPick::X11;
  if (IsSet(forced)) {
    if (strcasecmp(forced, "x11") == 0) return BackEndPick::X11;
    if (strcasecmp(forced, "wayland") == 0) return BackEndPick::WaylandOnly;
    // Any other value is no choice: the session decides, as when unset.
  }
  const bool waylandSession = IsSet(waylandDisplay) || (IsSet(sessionType) && strcasecmp(sessionType, "wayland") == 0);
  return waylandSession ? BackEndPick::WaylandOrX11 : BackEndPick::X11;
}
