// The options of zorvane-hack that set the saver's settings: one for every
// setting of the configuration dialog (the table of setting_values.h), as
// the hack description declares them for the managers' settings pane (check
// boxes for the switches, sliders for the speeds and sizes, numbers for the
// angles and the count, file choosers for the two bitmaps).
#pragma once

#include "settings/setting_values.h"

#include <string>

// The option of that name (without dashes); for a switch also its "no-"
// form, which sets *value to false. Null when there is none.
const SettingOption* FindHackSettingOption(const char* name, bool* value);

// The hand-over word of the option with the text given on the command line
// (or, for a switch, its value): Key=value in the settings file's own text.
// False, with a reason in *error, for text that is not a number, a number
// outside the range, or a path that the settings file cannot keep as given
// (PathRefusal).
bool MakeSettingWord(const SettingOption& option, const char* text, bool switchValue, std::string* word,
                     std::string* error);
