// FLTK's preference files, which the dialogs neither read nor write.
#pragma once

// Gives FLTK its options at their documented defaults and the file
// chooser a preferences store that no file backs, before FLTK opens its
// own files. Call before FLTK shows anything; later calls do nothing.
void KeepFltkPreferencesOutOfFiles();
