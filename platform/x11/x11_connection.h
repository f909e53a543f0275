// The one connection to the X server, shared by the window back end and the
// FLTK dialogs (fl_open_display(X11Display())), with its atoms and the trap
// for X errors around a call that may fail on a window we do not own.
#pragma once

#include <X11/Xlib.h>

// The display, opened on first use; null when no X server can be reached
// (then one line saying so has gone to standard error).
Display* X11Display();
// True when X11Display() is not null: the table's HasDisplay.
bool HasDisplay();
int X11Screen();
Window X11Root();

// Atoms the back end sets and reads.
struct X11Atoms {
  Atom NetWmName;
  Atom NetWmPid;
  Atom Utf8String;
  Atom WmProtocols;
  Atom WmDeleteWindow;
};
const X11Atoms& X11AtomsOf();

// Starts recording X errors instead of letting them through: wrap the one
// call that may fail on a foreign or vanished window.
void X11TrapErrors();
// Waits for the server to answer everything sent so far, stops recording and
// returns the first error code seen (Success when there was none).
int X11ReleaseErrors();

// How many X errors arrived outside a trap (they are dropped); tests use it
// to show that normal operation causes none.
int X11UntrappedErrorCount();
