// The FLTK widgets that stand in for the platform's dialog controls, and the
// dialog's top-level window.
#pragma once

#include "platform/dialogs/dialog_records.h"
#include "platform/dialogs/key_release.h"

#include <FL/Fl_Double_Window.H>

// The dialog's top-level window: turns Enter, Escape and the close box into
// the dialog manager's answers.
class DialogWindow : public Fl_Double_Window {
 public:
  DialogWindow(int x, int y, int width, int height, DialogRecord& dialog);
  int handle(int event) override;

 private:
  DialogRecord& m_Dialog;
  KeyReleaseAction m_Keys;  // Enter and Escape
};

// Creates the widget of one template item inside the current group (the
// dialog's window), sized in pixels from the item's dialog units, and stores
// it in `control`.
void CreateControlWidget(DialogControl& control, const DialogItemTemplate& item, const DialogRecord& dialog);

// The horizontal base unit at which every caption of the template fits its
// control in the dialog's font: the font's own, or wider where the stand-in
// font sets a caption wider than the template's face did.
double CaptionFittingBaseX(const DialogTemplate& dialogTemplate, const DialogFont& font);
