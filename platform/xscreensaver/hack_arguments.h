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

// The words that tell the saver how it was started: in a run that XScreenSaver
// started (its daemon or its settings program's preview pane), what the pane
// shows is what runs, so a setting the words leave out takes its default
// (the pane leaves out every control at its default); in a manager's window,
// a termination signal ends the saver by that signal once it has stored its
// settings, as the managers expect a hack to end.
constexpr const char* PaneSettingsWord = "--pane-settings";
constexpr const char* EndBySignalWord = "--end-by-signal";

struct HackRequest {
  HackTarget Target;
  // The words for the saver after the preview's window id, in the order the
  // options came: Key=value for a setting (see EncodeHandOverValue), then
  // --fps when the overlay is on, --delay N for a delay above 0, then
  // PaneSettingsWord and EndBySignalWord where they apply.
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

// Reads the words, each option with one dash or two:
// - the window: --window-id ID (hex with 0x, or decimal; it wins over the
//   others, as XScreenSaver's preview appends one to the hack's own command
//   line), --root (the manager's window in XSCREENSAVER_WINDOW, given as
//   managerWindow and may be null, or else the root window) and --window
//   (a window of the hack's own); of --root and --window the later wins.
//   With none of them: the manager's window when XSCREENSAVER_WINDOW is
//   set, else a window of the hack's own.
// - the standard options: --fps and --no-fps, --delay N (microseconds, 0 to
//   LongestFrameDelay (setting_values.h)); the later word wins.
// - a setting's option (hack_options.h), each given one becoming a word for
//   the saver.
// XScreenSaver's runs, --window-id or --root outside xsecurelock, get
// PaneSettingsWord; every run in a manager's window or on the root window
// (not in a window of the hack's own) gets EndBySignalWord.
// False, with a reason in *error, for any other word, a missing or malformed
// value or id, or a value outside its range.
bool ParseHackArguments(int argc, const char* const* argv, const HackEnvironment& environment, HackRequest* request,
                        std::string* error);

// A window id as the managers write it: 0x followed by hex digits, or decimal
// digits; nothing else, and not 0 and not above 32 bits.
bool ParseHackWindowId(const char* text, unsigned long* id);
