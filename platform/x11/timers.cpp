// SetTimer and KillTimer over a small table of periodic deadlines.
#include "platform/x11/timers.h"

#include "platform/win32/monotonic_clock.h"
#include "platform/x11/window_table.h"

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

struct TimerTable {
  std::vector<Timer> Timers;
  std::uintptr_t NextThreadTimerId = 1;
};

TimerTable g_Timers;

Timer* FindTimer(HWND window, std::uintptr_t id) {
  for (Timer& timer : g_Timers.Timers) {
    if (timer.Window == window && timer.Id == id) return &timer;
  }
  return nullptr;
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

// Ends every timer of a window.
void RemoveWindowTimers(HWND window) {
  auto& timers = g_Timers.Timers;
  for (auto it = timers.begin(); it != timers.end();) {
    it = (it->Window == window) ? timers.erase(it) : it + 1;
  }
}

// The WM_TIMER of the earliest due timer that passes the filter.
bool TakeDueTimer(HWND filter, bool remove, std::int64_t now, MSG* out) {
  Timer* earliest = nullptr;
  for (Timer& timer : g_Timers.Timers) {
    if (timer.DueNs > now || (filter != nullptr && timer.Window != filter)) continue;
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
    if (timer.DueNs < next) next = timer.DueNs;
  }
  return next;
}
