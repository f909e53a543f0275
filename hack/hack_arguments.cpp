// zorvane-hack's words read by one table of the standard options and the
// settings' table (hack_options.h), the choice of the window, and the usage.
#include "hack/hack_arguments.h"

#include "hack/hack_options.h"

#include <cmath>
#include <cstring>

namespace {

// The option's name without its one or two dashes; null for a word that is
// not an option.
const char* OptionName(const char* word) {
  if (word[0] != '-') return nullptr;
  const char* name = word[1] == '-' ? word + 2 : word + 1;
  return *name == '\0' ? nullptr : name;
}

// The value an option takes: the next word; null when there is none.
const char* TakeValue(int argc, const char* const* argv, int* i) {
  if (*i + 1 >= argc) return nullptr;
  return argv[++*i];
}

// A decimal or hex digit's value, either case; -1 for any other character.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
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
    if (option.Kind != SettingValueKind::Switch && option.Kind != SettingValueKind::File) {
      help += " (" + SettingRangeText(option) + ")";
    }
    std::fprintf(stream, "  %-28s %s\n", UsageWords(option).c_str(), help.c_str());
  }
  std::fputs(
      "The configuration dialog, zorvane /c, edits the same settings; they live in\n"
      "$XDG_CONFIG_HOME/zorvane.ini, or ~/.config/zorvane.ini\n",
      stream);
}

bool AsksForHelp(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-help") == 0 || std::strcmp(argv[i], "-h") == 0)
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
    const int digit = DigitValue(*p);
    if (digit < 0 || digit >= base) return false;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    if (value > 0xFFFFFFFFull) return false;
  }
  if (value == 0) return false;
  *id = static_cast<unsigned long>(value);
  return true;
}

namespace {

// What the words said, as the loop gathers it.
struct HackWords {
  HackWindowWords Window;
  bool Fps = false;
  long Delay = 0;
  std::vector<std::string> SettingWords;
};

bool TakeDelay(const char* value, HackWords* words) {
  double number = 0;
  if (!ParseSettingNumber(value, &number) || number != std::floor(number) || number < 0 || number > LongestFrameDelay)
    return false;
  words->Delay = static_cast<long>(number);
  return true;
}

// The standard options: each takes no value or one, which Take reads into
// the words (false for a value it refuses, with Refusal after the option).
struct StandardOption {
  const char* Name;
  bool TakesValue;
  bool (*Take)(const char* value, HackWords* words);
  const char* Refusal;
};

static_assert(LongestFrameDelay == 100000, "--delay's refusal names the slider's end");

const StandardOption StandardOptions[] = {
    {"root", false,
     [](const char*, HackWords* words) {
       words->Window.Place = HackPlace::Root;
       return true;
     },
     nullptr},
    {"window", false,
     [](const char*, HackWords* words) {
       words->Window.Place = HackPlace::Own;
       return true;
     },
     nullptr},
    {"window-id", true, [](const char* value, HackWords* words) { return ParseHackWindowId(value, &words->Window.Id); },
     " takes a window id (hex with 0x, or decimal)"},
    {"fps", false,
     [](const char*, HackWords* words) {
       words->Fps = true;
       return true;
     },
     nullptr},
    {"no-fps", false,
     [](const char*, HackWords* words) {
       words->Fps = false;
       return true;
     },
     nullptr},
    {"delay", true, TakeDelay, " takes microseconds from 0 to 100000"},
};

const StandardOption* FindStandardOption(const char* name) {
  for (const StandardOption& option : StandardOptions) {
    if (std::strcmp(option.Name, name) == 0) return &option;
  }
  return nullptr;
}

// Takes a setting's option and its value, if it takes one, as a word for the
// saver.
bool TakeSettingOption(const char* word, const SettingOption& option, bool switchValue, const char* value,
                       HackWords* words, std::string* error) {
  if (value == nullptr) {
    *error = std::string(word) + " takes a value";
    return false;
  }
  std::string settingWord;
  if (!MakeSettingWord(option, value, switchValue, &settingWord, error)) return false;
  words->SettingWords.push_back(std::move(settingWord));
  return true;
}

// Takes the option at argv[*i] and, when it takes one, its value after it.
bool TakeOption(int argc, const char* const* argv, int* i, HackWords* words, std::string* error) {
  const char* word = argv[*i];
  const char* name = OptionName(word);
  bool switchValue = false;
  if (name == nullptr) {
    *error = std::string("\"") + word + "\" is not an option";
  } else if (const StandardOption* option = FindStandardOption(name)) {
    const char* value = option->TakesValue ? TakeValue(argc, argv, i) : "";
    if (value != nullptr && option->Take(value, words)) return true;
    *error = std::string(word) + option->Refusal;
  } else if (const SettingOption* setting = FindHackSettingOption(name, &switchValue)) {
    const char* value = setting->Kind == SettingValueKind::Switch ? "" : TakeValue(argc, argv, i);
    return TakeSettingOption(word, *setting, switchValue, value, words, error);
  } else {
    *error = std::string(word) + " is not an option of zorvane-hack";
  }
  return false;
}

// The words for the saver, in the order HackRequest::SaverWords gives.
std::vector<std::string> SaverWordsOf(HackWords words, const HackTarget& target) {
  std::vector<std::string> saverWords = std::move(words.SettingWords);
  if (words.Fps) saverWords.emplace_back(FpsWord);
  if (words.Delay > 0) {
    saverWords.emplace_back(DelayWord);
    saverWords.push_back(std::to_string(words.Delay));
  }
  if (target.ByXScreenSaver) saverWords.emplace_back(PaneSettingsWord);
  if (!target.OwnWindow) saverWords.emplace_back(EndBySignalWord);
  return saverWords;
}

}  // namespace

bool ChooseHackTarget(const HackWindowWords& words, const HackEnvironment& environment, HackTarget* target,
                      std::string* error) {
  const char* managerWindow = environment.ManagerWindow;
  const bool managed = managerWindow != nullptr && *managerWindow != '\0';
  *target = HackTarget{};
  if (words.Id != 0) {
    target->Window = words.Id;
  } else if (words.Place == HackPlace::Own || (words.Place == HackPlace::Unsaid && !managed)) {
    target->OwnWindow = true;
  } else if (!managed) {
    target->UseRoot = true;
  } else if (!ParseHackWindowId(managerWindow, &target->Window)) {
    // A variable that is set but unreadable is the manager's fault; drawing
    // on the root window instead would cover the manager's own window.
    *error = std::string("XSCREENSAVER_WINDOW=") + managerWindow + " names no window";
    return false;
  }
  // The words of XScreenSaver's daemon and preview pane; xsecurelock gives
  // -root too, but its users set the saver in the dialog alone.
  target->ByXScreenSaver = words.Id != 0 || (words.Place == HackPlace::Root && !environment.InsideXSecureLock);
  return true;
}

bool ParseHackArguments(int argc, const char* const* argv, const HackEnvironment& environment, HackRequest* request,
                        std::string* error) {
  HackWords words;
  for (int i = 1; i < argc; ++i) {
    if (!TakeOption(argc, argv, &i, &words, error)) return false;
  }
  HackTarget target;
  if (!ChooseHackTarget(words.Window, environment, &target, error)) return false;
  request->Target = target;
  request->SaverWords = SaverWordsOf(std::move(words), target);
  return true;
}
