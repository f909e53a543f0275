// The records of running dialogs and their controls (dialog_records.h; the layer's notes: platform/README.md).
#include "platform/dialogs/dialog_records.h"

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Widget.H>

// Defined where the window type is complete, for the record's owning pointer.
DialogRecord::DialogRecord() = default;
DialogRecord::~DialogRecord() = default;
