// The values each setting takes: the one table of the settings' keys, kinds
// and ranges, with zorvane-hack's option for each, and the checks of a value
// against it. zorvane-hack checks its options here before it hands them to
// the saver, and the saver checks the words it is handed the same way, so
// the settings file gets no value that either would refuse. It builds on the
// C++ library, two headers of win32/ (MAX_PATH, the comparison of names),
// the scene's angle units and the hand-over words, and links nothing else:
// the hack is a program on Xlib that includes nothing else of the settings
// code.
#pragma once

#include <string>
#include <string_view>

enum class SettingValueKind {
  Switch,   // 0 or 1 in the file; --NAME sets it, --no-NAME clears it
  Integer,  // a whole number in the range
  Real,     // a number in the range
  Degrees,  // an angle in degrees in the range
  File,     // a path the settings file keeps as given
};

struct SettingOption {
  const char* Name;  // zorvane-hack's option without its dashes
  const char* Key;   // the settings file's key it sets
  SettingValueKind Kind;
  double Low;  // the range of a number, both ends included
  double High;
  bool RadiansInFile;  // an angle the settings file holds in radians
  const char* Help;    // for the hack's usage
};

// Every setting's option, in the dialog's order of its groups.
extern const SettingOption SettingOptions[];
extern const int SettingOptionCount;

// The option of a settings file's key, the key compared without regard to
// ASCII case as the file compares keys; null for none.
const SettingOption* FindSettingOptionByKey(std::string_view key);

// The longest delay between frames, in microseconds: the end of the settings
// pane's slider.
constexpr long LongestFrameDelay = 100000;

// Reads a number as the managers write one: an optional sign, digits with
// an optional decimal point, an optional exponent, and nothing after it. No
// infinity or NaN. False for anything else.
bool ParseSettingNumber(const char* text, double* value);

// The float of radians the dialog makes of an angle in degrees.
float DegreesToFileRadians(double degrees);

// The range of a number's option, "LOW to HIGH", in the option's own unit.
std::string SettingRangeText(const SettingOption& option);

// Why the settings file cannot keep a path as given, as a message that begins
// with `name` (the option or key that was given it); empty when it can. The
// file drops blanks and tabs at a value's ends and ends a value at a CR, an
// LF or a NUL; the settings hold 1 to 259 bytes. Every other byte (control
// bytes, DEL, any UTF-8) is kept.
std::string PathRefusal(const std::string& name, std::string_view path);

// Checks a value in the settings file's own text, as the saver is handed it:
// a switch 0 or 1, a whole number as decimal digits, a number as
// ParseSettingNumber reads it, each within its range (the camera angle's in
// radians, as the file holds it), a path by PathRefusal. False, with a reason
// that names the key and its range in *error (the value as handed over), for
// any other.
bool CheckSettingText(const SettingOption& option, std::string_view text, std::string* error);

// Checks a --delay in microseconds as decimal digits, 0 to LongestFrameDelay.
bool CheckFrameDelayText(std::string_view text, long* microseconds);
