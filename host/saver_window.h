// The saver window: its class, its creation in full screen or as a preview,
// the message loop, and the rules by which the full-screen saver closes.
#pragma once

#include "platform/win32/win32.h"

// Runs the saver: full screen when parent is null, else as a preview inside
// parent. Returns the exit code.
int RunSaver(HWND parent);

// Registers the saver window class and creates the window of the mode (a
// preview inside parent, or full screen); null when that fails. RunSaver's
// first half, without the single-instance test and the password library.
HWND CreateSaverWindow(HWND parent);

// The window procedure of the saver window class.
LRESULT SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The close rules, then the platform's default processing.
LRESULT SaverDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Decides a close: non-zero when it may go ahead.
BOOL VerifySaverPassword(HWND window);

// Loads the password library when the user's password switch is on.
void LoadPasswordLibrary();
// Releases the password library, if one is loaded.
void ReleasePasswordLibrary();
// Tells a Windows 95-family system whether a screen saver is running.
void SetScreenSaverRunning(BOOL on);
