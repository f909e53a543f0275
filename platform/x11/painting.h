// The X side of painting: the table's ScreenRectangle and FillNativeRect
// (window_system/back_end.h says what each does); the monitors take the
// screen's size where the server names no monitor.
#pragma once

#include "platform/win32/win32.h"

struct NativeSurface;

RECT ScreenRectangle();
void FillNativeRect(NativeSurface& surface, const RECT& rect, COLORREF colour);
