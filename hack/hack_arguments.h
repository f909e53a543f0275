// The command-line words of screen-saver managers and of users, read into
// the window the saver is to draw on and the words that hand the settings
// and the standard options over to it.
#pragma once

#include "settings/hand_over_words.h"

#include <cstdio>
#include <string>
#include <vector>

struct HackTarget {
  bool UseRoot = false;      // draw on the root window of the default screen
  bool OwnWindow = false;    // draw in a top-level window of the hack's own
  unsigned long Window = 0;  // otherwise this window
  // Started by XScreenSaver (its daemon or its settings program's preview
  // pane), which the saver is told by PaneSettingsWord.
  bool ByXScreenSaver = false;
};

struct HackRequest {
  HackTarget Target;
  // The words for the saver after the preview's window id, in the order the
  // options came: Key=value for a setting, then FpsWord when the overlay is
  // on, DelayWord N for a delay above 0, then PaneSettingsWord and
  // EndBySignalWord where they apply (hand_over_words.h).
  std::vector<std::string> SaverWords;
};

// What zorvane-hack reads of its environment.
struct HackEnvironment {
  const char* ManagerWindow = nullptr;  // $XSCREENSAVER_WINDOW; may be null
  // Started by xsecurelock's saver multiplexer, which sets
  // $XSECURELOCK_INSIDE_SAVER_MULTIPLEX and gives -root as XScreenSaver does.
  bool InsideXSecureLock = false;
};

// Writes the usage: the version, the words for the window, the standard
// options and one line for every setting's option.
void WriteHackUsage(std::FILE* stream);

// True when one of the words is --help, -help or -h.
bool AsksForHelp(int argc, const char* const* argv);

// The window words as given: the later of --root and --window, and
// --window-id's id (0 for none: no window has id 0).
enum class HackPlace { Unsaid, Root, Own };
struct HackWindowWords {
  HackPlace Place = HackPlace::Unsaid;
  unsigned long Id = 0;
};

// Where the saver draws and whether XScreenSaver started it:
// - --window-id ID wins over the others, as XScreenSaver's preview appends
//   one to the hack's own command line;
// - --root: the manager's window in XSCREENSAVER_WINDOW, or else the root
//   window;
// - --window: a window of the hack's own;
// - none of them: the manager's window when XSCREENSAVER_WINDOW is set, else
//   a window of the hack's own.
// XScreenSaver's runs are --window-id, and --root outside xsecurelock (its
// saver multiplexer gives -root too). False, with a reason in *error, when
// the manager's window is to be drawn on and XSCREENSAVER_WINDOW names none.
bool ChooseHackTarget(const HackWindowWords& words, const HackEnvironment& environment, HackTarget* target,
                      std::string* error);

// Reads the words, each option with one dash or two:
// - the window: --window-id ID (hex with 0x, or decimal), --root and
//   --window, chosen by ChooseHackTarget;
// - the standard options: --fps and --no-fps, --delay N (microseconds, 0 to
//   LongestFrameDelay (setting_values.h)); the later word wins;
// - a setting's option (hack_options.h), each given one becoming a word for
//   the saver.
// XScreenSaver's runs get PaneSettingsWord; every run in a manager's window
// or on the root window (not in a window of the hack's own) gets
// EndBySignalWord. False, with a reason in *error, for any other word, a
// missing or malformed value or id, or a value outside its range.
bool ParseHackArguments(int argc, const char* const* argv, const HackEnvironment& environment, HackRequest* request,
                        std::string* error);

// A window id as the managers write it: 0x followed by hex digits, or decimal
// digits; nothing else, and not 0 and not above 32 bits.
bool ParseHackWindowId(const char* text, unsigned long* id);
