// Keys become WM_KEYDOWN/UP (or WM_SYSKEYDOWN/UP with Alt), a key already
// down when the keyboard enters counting as a press; buttons become
// WM_L/M/RBUTTONDOWN/UP; motion becomes WM_MOUSEMOVE; the keyboard leaving
// our surfaces is WM_ACTIVATEAPP with wParam 0 to each top-level window,
// as a focus loss is on X11. The cursor is hidden over our surfaces: none
// is set on enter.
#include "platform/wayland/input.h"

#include "platform/posix/message_loop_watch.h"
#include "platform/wayland/native_window.h"
#include "platform/wayland/pointer_report.h"
#include "platform/wayland/seat_events.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/windows.h"
#include "platform/window_system/message_queue.h"
#include "platform/window_system/mouse_messages.h"
#include "platform/window_system/window_table.h"

#include <linux/input-event-codes.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr unsigned VirtualKeyF10 = 0x79;

// The modifiers the compositor sent last, kept until the keymap they belong
// to is compiled.
struct ModifierMask {
  uint32_t Depressed = 0;
  uint32_t Latched = 0;
  uint32_t Locked = 0;
  uint32_t Group = 0;
};

// The seat read by the watch over long frames, on its thread and queue: the
// events that thread dispatches are kept here, and the window's thread
// handles them when it next reads the compositor (HandleKeptSeatEvents).
struct SeatDiversion {
  // The window's thread's.
  wl_event_queue* Queue = nullptr;  // the queue the seat is on; null: the default queue
  int WakeFd = -1;                  // written when events are kept; the loop watches it
  std::vector<SeatEvent> Handling;  // the events being handled, taken from Kept
  bool HandlingNow = false;         // a procedure that reads again meanwhile leaves them to this call
  // Set by the window's thread before the watch's thread starts.
  SeatEventSeen Seen = nullptr;
  // The watch's thread's: the events of the reading it is dispatching.
  std::vector<SeatEvent> Staged;
  // Shared, under Lock.
  std::mutex Lock;
  std::vector<SeatEvent> Kept;
};

struct InputState {
  wl_keyboard* Keyboard = nullptr;
  wl_pointer* Pointer = nullptr;
  xkb_context* Xkb = nullptr;
  xkb_keymap* Keymap = nullptr;
  xkb_state* State = nullptr;
  std::string PendingKeymap;  // the text of a keymap sent and not compiled yet
  bool KeymapPending = false;
  ModifierMask PendingModifiers;
  bool ModifiersPending = false;
  HWND KeyboardWindow = nullptr;
  HWND PointerWindow = nullptr;
  bool AppActive = false;
  int ReentriesExcused = 0;                 // outputs change: sway gives the keyboard back to the same surface
  bool LeftUs = false;                      // the keyboard left a surface of ours and entered none since
  const wl_surface* LeftSurface = nullptr;  // the surface it left
  WPARAM Buttons = 0;                       // MK_ flags of the buttons held
  PointerReport Pointer_;
  std::array<bool, 256> KeyDown{};
  SeatDiversion Diversion;  // while the watch over long frames runs
};

InputState g_Input;

// Room for the events of a long frame, so that keeping them rarely
// allocates.
constexpr std::size_t KeptEventsReserved = 512;

// Whether the calling thread is the watch's (TakeSeatEventsOnThisThread).
bool& OnWatchThread() {
  thread_local bool onWatch = false;
  return onWatch;
}

// On the watch's thread: tells the watch of the event and keeps it for the
// window's thread (PublishKeptSeatEvents hands it over). Elsewhere false:
// the listener handles the event itself.
bool KeptForWindowThread(const SeatEvent& event) {
  if (!OnWatchThread()) return false;
  g_Input.Diversion.Seen(event);
  g_Input.Diversion.Staged.push_back(event);
  return true;
}

// In the loop: the wake's count is read; the events are handled when the
// loop reads the compositor, right after.
void ClearWake(int fd, void*) {
  std::uint64_t count = 0;
  [[maybe_unused]] ssize_t got = read(fd, &count, sizeof count);
}

