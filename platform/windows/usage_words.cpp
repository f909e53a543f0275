// The usage text's words on Windows: window handles, the password that only
// the Windows 95 family has, and the settings in the user's application-data
// folder (user_profile).
#include "platform/win32/usage_words.h"

const UsageWords& PlatformUsageWords() {
  static const UsageWords words{"zorvane.scr", "the window whose decimal handle is ID", "Windows 95, 98 and Me only",
                                "%APPDATA%\\Zorvane\\zorvane.ini"};
  return words;
}
