// The settings' options of zorvane-hack: finding one by its name and making
// its hand-over word.
#include "hack/hack_options.h"

#include "settings/hand_over_words.h"

#include <charconv>
#include <cmath>
#include <cstring>

// Turns a settings option from the command line into a hand-over word: the lookup finds the table
// entry and the switch's value, and MakeSettingWord checks the text and builds the word from both.
// An exact name sets *value to true whatever the kind, while "no-" is stripped only for a switch.
// When nothing matches, *value keeps what it had.
const SettingOption* FindHackSettingOption(const char* name, bool* value) {
  const bool negated = std::strncmp(name, "no-", 3) == 0;
  for (int i = 0; i < SettingOptionCount; ++i) {
    const SettingOption& option = SettingOptions[i];
    if (std::strcmp(option.Name, name) == 0) {
      *value = true;
      return &option;
    }
    if (negated && option.Kind == SettingValueKind::Switch && std::strcmp(option.Name, name + 3) == 0) {
      *value = false;
      return &option;
    }
  }
  return nullptr;
}

bool MakeSettingWord(const SettingOption& option, const char* text, bool switchValue, std::string* word,
                     std::string* error) {
  const std::string name = std::string("--") + option.Name;
  std::string value;
  switch (option.Kind) {
    case SettingValueKind::Switch:
      value = switchValue ? "1" : "0";
      break;
    case SettingValueKind::Integer:
    case SettingValueKind::Real:
    case SettingValueKind::Degrees: {
      double number = 0;
      if (!ParseSettingNumber(text, &number)) {
        *error = name + " takes a number, not \"" + text + "\"";
        return false;
      }
      // Tested before the cast to long below, which would silently drop a fraction: 2.5 is
      // refused, while 2.0 goes on and is written as 2.
      if (option.Kind == SettingValueKind::Integer && number != std::floor(number)) {
        *error = name + " takes a whole number, not " + text;
        return false;
      }
      // Both ends are accepted, and an angle is compared as typed, before any conversion to
      // radians.
      if (number < option.Low || number > option.High) {
        *error = name + " " + text + " is outside its range, " + SettingRangeText(option);
        return false;
      }
      char digits[64];
      std::to_chars_result written{};
      if (option.Kind == SettingValueKind::Integer) {
        written = std::to_chars(digits, digits + sizeof digits, static_cast<long>(number));
      } else if (option.RadiansInFile) {
        // As the dialog turns degrees into radians, rounded to single
        // precision; the shortest text that reads back as that float.
        written = std::to_chars(digits, digits + sizeof digits, DegreesToFileRadians(number));
      } else {
        written = std::to_chars(digits, digits + sizeof digits, number);
      }
      // to_chars writes no terminating null, so the text's end is taken from written.ptr.
      value.assign(digits, written.ptr);
      break;
    }
    // An empty refusal means the path is accepted, so *error is overwritten even on success.
    case SettingValueKind::File:
      *error = PathRefusal(name, text);
      if (!error->empty()) return false;
      value = text;
      break;
  }
  *word = SettingHandOverWord(option.Key, value);
  return true;
}
