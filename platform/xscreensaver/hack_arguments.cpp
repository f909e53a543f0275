/*
 * Turns the hack's command line and environment into a HackRequest: the window to draw on and the
 * words handed to the saver. ParseHackArguments first reads the whole line into locals, checking
 * each setting and rewriting it with MakeSettingWord, and only then picks the target, because that
 * depends on which window options were given and on the manager's variable. It has no branch of
 * its own for help, so AsksForHelp is a separate scan to make beforehand. The usage text lists the
 * settings from the SettingOptions table.
 */
#include "platform/xscreensaver/hack_arguments.h"

#include "platform/xscreensaver/hack_options.h"

#include <cmath>
#include <cstring>

namespace {

// The option's name without its one or two dashes; null for a word that is
// not an option.
const char* OptionName(const char* word) {
  if (word[0] != '-') return nullptr;
  // Both "-root" and "--root" give "root"; a bare "-" or "--" leaves an empty name and is refused
  // below.
  const char* name = word[1] == '-' ? word + 2 : word + 1;
  return *name == '\0' ? nullptr : name;
}

// The value an option takes: the next word; null when there is none.
const char* TakeValue(int argc, const char* const* argv, int* i) {
  // Moving the caller's index makes its loop skip the value. The next word is taken even when it
  // starts with a dash, so a negative number can be a value.
  if (*i + 1 >= argc) return nullptr;
  return argv[++*i];
}

// What the usage shows of a setting's option and its value.
std::string UsageWords(const SettingOption& option) {
  switch (option.Kind) {
    case SettingValueKind::Switch:
      return std::string("--[no-]") + option.Name;
    case SettingValueKind::Integer:
      return std::string("--") + option.Name + " N";
    case SettingValueKind::Real:
    case SettingValueKind::Degrees:
      return std::string("--") + option.Name + " X";
    case SettingValueKind::File:
      return std::string("--") + option.Name + " FILE";
  }
  return option.Name;
}

}  // namespace

void WriteHackUsage(std::FILE* stream) {
  std::fputs("zorvane-hack " ZORVANE_VERSION
             ": the Zorvane screen saver for screen-saver managers\n"
             "usage: zorvane-hack [--root | --window | --window-id ID] [--fps] [--delay N] [SETTINGS]\n"
             "  --root          draw on $XSCREENSAVER_WINDOW, or on the root window when it is unset\n"
             "  --window        draw in a window of its own (also with no window option when\n"
             "                  $XSCREENSAVER_WINDOW is unset; with it set, draw there)\n"
             "  --window-id ID  draw on the window ID (hex with 0x, or decimal)\n"
             "  --[no-]fps      show the frame rate in a corner\n"
             "  --delay N       at least N microseconds between frames (0 to 100000; 0: the\n"
             "                  display's own pace)\n"
             "  --help          show this text\n"
             "SETTINGS, each written into the settings file before the saver starts\n"
             "(angles in degrees). Under XScreenSaver (--window-id, or --root outside\n"
             "xsecurelock) one not given takes its default, as the settings pane shows\n"
             "it, the three angles going on from the file; otherwise it stays as the\n"
             "file has it:\n",
             stream);
  for (int i = 0; i < SettingOptionCount; ++i) {
    const SettingOption& option = SettingOptions[i];
    std::string help = option.Help;
    // Only the numeric kinds have a range to show.
    if (option.Kind != SettingValueKind::Switch && option.Kind != SettingValueKind::File) {
      help += " (" + SettingRangeText(option) + ")";
    }
    std::fprintf(stream, "  %-28s %s\n", UsageWords(option).c_str(), help.c_str());
  }
  std::fputs("The configuration dialog, zorvane /c, edits the same settings; they live in\n"
             "$XDG_CONFIG_HOME/zorvane.ini, or ~/.config/zorvane.ini\n",
             stream);
}

bool AsksForHelp(int argc, const char* const* argv) {
  // Starts at 1 to pass over the program's name. Every later word is compared, even one that
  // stands as another option's value.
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
  // Only the 0x prefix changes the base: "010" is ten, not octal eight, and "0x" without digits is
  // refused.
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
    // For "0x1a" the value goes 1, then 1 * 16 + 10 = 26. The limit is tested after each digit, so
    // the value multiplied here never exceeds 32 bits and the 64-bit product cannot wrap, however
    // long the text is.
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    if (value > 0xFFFFFFFFull) return false;
  }
  // Zero is X's None, not a window. As on the other failures, `id` is left untouched.
  if (value == 0) return false;
  *id = static_cast<unsigned long>(value);
  return true;
}

