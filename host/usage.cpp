// The usage text written when the command line names no mode (usage.h).
#include "host/usage.h"

#include <cstdio>

#include "platform/win32/usage_words.h"

void ShowUsage() {
  // The same words the display settings use; a user at a terminal types them
  // by hand, so the common spellings are shown.
  const UsageWords& words = PlatformUsageWords();
  std::fprintf(stderr,
               "Zorvane " ZORVANE_VERSION
               ", an OpenGL screen saver\n"
               "usage: %s [/s | /p ID | /c[:ID] | /a]\n"
               "  /s        full screen, until a key, a button or a pointer movement\n"
               "  /p ID     preview inside %s (also /l)\n"
               "  /c[:ID]   the configuration dialog, owned by window ID (also no words at all)\n"
               "  /a        change the screen-saver password (%s)\n"
               "The letter may follow /, - or nothing: /s, -s and S are the same.\n"
               "Settings: %s\n",
               words.Program, words.PreviewWindow, words.PasswordChange, words.SettingsFile);
}
