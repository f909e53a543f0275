// Window icons: the program's icon resources as the _NET_WM_ICON property
// that desktops show in task bars and title bars.
#pragma once

#include "platform/win32/win32.h"

#include <X11/Xlib.h>

// Gives the X window the icon resource's pictures (LoadWindowIconProperty);
// nothing when the resource has no pictures.
void SetX11WindowIcon(Window window, LPCSTR iconResource);
