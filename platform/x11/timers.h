// The timers behind SetTimer: each is due on the monotonic clock, and a due
// timer becomes a WM_TIMER message when nothing else is waiting.
#pragma once

#include "platform/win32/win32.h"

#include <cstdint>

// Ends every timer of a window.
void RemoveWindowTimers(HWND window);

// The WM_TIMER of the earliest timer due at `now` whose window passes the
// filter (null: any). With `remove` the timer starts its next period.
bool TakeDueTimer(HWND filter, bool remove, std::int64_t now, MSG* out);

// When the next timer is due, in monotonic nanoseconds; INT64_MAX when none.
std::int64_t NextTimerDue();
