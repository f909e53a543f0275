// X events to window messages and window state.
#pragma once

#include <X11/Xlib.h>

// Handles one X event: input becomes queued messages, exposure marks the
// window for painting with an erase, a new size is sent as WM_SIZE (and
// passed on to children that follow a foreign parent), focus changes send
// WM_ACTIVATEAPP, and the server's destruction of a window ends it with
// WM_DESTROY/WM_NCDESTROY.
void HandleXEvent(XEvent& event);
