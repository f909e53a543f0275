// The words after a preview's window id: the hand-over from zorvane-hack, the
// screen-saver managers' front, to the preview it starts (the words:
// settings/hand_over_words.h). Here --pane-settings gives every setting the
// words leave out its default, the three animated angles excepted, which go
// on from the file. Other words, and keys that name no setting, are ignored,
// as the mode's own reading ignores everything after the id.
#pragma once

#include "platform/win32/win32.h"

#include <string>

// Takes the words after the decimal id at the start of text. Every value is
// checked first against the values its setting takes (setting_values.h, as
// zorvane-hack checks its options), and --delay against 0 to 100000; one
// that fails makes it return false with the reason in *error, and nothing of
// the words is taken. Otherwise the settings go into SaverSettings by the
// settings file's rules and, when any did (or --pane-settings came), into the
// file at once, so the window's own load at its creation finds them and the
// dialog shows them afterwards.
bool TakeWordsAfterPreviewId(const char* id, std::string* error);

// The least time between frames the words asked for, in microseconds; 0 for
// none (the display's own pacing alone).
DWORD PreviewFrameInterval();