struct NamedKey {
  xkb_keysym_t Symbol;
  unsigned VirtualKey;
};

constexpr NamedKey NamedKeys[] = {
    {XKB_KEY_BackSpace, 0x08}, {XKB_KEY_Tab, 0x09},     {XKB_KEY_Return, 0x0D},    {XKB_KEY_KP_Enter, 0x0D},
    {XKB_KEY_Shift_L, 0x10},   {XKB_KEY_Shift_R, 0x10}, {XKB_KEY_Control_L, 0x11}, {XKB_KEY_Control_R, 0x11},
    {XKB_KEY_Alt_L, 0x12},     {XKB_KEY_Alt_R, 0x12},   {XKB_KEY_Pause, 0x13},     {XKB_KEY_Caps_Lock, 0x14},
    {XKB_KEY_Escape, 0x1B},    {XKB_KEY_space, 0x20},   {XKB_KEY_Prior, 0x21},     {XKB_KEY_Next, 0x22},
    {XKB_KEY_End, 0x23},       {XKB_KEY_Home, 0x24},    {XKB_KEY_Left, 0x25},      {XKB_KEY_Up, 0x26},
    {XKB_KEY_Right, 0x27},     {XKB_KEY_Down, 0x28},    {XKB_KEY_Insert, 0x2D},    {XKB_KEY_Delete, 0x2E},
    {XKB_KEY_Super_L, 0x5B},   {XKB_KEY_Super_R, 0x5C}, {XKB_KEY_Menu, 0x5D},
};

// The virtual key of a key's unshifted symbol; 0xFF for one with none.
unsigned VirtualKeyOf(xkb_keysym_t symbol) {
  if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z) return 'A' + (symbol - XKB_KEY_a);
  if (symbol >= XKB_KEY_A && symbol <= XKB_KEY_Z) return 'A' + (symbol - XKB_KEY_A);
  if (symbol >= XKB_KEY_0 && symbol <= XKB_KEY_9) return '0' + (symbol - XKB_KEY_0);
  if (symbol >= XKB_KEY_KP_0 && symbol <= XKB_KEY_KP_9) return 0x60 + (symbol - XKB_KEY_KP_0);
  if (symbol >= XKB_KEY_F1 && symbol <= XKB_KEY_F24) return 0x70 + (symbol - XKB_KEY_F1);
  for (const NamedKey& key : NamedKeys) {
    if (key.Symbol == symbol) return key.VirtualKey;
  }
  return 0xFF;
}

// Our window when it may take input.
HWND InputWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || record->Destroying || !record->Enabled) return nullptr;
  return window;
}

// Sends WM_ACTIVATEAPP to each of our top-level windows.
void SendActivateApp(bool active) {
  if (g_Input.AppActive == active) return;
  g_Input.AppActive = active;
  std::array<HWND, 16> targets{};
  std::size_t count = 0;
  for (auto& record : WindowRecords()) {
    if (record->Parent == nullptr && !record->Destroying && count < targets.size()) targets[count++] = record->Handle;
  }
  // The procedures may destroy windows, so each is looked up again.
  for (std::size_t i = 0; i < count; ++i) {
    if (WindowRecord* record = FindWindowRecord(targets[i]))
      record->Proc(targets[i], WM_ACTIVATEAPP, active ? 1 : 0, 0);
  }
}

void ApplyModifiers(const ModifierMask& mask) {
  if (g_Input.State != nullptr)
    xkb_state_update_mask(g_Input.State, mask.Depressed, mask.Latched, mask.Locked, 0, 0, mask.Group);
}

