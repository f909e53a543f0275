// The screen-saver password of the Windows 95 family: the check before a
// close goes ahead, the password library, and the screen-saver-running state.
#pragma once

#include "platform/win32/win32.h"

// Decides a close: non-zero when it may go ahead.
BOOL VerifySaverPassword(HWND window);

// Loads the password library and its check function when the user has the
// password switched on (Windows 95 family only).
void LoadPasswordLibrary();
// Releases the password library, if one is loaded.
void ReleasePasswordLibrary();
// Tells a Windows 95-family system whether a screen saver is running.
void SetScreenSaverRunning(BOOL on);
