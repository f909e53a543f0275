// The words after a preview's window id: the hand-over from zorvane-hack, the
// screen-saver managers' front, to the preview it starts. A setting comes in
// the settings file's own text, Key=value (a value's blanks, control bytes
// and per cent signs written as %XX, since the command line joins its words
// with blanks); --fps shows the frame rate; --delay N asks for at least N
// microseconds between frames. Other words are ignored, as the mode's own
// reading ignores everything after the id.
#pragma once

#include "platform/win32/win32.h"

// Takes the words after the decimal id at the start of text. Settings go into
// SaverSettings by the settings file's rules (unknown keys are ignored) and,
// when any did, into the file at once, so the window's own load at its
// creation finds them and the dialog shows them afterwards.
void TakeWordsAfterPreviewId(const char* id);

// The least time between frames the words asked for, in microseconds; 0 for
// none (the display's own pacing alone).
DWORD PreviewFrameInterval();
