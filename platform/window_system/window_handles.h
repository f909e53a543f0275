// Window handles: numbers the core gives out, one for each window of ours,
// each dialog control and each window of the display that the program has
// been told of or has found. They count up from 0x10000, so that no handle
// is null or a small integer, and one reads well in tests and logs; none is
// given out twice.
#pragma once

#include "platform/win32/win32.h"

// A handle never given out before.
HWND NewWindowHandle();
