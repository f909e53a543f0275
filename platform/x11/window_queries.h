// Windows of other programs read through the server, for the table's
// "Windows of other programs" (window_system/back_end.h says what each
// must do).
#pragma once

#include "platform/win32/win32.h"

bool ForeignClientRect(HWND window, RECT* rect);
bool TranslateToScreen(HWND window, POINT* point);
HWND ForeignParent(HWND window);
bool ForeignExists(HWND window);
int ForeignTitle(HWND window, LPSTR buffer, int maxCount);
HWND FindTopLevelWindow(LPCSTR className, LPCSTR windowName);
