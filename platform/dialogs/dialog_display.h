// The X connection the dialogs draw on through FLTK, the screen's resolution,
// the dialog font measured on it, and the hint that keeps a dialog's window
// above its owner.
#pragma once

#include "platform/dialogs/dialog_units.h"
#include "platform/win32/win32.h"

#include <X11/Xlib.h>

// Makes FLTK ready to show windows, once per process. Returns false, quietly
// and without exiting, when no X server can be reached.
bool OpenDialogDisplay();

// The resolution the dialogs are laid out for: the Xft.dpi resource of the
// display, never below BaseDotsPerInch. Needs OpenDialogDisplay.
int DialogDotsPerInch();

// The sans font that stands in for every face a template names, at the
// template's point size scaled to the screen, with its base units.
struct DialogFont {
  int PixelSize;
  DialogBaseUnits Base;
};
DialogFont MeasureDialogFont(int points);

// Keeps a window of the dialogs above its owner (none when null; a control
// stands for its dialog): the transient-for hint, with errors trapped, since
// the owner may be another program's window that has gone.
void MarkTransientFor(Window window, HWND owner);
