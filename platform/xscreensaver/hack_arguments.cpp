#include "platform/xscreensaver/hack_arguments.h"

#include <cstring>

const char* const HackUsage =
    "zorvane-hack " ZORVANE_VERSION ": the Zorvane screen saver for screen-saver managers\n"
    "usage: zorvane-hack --root | --window-id ID\n"
    "  --root          draw on $XSCREENSAVER_WINDOW, or on the root window when it is unset\n"
    "  --window-id ID  draw on the window ID (hex with 0x, or decimal)\n"
    "  --help          show this text\n"
    "Settings: the dialog of zorvane /c; they live in $XDG_CONFIG_HOME/zorvane.ini,\n"
    "or ~/.config/zorvane.ini\n";

bool AsksForHelp(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-help") == 0 ||
        std::strcmp(argv[i], "-h") == 0)
      return true;
  }
  return false;
}

bool ParseHackWindowId(const char* text, unsigned long* id) {
  if (text == nullptr || *text == '\0') return false;
  int base = 10;
  const char* p = text;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
    if (*p == '\0') return false;
  }
  unsigned long long value = 0;
  for (; *p != '\0'; ++p) {
    int digit;
    if (*p >= '0' && *p <= '9') digit = *p - '0';
    else if (base == 16 && *p >= 'a' && *p <= 'f') digit = *p - 'a' + 10;
    else if (base == 16 && *p >= 'A' && *p <= 'F') digit = *p - 'A' + 10;
    else return false;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    if (value > 0xFFFFFFFFull) return false;
  }
  if (value == 0) return false;
  *id = static_cast<unsigned long>(value);
  return true;
}

bool ParseHackArguments(int argc, const char* const* argv, const char* managerWindow, HackTarget* target) {
  bool root = false;
  bool haveId = false;
  unsigned long id = 0;
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (std::strcmp(word, "--root") == 0 || std::strcmp(word, "-root") == 0) {
      root = true;
    } else if (std::strcmp(word, "--window-id") == 0 || std::strcmp(word, "-window-id") == 0) {
      if (i + 1 >= argc || !ParseHackWindowId(argv[i + 1], &id)) return false;
      haveId = true;
      ++i;
    } else {
      return false;
    }
  }
  if (haveId) {
    *target = HackTarget{false, id};
    return true;
  }
  if (!root) return false;
  unsigned long managed = 0;
  if (managerWindow != nullptr && *managerWindow != '\0') {
    // A variable that is set but unreadable is the manager's fault; drawing on
    // the root window instead would cover the manager's own window.
    if (!ParseHackWindowId(managerWindow, &managed)) return false;
    *target = HackTarget{false, managed};
  } else {
    *target = HackTarget{true, 0};
  }
  return true;
}
