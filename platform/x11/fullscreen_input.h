// The X side of the input: the table's GrabInput, SetCursorHidden,
// CursorPosition, RaiseAndFocus and FocusedWindow (window_system/back_end.h
// says what each does).
#pragma once

#include "platform/win32/win32.h"

struct NativeWindow;

void GrabInput(NativeWindow& native);
void SetCursorHidden(NativeWindow& native, bool hidden);
bool CursorPosition(POINT& point);
bool RaiseAndFocus(HWND window);
HWND FocusedWindow();
