// Grabbing the keyboard and pointer for a full-screen window.
#pragma once

#include <X11/Xlib.h>

// Grabs the keyboard and the pointer for the window, retrying for about a
// second while another client holds a grab.
void GrabInputForFullScreen(Window window);

// Gives the window the invisible cursor when the cursor is hidden.
void ApplyCursorState(struct WindowRecord* record);
