// What the window code needs from the painting side.
#pragma once

#include "platform/win32/win32.h"

// The default erase: fills the client area with the class's stock brush and
// answers 1, or answers 0 when the class has no brush.
LRESULT EraseWithClassBrush(HWND window, HDC dc);
