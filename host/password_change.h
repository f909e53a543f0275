// The password-change mode's call of the platform's dialog.
#pragma once

#include "platform/win32/win32.h"

// The platform's dialog for changing the screen-saver password, owned by
// window; nothing when the platform has no such dialog.
void ChangeSaverPassword(HWND window);
