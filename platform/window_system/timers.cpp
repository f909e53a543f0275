// SetTimer and KillTimer over a small table of periodic deadlines, and the
// holds that keep a window's timers back after a buffer swap.
#include "platform/window_system/timers.h"

#include "platform/win32/monotonic_clock.h"
#include "platform/window_system/back_end.h"
#include "platform/window_system/window_table.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace {

struct Timer {
  HWND Window;
  std::uintptr_t Id;
  std::int64_t PeriodNs;
  std::int64_t DueNs;
  TIMERPROC Proc;
};

// A window whose timers are held: none is due before UntilNs.
struct TimerHold {
  HWND Window;
  std::int64_t FrameIntervalNs;  // the least time from a swap to the next frame; 0 for none
  std::int64_t UntilNs;
};

struct TimerTable {
  std::vector<Timer> Timers;
  std::vector<TimerHold> Holds;
  std::uintptr_t NextThreadTimerId = 1;
};

TimerTable g_Timers;

Timer* FindTimer(HWND window, std::uintptr_t id) {
  for (Timer& timer : g_Timers.Timers) {
    if (timer.Window == window && timer.Id == id) return &timer;
  }
  return nullptr;
}

TimerHold* FindHold(HWND window) {
  for (TimerHold& hold : g_Timers.Holds) {
    if (hold.Window == window) return &hold;
  }
  return nullptr;
}

// The hold of a window, made when it has none (room is reserved once, so
// holds made frame by frame allocate nothing).
TimerHold& HoldOf(HWND window) {
  if (TimerHold* hold = FindHold(window)) return *hold;
  if (g_Timers.Holds.capacity() == 0) g_Timers.Holds.reserve(4);
  g_Timers.Holds.push_back({window, 0, 0});
  return g_Timers.Holds.back();
}

// Whether the window's last frame still waits for the display's frame
// callback; only a window that has swapped can.
bool AwaitsFrameCallback(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || record->Dc.Frames.LastSwapNs == 0 || record->Dc.Native == nullptr) return false;
  return ActiveBackEnd().AwaitsFrameCallback(*record->Dc.Native);
}

// When a timer is due at the earliest: its own time, or the end of its
// window's hold when that is later; never while the window's last frame
// waits for the display.
std::int64_t EffectiveDue(const Timer& timer) {
  if (timer.Window == nullptr) return timer.DueNs;
  if (AwaitsFrameCallback(timer.Window)) return std::numeric_limits<std::int64_t>::max();
  if (g_Timers.Holds.empty()) return timer.DueNs;
  const TimerHold* hold = FindHold(timer.Window);
  return (hold != nullptr && hold->UntilNs > timer.DueNs) ? hold->UntilNs : timer.DueNs;
}

}  // namespace

// Starts (or restarts) a repeating timer. A window timer keeps the id it was
// given; a timer without a window gets a fresh id. 0 on failure.
std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT elapseMs, TIMERPROC proc) {
  if (window != nullptr && FindWindowRecord(window) == nullptr) return 0;
  // NOTE: a period of 0 would make the timer due all the time; it runs at
  // the shortest period, 1 ms, instead.
  std::int64_t period = static_cast<std::int64_t>(elapseMs == 0 ? 1 : elapseMs) * 1000000;
  std::int64_t due = MonotonicNanoseconds() + period;
  if (window == nullptr && (id == 0 || FindTimer(nullptr, id) == nullptr)) id = g_Timers.NextThreadTimerId++;
  if (Timer* existing = FindTimer(window, id)) {
    *existing = {window, id, period, due, proc};
  } else {
    if (g_Timers.Timers.capacity() == 0) g_Timers.Timers.reserve(16);
    g_Timers.Timers.push_back({window, id, period, due, proc});
  }
  return (window != nullptr && id == 0) ? 1 : id;
}

// Ends a timer; FALSE when there was no such timer.
BOOL KillTimer(HWND window, std::uintptr_t id) {
  auto& timers = g_Timers.Timers;
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    if (it->Window == window && it->Id == id) {
      timers.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

// Ends every timer of a window, and its hold.
void RemoveWindowTimers(HWND window) {
  auto& timers = g_Timers.Timers;
  for (auto it = timers.begin(); it != timers.end();) {
    it = (it->Window == window) ? timers.erase(it) : it + 1;
  }
  auto& holds = g_Timers.Holds;
  for (auto it = holds.begin(); it != holds.end();) {
    it = (it->Window == window) ? holds.erase(it) : it + 1;
  }
}

BOOL SetFrameInterval(HWND window, DWORD microseconds) {
  if (window == nullptr || FindWindowRecord(window) == nullptr) return FALSE;
  HoldOf(window).FrameIntervalNs = static_cast<std::int64_t>(microseconds) * 1000;
  return TRUE;
}

void HoldWindowTimers(HWND window, std::int64_t untilNs) {
  TimerHold& hold = HoldOf(window);
  if (untilNs > hold.UntilNs) hold.UntilNs = untilNs;
}

std::int64_t WindowTimersHeldUntil(HWND window) {
  const TimerHold* hold = FindHold(window);
  return hold != nullptr ? hold->UntilNs : 0;
}

void HoldWindowTimersAfterSwap(HWND window, std::int64_t swapNs) {
  TimerHold* hold = FindHold(window);
  if (hold == nullptr || hold->FrameIntervalNs == 0) return;
  HoldWindowTimers(window, swapNs + hold->FrameIntervalNs);
}

// The WM_TIMER of the earliest due timer that passes the filter.
bool TakeDueTimer(HWND filter, bool remove, std::int64_t now, MSG* out) {
  Timer* earliest = nullptr;
  for (Timer& timer : g_Timers.Timers) {
    if (EffectiveDue(timer) > now || (filter != nullptr && timer.Window != filter)) continue;
    if (earliest == nullptr || timer.DueNs < earliest->DueNs) earliest = &timer;
  }
  if (earliest == nullptr) return false;
  out->hwnd = earliest->Window;
  out->message = WM_TIMER;
  out->wParam = earliest->Id;
  out->lParam = reinterpret_cast<LPARAM>(earliest->Proc);
  // The ticks keep their pace; when the loop fell a whole period behind,
  // the next period starts now and the missed ticks are not made up.
  if (remove) {
    earliest->DueNs += earliest->PeriodNs;
    if (earliest->DueNs <= now) earliest->DueNs = now + earliest->PeriodNs;
  }
  return true;
}

// When the next timer is due; INT64_MAX when none.
std::int64_t NextTimerDue() {
  std::int64_t next = std::numeric_limits<std::int64_t>::max();
  for (const Timer& timer : g_Timers.Timers) {
    const std::int64_t due = EffectiveDue(timer);
    if (due < next) next = due;
  }
  return next;
}