// Compiles the keymap sent last, once the events read at once are handled
// or sooner for a key among them: compiling takes a millisecond or two, and
// a compositor sends a keymap each time the seat's active keyboard changes
// (every wtype run brings one of its own, just before its key), so that a
// keymap followed by another in the same read is never compiled. One that
// does not compile leaves the one before in use.
void CompileKeymap() {
  if (!g_Input.KeymapPending) return;
  g_Input.KeymapPending = false;
  if (g_Input.Xkb == nullptr) g_Input.Xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_keymap* keymap =
      xkb_keymap_new_from_buffer(g_Input.Xkb, g_Input.PendingKeymap.data(), g_Input.PendingKeymap.size(),
                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  g_Input.PendingKeymap.clear();
  if (keymap != nullptr) {
    if (g_Input.State != nullptr) xkb_state_unref(g_Input.State);
    if (g_Input.Keymap != nullptr) xkb_keymap_unref(g_Input.Keymap);
    g_Input.Keymap = keymap;
    g_Input.State = xkb_state_new(keymap);
  }
  if (g_Input.ModifiersPending) ApplyModifiers(g_Input.PendingModifiers);
  g_Input.ModifiersPending = false;
}

// A key of the evdev code `key`: the message with the platform's key data
// (repeat count 1, the scan code, the context and previous-state bits).
void QueueKey(uint32_t key, bool press) {
  HWND window = InputWindow(g_Input.KeyboardWindow);
  if (window == nullptr) return;
  CompileKeymap();
  const xkb_keycode_t code = key + 8;  // xkb numbers keys as X does
  xkb_keysym_t symbol = XKB_KEY_NoSymbol;
  if (g_Input.Keymap != nullptr) {
    const xkb_keysym_t* symbols = nullptr;
    const xkb_layout_index_t layout = xkb_state_key_get_layout(g_Input.State, code);
    if (xkb_keymap_key_get_syms_by_level(g_Input.Keymap, code, layout, 0, &symbols) > 0) symbol = symbols[0];
  }
  const unsigned virtualKey = VirtualKeyOf(symbol);
  const bool altKey =
      symbol == XKB_KEY_Alt_L || symbol == XKB_KEY_Alt_R || symbol == XKB_KEY_Meta_L || symbol == XKB_KEY_Meta_R;
  const bool altHeld = g_Input.State != nullptr &&
                       xkb_state_mod_name_is_active(g_Input.State, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
  const bool alt = altKey || altHeld;
  const bool system = alt || virtualKey == VirtualKeyF10;
  const unsigned index = key & 0xFF;
  const bool wasDown = g_Input.KeyDown[index];
  g_Input.KeyDown[index] = press;
  std::uint32_t data = 1u | ((key & 0xFFu) << 16);
  if (alt) data |= 1u << 29;
  if (!press || wasDown) data |= 1u << 30;
  if (!press) data |= 1u << 31;
  const auto keyData = static_cast<LPARAM>(data);
  if (press && g_Input.State != nullptr) {
    char text[8];
    if (xkb_state_key_get_utf8(g_Input.State, code, text, sizeof text) == 1)
      NoteKeyCharacter(keyData, static_cast<unsigned char>(text[0]));
  }
  const UINT message = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  QueueInputMessage(window, message, virtualKey, keyData);
}

void KeyboardKeymap(void*, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  if (KeptForWindowThread({.Kind = SeatEventKind::Keymap, .Code = format, .Size = size, .Fd = fd})) return;
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
    close(fd);
    return;
  }
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (text == MAP_FAILED) return;
  // The text ends with a NUL, which the compiler is not given.
  const char* start = static_cast<const char*>(text);
  std::size_t length = size;
  while (length > 0 && start[length - 1] == '\0') --length;
  g_Input.PendingKeymap.assign(start, length);
  munmap(text, size);
  g_Input.KeymapPending = true;
  g_Input.ModifiersPending = false;
}

// A key already down at enter is a press: it may be one that came before
// the keyboard reached us. An enter on the very surface the keyboard just
// left is no move between our outputs but the keyboard taken and given
// back: sway 1.7 does that when a locker takes its input inhibitor, so it
// is a loss; but it does the same when an output comes or goes.
void KeyboardEnter(void*, wl_keyboard*, uint32_t serial, wl_surface* surface, wl_array* keys) {
  if (OnWatchThread()) {
    SeatEvent event{.Kind = SeatEventKind::KeyboardEnter, .Serial = serial, .Surface = surface};
    const auto* down = static_cast<const uint32_t*>(keys->data);
    for (std::size_t i = 0; i < keys->size / sizeof(uint32_t) && event.KeyCount < KeysKeptAtEnter; ++i)
      event.Keys[event.KeyCount++] = down[i];
    KeptForWindowThread(event);
    return;
  }
  g_Input.KeyboardWindow = WindowOfWaylandSurface(surface);
  if (g_Input.KeyboardWindow == nullptr) return;
  if (g_Input.LeftUs && g_Input.LeftSurface == surface && g_Input.ReentriesExcused == 0) SendActivateApp(false);
  g_Input.LeftUs = false;
  SendActivateApp(true);
  const auto* key = static_cast<const uint32_t*>(keys->data);
  for (std::size_t i = 0; i < keys->size / sizeof(uint32_t); ++i) QueueKey(key[i], true);
}

void KeyboardLeave(void*, wl_keyboard*, uint32_t serial, wl_surface* surface) {
  if (KeptForWindowThread({.Kind = SeatEventKind::KeyboardLeave, .Serial = serial, .Surface = surface})) return;
  g_Input.KeyboardWindow = nullptr;
  g_Input.KeyDown = {};
  // A surface gone, or no longer any output's, is one of ours that went
  // with its output: no one took the keyboard, which is asked back for
  // another of ours.
  if (surface == nullptr || WindowOfWaylandSurface(surface) == nullptr) {
    AskKeyboardBack();
    return;
  }
  g_Input.LeftUs = true;
  g_Input.LeftSurface = surface;
}

void KeyboardKey(void*, wl_keyboard*, uint32_t serial, uint32_t time, uint32_t key, uint32_t state) {
  if (KeptForWindowThread({.Kind = SeatEventKind::Key, .Serial = serial, .Time = time, .Code = key, .State = state}))
    return;
  QueueKey(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}

void KeyboardModifiers(void*, wl_keyboard*, uint32_t serial, uint32_t depressed, uint32_t latched, uint32_t locked,
                       uint32_t group) {
  if (KeptForWindowThread(
          {.Kind = SeatEventKind::Modifiers, .Serial = serial, .Modifiers = {depressed, latched, locked, group}}))
    return;
  const ModifierMask mask{depressed, latched, locked, group};
  if (g_Input.KeymapPending) {
    g_Input.PendingModifiers = mask;
    g_Input.ModifiersPending = true;
  } else {
    ApplyModifiers(mask);
  }
}

void KeyboardRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

constexpr wl_keyboard_listener KeyboardListener{KeyboardKeymap, KeyboardEnter,     KeyboardLeave,
                                                KeyboardKey,    KeyboardModifiers, KeyboardRepeatInfo};

LPARAM PointParam(double x, double y) {
  return ::PointParam(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

struct PointerPosition {
  double X = 0;
  double Y = 0;
};

PointerPosition g_PointerAt;

// No cursor surface: the cursor is hidden over the saver.
void PointerEnter(void*, wl_pointer* pointer, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  if (KeptForWindowThread({.Kind = SeatEventKind::PointerEnter, .Serial = serial, .Surface = surface, .X = x, .Y = y}))
    return;
  g_Input.PointerWindow = WindowOfWaylandSurface(surface);
  if (g_Input.PointerWindow == nullptr) return;
  wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
  g_PointerAt = {wl_fixed_to_double(x), wl_fixed_to_double(y)};
  PointerEntered(g_Input.Pointer_, g_PointerAt.X, g_PointerAt.Y);
}

void PointerLeave(void*, wl_pointer*, uint32_t serial, wl_surface* surface) {
  if (KeptForWindowThread({.Kind = SeatEventKind::PointerLeave, .Serial = serial, .Surface = surface})) return;
  g_Input.PointerWindow = nullptr;
}

void PointerMotion(void*, wl_pointer*, uint32_t time, wl_fixed_t x, wl_fixed_t y) {
  if (KeptForWindowThread({.Kind = SeatEventKind::Motion, .Time = time, .X = x, .Y = y})) return;
  HWND window = InputWindow(g_Input.PointerWindow);
  if (window == nullptr) return;
  g_PointerAt = {wl_fixed_to_double(x), wl_fixed_to_double(y)};
  PointerMoved(g_Input.Pointer_, g_PointerAt.X, g_PointerAt.Y);
  QueueInputMessage(window, WM_MOUSEMOVE, g_Input.Buttons, PointParam(g_PointerAt.X, g_PointerAt.Y));
}

// The left, middle and right buttons; the others have no messages here.
void PointerButton(void*, wl_pointer*, uint32_t serial, uint32_t time, uint32_t button, uint32_t state) {
  if (KeptForWindowThread(
          {.Kind = SeatEventKind::Button, .Serial = serial, .Time = time, .Code = button, .State = state}))
    return;
  HWND window = InputWindow(g_Input.PointerWindow);
  if (window == nullptr) return;
  const bool press = state == WL_POINTER_BUTTON_STATE_PRESSED;
  MouseButton which = MouseButton::Left;
  switch (button) {
    case BTN_LEFT:
      break;
    case BTN_MIDDLE:
      which = MouseButton::Middle;
      break;
    case BTN_RIGHT:
      which = MouseButton::Right;
      break;
    default:
      return;
  }
  const ButtonMessage pressed = MessageOfButton(which, press);
  g_Input.Buttons = press ? (g_Input.Buttons | pressed.Flag) : (g_Input.Buttons & ~pressed.Flag);
  QueueInputMessage(window, pressed.Message, g_Input.Buttons, PointParam(g_PointerAt.X, g_PointerAt.Y));
}

void PointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void PointerFrame(void*, wl_pointer*) {}
void PointerAxisSource(void*, wl_pointer*, uint32_t) {}
void PointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void PointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void PointerAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}

constexpr wl_pointer_listener PointerListener{
    PointerEnter, PointerLeave,      PointerMotion,   PointerButton,       PointerAxis,
    PointerFrame, PointerAxisSource, PointerAxisStop, PointerAxisDiscrete, PointerAxisValue120};

void SeatCapabilities(void*, wl_seat* seat, uint32_t capabilities) {
  if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && g_Input.Keyboard == nullptr) {
    g_Input.Keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(g_Input.Keyboard, &KeyboardListener, nullptr);
    if (g_Input.Diversion.Queue != nullptr)
      wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(g_Input.Keyboard), g_Input.Diversion.Queue);
  }
  if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && g_Input.Pointer == nullptr) {
    g_Input.Pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(g_Input.Pointer, &PointerListener, nullptr);
    if (g_Input.Diversion.Queue != nullptr)
      wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(g_Input.Pointer), g_Input.Diversion.Queue);
  }
}

