// The windows of one Wayland session that other programs of the session can
// find, as FindWindowA finds any program's window on X: a client sees no
// surface but its own, so each top-level window of ours holds a lock file
// named by the session, its class and its title while it exists, and a
// search looks for such locks that a live process holds.
#pragma once

#include "platform/win32/win32.h"

#include <string>

// Makes our window findable under this class and title; a window already
// findable moves to them. Nothing happens when the session's runtime folder
// is not the user's own or the names do not fit a file name.
void MakeWindowFindable(HWND window, const std::string& className, const std::string& title);
// Our window is no longer findable.
void ForgetFindableWindow(HWND window);
// A top-level window of ours, or else of another program of the session,
// whose class and title these are (null matches any, case ignored): another
// program's as a handle that stands for it from then on; null for none.
HWND FindSessionWindow(LPCSTR className, LPCSTR windowName);
// Whether the handle stands for another program's window that is still up.
bool IsSessionWindowUp(HWND window);
// Copies that window's title into the buffer (maxCount > 0), cut to fit;
// its length, 0 for none.
int SessionWindowTitle(HWND window, LPSTR buffer, int maxCount);
