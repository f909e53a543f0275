// Moves the whole settings record between memory and the settings file
// (zorvane.ini, section ZorvaneSaver), key by key in the order of the key
// table. These are the bodies of the saver window's LoadSettings and
// StoreSettings; they use nothing of a window.
#pragma once

// Reads every key of the settings file into SaverSettings. A missing file,
// section or key reads as the key's default text; a number or flag whose
// text does not begin with a number keeps the value the field had.
void LoadSettingsFromFile();

// Reads the value text of the key named (compared without regard to case,
// as the file's keys are) into SaverSettings by the rules of a load from the
// file, the cut at 259 characters included. False, and nothing changed, for
// a name that is none of the file's keys.
bool ApplySettingText(const char* name, const char* text);

// Writes every field of SaverSettings to the settings file, numbers in the C
// locale whatever the user's; leaves the record as it was.
void StoreSettingsToFile();
