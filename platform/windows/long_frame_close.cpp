// The watch over long frames on Windows: none. Input is read between frames,
// as the platform's message loop delivers it, so no frame is abandoned.
#include "platform/win32/long_frame_close.h"

BOOL WatchForCloseDuringLongFrames(HWND, CloseAtOnceTest) { return FALSE; }

BOOL FrameAbandoned() { return FALSE; }
