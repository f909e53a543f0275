// The command-line words of screen-saver managers and of users, read into
// the window the saver is to draw on and the words that hand the settings
// and the standard options over to it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct HackTarget {
  bool UseRoot = false;      // draw on the root window of the default screen
  bool OwnWindow = false;    // draw in a top-level window of the hack's own
  unsigned long Window = 0;  // otherwise this window
};

struct HackRequest {
  HackTarget Target;
  // The words for the saver after the preview's window id, in the order the
  // options came: Key=value for a setting (see EncodeHandOverValue), then
  // --fps when the overlay is on and --delay N for a delay above 0.
  std::vector<std::string> SaverWords;
};

// Writes the usage: the version, the words for the window, the standard
// options and one line for every setting's option.
void WriteHackUsage(std::FILE* stream);

// True when one of the words is --help, -help or -h.
bool AsksForHelp(int argc, const char* const* argv);

// Reads the words, each option with one dash or two:
// - the window: --window-id ID (hex with 0x, or decimal; it wins over the
//   others, as XScreenSaver's preview appends one to the hack's own command
//   line), --root (the manager's window in XSCREENSAVER_WINDOW, given as
//   managerWindow and may be null, or else the root window) and --window
//   (a window of the hack's own); of --root and --window the later wins.
//   With none of them: the manager's window when XSCREENSAVER_WINDOW is
//   set (xsecurelock's way), else a window of the hack's own.
// - the standard options: --fps and --no-fps, --delay N (microseconds, 0 to
//   LongestFrameDelay (setting_values.h)); the later word wins.
// - a setting's option (hack_options.h), each given one becoming a word for
//   the saver.
// False, with a reason in *error, for any other word, a missing or malformed
// value or id, or a value outside its range.
bool ParseHackArguments(int argc, const char* const* argv, const char* managerWindow, HackRequest* request,
                        std::string* error);

// A window id as the managers write it: 0x followed by hex digits, or decimal
// digits; nothing else, and not 0 and not above 32 bits.
bool ParseHackWindowId(const char* text, unsigned long* id);
