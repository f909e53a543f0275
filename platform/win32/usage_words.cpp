// The usage text's words on Linux: X window ids, no screen-saver password,
// and the settings in the user's configuration folder (profile_location).
#include "platform/win32/usage_words.h"

const UsageWords& PlatformUsageWords() {
  static const UsageWords words{"zorvane", "the X window whose decimal id is ID", "there is none on Linux",
                                "$XDG_CONFIG_HOME/zorvane.ini, or ~/.config/zorvane.ini"};
  return words;
}