void SeatName(void*, wl_seat*, const char*) {}

constexpr wl_seat_listener SeatListener{SeatCapabilities, SeatName};

// Handles one kept event on the window's thread, through its listener.
void HandleKeptEvent(SeatEvent& event) {
  switch (event.Kind) {
    case SeatEventKind::Keymap:
      KeyboardKeymap(nullptr, g_Input.Keyboard, event.Code, event.Fd, event.Size);
      break;
    case SeatEventKind::KeyboardEnter: {
      wl_array keys{event.KeyCount * sizeof(std::uint32_t), sizeof event.Keys, event.Keys.data()};
      KeyboardEnter(nullptr, g_Input.Keyboard, event.Serial, event.Surface, &keys);
      break;
    }
    case SeatEventKind::KeyboardLeave:
      KeyboardLeave(nullptr, g_Input.Keyboard, event.Serial, event.Surface);
      break;
    case SeatEventKind::Key:
      KeyboardKey(nullptr, g_Input.Keyboard, event.Serial, event.Time, event.Code, event.State);
      break;
    case SeatEventKind::Modifiers:
      KeyboardModifiers(nullptr, g_Input.Keyboard, event.Serial, event.Modifiers[0], event.Modifiers[1],
                        event.Modifiers[2], event.Modifiers[3]);
      break;
    case SeatEventKind::PointerEnter:
      PointerEnter(nullptr, g_Input.Pointer, event.Serial, event.Surface, event.X, event.Y);
      break;
    case SeatEventKind::PointerLeave:
      PointerLeave(nullptr, g_Input.Pointer, event.Serial, event.Surface);
      break;
    case SeatEventKind::Motion:
      PointerMotion(nullptr, g_Input.Pointer, event.Time, event.X, event.Y);
      break;
    case SeatEventKind::Button:
      PointerButton(nullptr, g_Input.Pointer, event.Serial, event.Time, event.Code, event.State);
      break;
  }
}

