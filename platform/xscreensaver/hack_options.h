// The options of zorvane-hack that set the saver's settings: one for every
// setting of the configuration dialog, as the hack description declares
// them for the managers' settings pane (check boxes for the switches,
// sliders for the speeds and sizes, numbers for the angles and the count,
// file choosers for the two bitmaps).
#pragma once

#include <string>

enum class HackOptionKind {
  Switch,   // --NAME sets it, --no-NAME clears it
  Integer,  // --NAME N, a whole number in the range
  Real,     // --NAME X, a number in the range
  Degrees,  // --NAME X, an angle in degrees in the range
  File,     // --NAME PATH
};

struct HackSettingOption {
  const char* Name;  // the option without its dashes
  const char* Key;   // the settings file's key it sets
  HackOptionKind Kind;
  double Low;        // the range of a number, both ends included
  double High;
  bool RadiansInFile;  // an angle the settings file holds in radians
  const char* Help;    // for the usage
};

// Every setting's option, in the dialog's order of its groups.
extern const HackSettingOption HackSettingOptions[];
extern const int HackSettingOptionCount;

// The option of that name (without dashes); for a switch also its "no-"
// form, which sets *value to false. Null when there is none.
const HackSettingOption* FindHackSettingOption(const char* name, bool* value);

// The hand-over word of the option with the text given on the command line
// (or, for a switch, its value): Key=value in the settings file's own text.
// False, with a reason in *error, for text that is not a number, a number
// outside the range, or a path that is empty or longer than the settings
// hold.
bool MakeSettingWord(const HackSettingOption& option, const char* text, bool switchValue, std::string* word,
                     std::string* error);

// Writes a value's blanks, control bytes, DEL and per cent signs as %XX, so
// the value stays one word when the saver's command line is joined with
// blanks.
std::string EncodeHandOverValue(const std::string& value);

// Reads a number as the managers write one: an optional sign, digits with
// an optional decimal point, an optional exponent, and nothing after it. No
// infinity or NaN. False for anything else.
bool ParseHackNumber(const char* text, double* value);
