// Icon handles: LoadIconA (win32.h) hands out a handle for an icon resource
// of the program; the window code reads the resource back from it.
#pragma once

#include "platform/win32/win32.h"

// The icon resource an icon handle of LoadIconA stands for, or null.
LPCSTR IconResourceOf(HICON icon);