void MoveSeatProxies(wl_event_queue* queue) {
  if (g_Input.Keyboard != nullptr) wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(g_Input.Keyboard), queue);
  if (g_Input.Pointer != nullptr) wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(g_Input.Pointer), queue);
}

}  // namespace

void ListenToSeat(wl_seat* seat) { wl_seat_add_listener(seat, &SeatListener, nullptr); }

void SettleKeyboardFocus() {
  CompileKeymap();
  if (!g_Input.LeftUs) return;
  g_Input.LeftUs = false;
  if (g_Input.KeyboardWindow == nullptr) SendActivateApp(false);
}

void ExcuseKeyboardReentry(bool excused) { g_Input.ReentriesExcused += excused ? 1 : -1; }

bool WaylandCursorPosition(POINT& point) {
  point = g_Input.Pointer_.Reported;
  return true;
}

HWND WaylandFocusedWindow() { return g_Input.KeyboardWindow; }

bool DivertSeat(wl_event_queue* queue, SeatEventSeen seen) {
  SeatDiversion& diversion = g_Input.Diversion;
  diversion.WakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (diversion.WakeFd < 0 || !WatchDescriptorInMessageLoop(diversion.WakeFd, ClearWake, nullptr)) {
    if (diversion.WakeFd >= 0) close(diversion.WakeFd);
    diversion.WakeFd = -1;
    return false;
  }
  diversion.Kept.reserve(KeptEventsReserved);
  diversion.Staged.reserve(KeptEventsReserved);
  diversion.Handling.reserve(KeptEventsReserved);
  diversion.Seen = seen;
  diversion.Queue = queue;
  MoveSeatProxies(queue);
  return true;
}

