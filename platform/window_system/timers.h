// The timers behind SetTimer: each is due on the monotonic clock, and a due
// timer becomes a WM_TIMER message when nothing else is waiting.
#pragma once

#include "platform/win32/win32.h"

#include <cstdint>

// Ends every timer of a window, and its hold.
void RemoveWindowTimers(HWND window);

// Holds every timer of a window until untilNs (monotonic nanoseconds): none
// of them is due before. A window already held keeps the later of the two
// ends, so holds of different causes (the least frame interval, the
// display's refresh) compose.
void HoldWindowTimers(HWND window, std::int64_t untilNs);

// Until when the window's timers are held (0: they never were).
std::int64_t WindowTimersHeldUntil(HWND window);

// After a buffer swap at swapNs: holds the window's timers for its least
// frame interval (SetFrameInterval), if it has one.
void HoldWindowTimersAfterSwap(HWND window, std::int64_t swapNs);

// The WM_TIMER of the earliest timer due at `now` whose window passes the
// filter (null: any). With `remove` the timer starts its next period.
bool TakeDueTimer(HWND filter, bool remove, std::int64_t now, MSG* out);

// When the next timer is due, in monotonic nanoseconds; INT64_MAX when none.
std::int64_t NextTimerDue();
