// The X side of painting, for the back end's table and the monitors.
#pragma once

#include "platform/win32/win32.h"

struct NativeSurface;

// The rectangle of the whole screen (left and top 0), asked of the server.
RECT ScreenRectangle();

// The table's FillNativeRect on X (window_system/back_end.h says what it
// does).
void FillNativeRect(NativeSurface& surface, const RECT& rect, COLORREF colour);
