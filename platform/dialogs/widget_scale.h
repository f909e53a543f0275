// Scaling a window of FLTK's own making (its file chooser) to the screen's
// resolution, as the dialogs' templates are scaled.
#pragma once

#include <FL/Fl_Window.H>

// Multiplies the size of a window that is not shown yet, and the place,
// size, label size and text size of every widget in it, by `factor`, and
// makes the new layout the one later resizing starts from. A factor of 1
// leaves everything as it is.
void ScaleWindowLayout(Fl_Window& window, double factor);
