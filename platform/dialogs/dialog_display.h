// The X connection the dialogs draw on through FLTK, the screen's resolution
// and the dialog font measured on it.
#pragma once

#include "platform/dialogs/dialog_units.h"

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
