// The command-line words of screen-saver managers, read into the window the
// saver is to draw on.
#pragma once

struct HackTarget {
  bool UseRoot = false;       // draw on the root window of the default screen
  unsigned long Window = 0;   // otherwise this window
};

// The usage text, lines ending in a newline: for standard output when asked
// for, for standard error after words the hack does not take.
extern const char* const HackUsage;

// True when one of the words is --help, -help or -h.
bool AsksForHelp(int argc, const char* const* argv);

// Reads --root/-root and --window-id/-window-id ID (hex with 0x, or decimal;
// the later word wins, and an explicit window id wins over --root, as
// XScreenSaver's preview appends one to the hack's own command line). For
// --root, the manager's window in XSCREENSAVER_WINDOW (environment value
// given as managerWindow, may be null) is taken when set. False for any
// other word, a missing or malformed id, or no word at all.
bool ParseHackArguments(int argc, const char* const* argv, const char* managerWindow, HackTarget* target);

// A window id as the managers write it: 0x followed by hex digits, or decimal
// digits; nothing else, and not 0 and not above 32 bits.
bool ParseHackWindowId(const char* text, unsigned long* id);