bool ParseHackArguments(int argc, const char* const* argv, const HackEnvironment& environment, HackRequest* request,
                        std::string* error) {
  const char* managerWindow = environment.ManagerWindow;
  // The last of --root and --window wins. An explicit id is kept apart in `haveId` because it
  // outranks both, wherever it stands on the line.
  enum class Place { Unsaid, Root, Own } place = Place::Unsaid;
  bool haveId = false;
  unsigned long id = 0;
  bool fps = false;
  long delay = 0;
  std::vector<std::string> settingWords;
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    const char* name = OptionName(word);
    if (name == nullptr) {
      *error = std::string("\"") + word + "\" is not an option";
      return false;
    }
    if (std::strcmp(name, "root") == 0) {
      place = Place::Root;
    } else if (std::strcmp(name, "window") == 0) {
      place = Place::Own;
    } else if (std::strcmp(name, "window-id") == 0) {
      const char* value = TakeValue(argc, argv, &i);
      // A missing value arrives as null, which ParseHackWindowId refuses, so both cases share one
      // message.
      if (!ParseHackWindowId(value, &id)) {
        *error = std::string(word) + " takes a window id (hex with 0x, or decimal)";
        return false;
      }
      haveId = true;
    } else if (std::strcmp(name, "fps") == 0) {
      fps = true;
    } else if (std::strcmp(name, "no-fps") == 0) {
      fps = false;
    } else if (std::strcmp(name, "delay") == 0) {
      const char* value = TakeValue(argc, argv, &i);
      double number = 0;
      // The null test must come first, before the text is parsed. Comparing with floor refuses
      // fractions (2.5 against 2) and also NaN, which equals nothing; the range test refuses
      // infinity. The cast to long below relies on all of this.
      if (value == nullptr || !ParseSettingNumber(value, &number) || number != std::floor(number) || number < 0 ||
          number > LongestFrameDelay) {
        *error = std::string(word) + " takes microseconds from 0 to " + std::to_string(LongestFrameDelay);
        return false;
      }
      delay = static_cast<long>(number);
    } else {
      bool switchValue = false;
      const SettingOption* option = FindHackSettingOption(name, &switchValue);
      if (option == nullptr) {
        *error = std::string(word) + " is not an option of zorvane-hack";
        return false;
      }
      const char* value = "";
      // A switch carries its value in its name, so the word after it is left for the loop to read
      // as the next option.
      if (option->Kind != SettingValueKind::Switch) {
        value = TakeValue(argc, argv, &i);
        if (value == nullptr) {
          *error = std::string(word) + " takes a value";
          return false;
        }
      }
      std::string settingWord;
      // MakeSettingWord gets `error` to fill in, so its failure is passed on as it is. Accepted
      // words keep the order of the command line, repeats included.
      if (!MakeSettingWord(*option, value, switchValue, &settingWord, error)) return false;
      settingWords.push_back(settingWord);
    }
  }

  HackTarget target;
  // An empty variable counts as unset. One that is set is parsed only when neither --window-id nor
  // --window overrides it, so a bad value does no harm to those two.
  const bool managed = managerWindow != nullptr && *managerWindow != '\0';
  unsigned long managedWindow = 0;
  // A variable that is set but unreadable is the manager's fault; drawing on
  // the root window instead would cover the manager's own window.
  if (!haveId && place != Place::Own && managed && !ParseHackWindowId(managerWindow, &managedWindow)) {
    *error = std::string("XSCREENSAVER_WINDOW=") + managerWindow + " names no window";
    return false;
  }
  // In order of rank: an explicit id, then a window of its own, then the manager's window, then
  // the root. With the variable at 0x1a, both --root and no window option draw on window 26, while
  // --window still opens its own. With it unset, --root means the real root and no option means an
  // own window.
  if (haveId) {
    target.Window = id;
  } else if (place == Place::Own || (place == Place::Unsaid && !managed)) {
    target.OwnWindow = true;
  } else if (managed) {
    target.Window = managedWindow;
  } else {
    target.UseRoot = true;
  }

  // The request is first written here, so a caller that gets false finds it unchanged. The
  // settings come first among the words, followed by those added below.
  request->Target = target;
  request->SaverWords = std::move(settingWords);
  if (fps) request->SaverWords.emplace_back("--fps");
  // A delay of 0 adds no word, just as if the option had not been given.
  if (delay > 0) {
    request->SaverWords.emplace_back("--delay");
    request->SaverWords.push_back(std::to_string(delay));
  }
  // The words of XScreenSaver's daemon and preview pane; xsecurelock gives
  // -root too, but its users set the saver in the dialog alone.
  const bool startedByXScreenSaver = haveId || (place == Place::Root && !environment.InsideXSecureLock);
  // An explicit id counts as XScreenSaver's even inside xsecurelock; only --root is told apart by
  // the environment.
  if (startedByXScreenSaver) request->SaverWords.emplace_back(PaneSettingsWord);
  // Added for every target but the hack's own window, the root included.
  if (!target.OwnWindow) request->SaverWords.emplace_back(EndBySignalWord);
  return true;
}
