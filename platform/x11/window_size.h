// The size of our windows as the server reports it, and children of other
// programs' windows (a preview in a manager's window) that follow the size
// of their parent.
#pragma once

#include "platform/win32/win32.h"

#include <X11/Xlib.h>

// Makes a new child of another program's window follow that window's size:
// the child was made `width` by `height`, and takes the parent's client size
// whenever that changes from now on.
void FollowParentSize(HWND child, Window parent, int width, int height);

// A ConfigureNotify. For one of our windows, a new size is recorded and sent
// as WM_SIZE; for a parent that children of ours follow, they are resized
// to its new size.
void HandleConfigureNotify(const XConfigureEvent& event);
