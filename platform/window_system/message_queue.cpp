// The thread's message queue and loop: posted messages in order, then the
// quit message, then input, then WM_PAINT for a window that needs painting,
// then WM_TIMER for a due timer; waiting in between.
#include "platform/window_system/message_queue.h"

#include "platform/posix/message_loop_watch.h"
#include "platform/win32/monotonic_clock.h"
#include "platform/win32/window_router.h"
#include "platform/window_system/back_end.h"
#include "platform/window_system/long_frame_judge.h"
#include "platform/window_system/timers.h"
#include "platform/window_system/window_table.h"

#include <array>
#include <ctime>
#include <vector>

namespace {

// Fixed capacities: the queues never grow while the saver runs.
constexpr size_t PostedCapacity = 4096;
constexpr size_t InputCapacity = 1024;

struct KeyCharacter {
  LPARAM KeyData;
  unsigned char Character;
};

struct MessageQueue {
  std::vector<MSG> Posted;
  std::vector<MSG> Input;
  bool QuitPending = false;
  int QuitCode = 0;
  POINT Pointer{0, 0};
  std::array<KeyCharacter, 16> Characters{};
  size_t NextCharacter = 0;
};

MessageQueue g_Queue;

// Runs the callbacks of the watched descriptors that are readable now,
// without waiting: a loop kept busy by due timers never waits, and must still
// hear them.
void RunReadyWatches() {
  if (!AnyDescriptorWatched()) return;
  const timespec now{};
  PollLoopDescriptors(-1, &now);
}

// Reserves the queues' room once.
void ReserveQueues() {
  if (g_Queue.Posted.capacity() < PostedCapacity) g_Queue.Posted.reserve(PostedCapacity);
  if (g_Queue.Input.capacity() < InputCapacity) g_Queue.Input.reserve(InputCapacity);
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{window, message, wParam, lParam, GetTickCount(), g_Queue.Pointer};
}

// A message number passes the filter; 0 and 0 pass everything.
bool InRange(UINT message, UINT filterMin, UINT filterMax) {
  return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

// Takes the first message of a queue that passes the filter.
bool TakeFrom(std::vector<MSG>& queue, HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG* out) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if ((filter != nullptr && it->hwnd != filter) || !InRange(it->message, filterMin, filterMax)) continue;
    *out = *it;
    if (remove) queue.erase(it);
    return true;
  }
  return false;
}

// The next message that passes the filter, waiting for one when asked to.
bool FetchMessage(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove, bool wait) {
  ReserveQueues();
  for (;;) {
    RunReadyWatches();
    ActiveBackEnd().PumpEvents();
    if (TakeFrom(g_Queue.Posted, filter, filterMin, filterMax, remove, out)) return true;
    if (g_Queue.QuitPending && filter == nullptr && InRange(WM_QUIT, filterMin, filterMax)) {
      *out = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(g_Queue.QuitCode), 0);
      if (remove) g_Queue.QuitPending = false;
      return true;
    }
    if (TakeFrom(g_Queue.Input, filter, filterMin, filterMax, remove, out)) return true;
    if (InRange(WM_PAINT, filterMin, filterMax)) {
      for (auto& record : WindowRecords()) {
        if (!record->NeedsPaint || record->Destroying || (filter != nullptr && record->Handle != filter)) continue;
        // WM_PAINT stays until the window is painted (BeginPaint).
        *out = MakeMessage(record->Handle, WM_PAINT, 0, 0);
        return true;
      }
    }
    if (InRange(WM_TIMER, filterMin, filterMax) && TakeDueTimer(filter, remove, MonotonicNanoseconds(), out)) {
      out->time = GetTickCount();
      out->pt = g_Queue.Pointer;
      return true;
    }
    if (!wait) return false;
    ActiveBackEnd().WaitForEventsUntil(NextTimerDue());
  }
}

}  // namespace

// Appends an input message; a pointer movement replaces one right before it.
bool QueueInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ReserveQueues();
  auto& input = g_Queue.Input;
  if (message == WM_MOUSEMOVE && !input.empty() && input.back().message == WM_MOUSEMOVE &&
      input.back().hwnd == window) {
    input.back() = MakeMessage(window, message, wParam, lParam);
    return true;
  }
  if (input.size() == InputCapacity) return false;
  input.push_back(MakeMessage(window, message, wParam, lParam));
  return true;
}

// Remembers where the pointer was last seen.
void NotePointerPosition(int rootX, int rootY) { g_Queue.Pointer = POINT{rootX, rootY}; }

// Remembers the character a key press produced.
void NoteKeyCharacter(LPARAM keyData, unsigned char character) {
  g_Queue.Characters[g_Queue.NextCharacter] = {keyData, character};
  g_Queue.NextCharacter = (g_Queue.NextCharacter + 1) % g_Queue.Characters.size();
}

// Waits for the next message; FALSE when it is WM_QUIT.
BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
  if (msg == nullptr) return -1;
  NoteMessageLoopEntered();
  FetchMessage(msg, window, filterMin, filterMax, true, true);
  // A paint draws a frame, and a frame may take seconds: the watch over long
  // frames reads the input meanwhile.
  if (msg->message == WM_PAINT) NotePaintDispatched(msg->hwnd);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

// The next message if there is one, without waiting.
BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (msg == nullptr) return FALSE;
  return FetchMessage(msg, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0, false) ? TRUE : FALSE;
}

// Posts WM_CHAR for a key press that produced a character.
BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
    return (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP) ? TRUE : FALSE;
  }
  for (KeyCharacter& entry : g_Queue.Characters) {
    if (entry.KeyData != msg->lParam || entry.Character == 0) continue;
    unsigned char character = entry.Character;
    entry = {0, 0};
    // NOTE: Alt characters (WM_SYSCHAR) are not produced; nothing uses them.
    if (msg->message == WM_KEYDOWN) PostMessageA(msg->hwnd, WM_CHAR, character, msg->lParam);
    break;
  }
  return TRUE;
}

// Calls the window's procedure (or the timer's callback) with the message.
LRESULT DispatchMessageA(const MSG* msg) {
  if (msg == nullptr) return 0;
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (const DialogWindowOps* dialogs = DialogOwnerOf(msg->hwnd)) {
    return dialogs->Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  }
  WindowRecord* record = FindWindowRecord(msg->hwnd);
  if (record == nullptr) return 0;
  return record->Proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Queues a message for a window of ours (or the thread, for a null window);
// a dialog's handle goes to the dialogs. FALSE for other windows and when
// the queue is full.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const DialogWindowOps* dialogs = DialogOwnerOf(window)) return dialogs->Post(window, message, wParam, lParam);
  if (window != nullptr && FindWindowRecord(window) == nullptr) return FALSE;
  ReserveQueues();
  if (g_Queue.Posted.size() == PostedCapacity) return FALSE;
  g_Queue.Posted.push_back(MakeMessage(window, message, wParam, lParam));
  return TRUE;
}

// Calls the window procedure directly and returns its result; 0 for a
// window that is not ours.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const DialogWindowOps* dialogs = DialogOwnerOf(window)) return dialogs->Send(window, message, wParam, lParam);
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return 0;
  return record->Proc(window, message, wParam, lParam);
}

// Asks the loop to end: GetMessageA returns FALSE once the posted messages
// before it are taken.
void PostQuitMessage(int exitCode) {
  g_Queue.QuitPending = true;
  g_Queue.QuitCode = exitCode;
}