void TakeSeatEventsOnThisThread() { OnWatchThread() = true; }

void PublishKeptSeatEvents() {
  SeatDiversion& diversion = g_Input.Diversion;
  if (diversion.Staged.empty()) return;
  {
    std::lock_guard<std::mutex> lock(diversion.Lock);
    diversion.Kept.insert(diversion.Kept.end(), diversion.Staged.begin(), diversion.Staged.end());
  }
  diversion.Staged.clear();
  WakeWindowThread();
}

void WakeWindowThread() {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(g_Input.Diversion.WakeFd, &one, sizeof one);
}

void HandleKeptSeatEvents() {
  SeatDiversion& diversion = g_Input.Diversion;
  if (diversion.Queue == nullptr || diversion.HandlingNow) return;
  {
    std::lock_guard<std::mutex> lock(diversion.Lock);
    diversion.Handling.swap(diversion.Kept);
  }
  diversion.HandlingNow = true;
  for (SeatEvent& event : diversion.Handling) HandleKeptEvent(event);
  diversion.HandlingNow = false;
  diversion.Handling.clear();
}

void EndSeatDiversion(wl_display* display) {
  SeatDiversion& diversion = g_Input.Diversion;
  if (diversion.Queue == nullptr) return;
  MoveSeatProxies(nullptr);
  PublishKeptSeatEvents();  // what the ended thread had not handed over
  HandleKeptSeatEvents();
  // What the watch's queue still holds is handled here, on this thread.
  wl_display_dispatch_queue_pending(display, diversion.Queue);
  UnwatchDescriptorInMessageLoop(diversion.WakeFd);
  close(diversion.WakeFd);
  diversion.WakeFd = -1;
  diversion.Queue = nullptr;
  diversion.Seen = nullptr;
}

PointerReport WaylandPointerReport() { return g_Input.Pointer_; }

bool WaylandPointerOverUs() { return g_Input.PointerWindow != nullptr; }
