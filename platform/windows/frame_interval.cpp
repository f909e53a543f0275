// SetFrameInterval on Windows: the platform's SwapBuffers holds no timers,
// so frames follow the window's timer alone.
#include "platform/win32/win32.h"

BOOL SetFrameInterval(HWND, DWORD) { return FALSE; }
