// What the window-system core asks of the back end that speaks to the
// display (today x11/, which defines each of these): the functions the core
// reaches the back end through, to become entries of one table of
// operations filled by whichever back end runs.
#pragma once

#include "platform/win32/win32.h"

// Whether a handle names a live window of this program: one with a record in
// the back end's window table (a window being removed has none).
bool IsWindowOfOurs(HWND window);
