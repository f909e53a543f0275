#include "host/usage.h"

#include <cstdio>

void ShowUsage() {
  // The same words the display settings use; a user at a terminal types them
  // by hand, so the common spellings are shown.
  std::fputs(
      "Zorvane " ZORVANE_VERSION ", an OpenGL screen saver\n"
      "usage: zorvane [/s | /p ID | /c[:ID] | /a]\n"
      "  /s        full screen, until a key, a button or a pointer movement\n"
      "  /p ID     preview inside the X window whose decimal id is ID (also /l)\n"
      "  /c[:ID]   the configuration dialog, owned by window ID (also no words at all)\n"
      "  /a        change the screen-saver password (there is none on Linux)\n"
      "The letter may follow /, - or nothing: /s, -s and S are the same.\n"
      "Settings: $XDG_CONFIG_HOME/zorvane.ini, or ~/.config/zorvane.ini\n",
      stderr);
}
