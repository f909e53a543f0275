// Keys become WM_KEYDOWN/UP (or WM_SYSKEYDOWN/UP with Alt), a key already
// down when the keyboard enters counting as a press; buttons become
// WM_L/M/RBUTTONDOWN/UP; motion becomes WM_MOUSEMOVE; the keyboard leaving
// our surfaces is WM_ACTIVATEAPP with wParam 0 to each top-level window,
// as a focus loss is on X11. The cursor is hidden over our surfaces: none
// is set on enter.
#include "platform/wayland/input.h"

#include "platform/wayland/native_window.h"
#include "platform/wayland/pointer_report.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/windows.h"
#include "platform/window_system/message_queue.h"
#include "platform/window_system/mouse_messages.h"
#include "platform/window_system/window_table.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cmath>
#include <string>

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
};

InputState g_Input;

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
void KeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface* surface, wl_array* keys) {
  g_Input.KeyboardWindow = WindowOfWaylandSurface(surface);
  if (g_Input.KeyboardWindow == nullptr) return;
  if (g_Input.LeftUs && g_Input.LeftSurface == surface && g_Input.ReentriesExcused == 0) SendActivateApp(false);
  g_Input.LeftUs = false;
  SendActivateApp(true);
  const auto* key = static_cast<const uint32_t*>(keys->data);
  for (std::size_t i = 0; i < keys->size / sizeof(uint32_t); ++i) QueueKey(key[i], true);
}

void KeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface* surface) {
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

void KeyboardKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
  QueueKey(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}

void KeyboardModifiers(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                       uint32_t group) {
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
  g_Input.PointerWindow = WindowOfWaylandSurface(surface);
  if (g_Input.PointerWindow == nullptr) return;
  wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
  g_PointerAt = {wl_fixed_to_double(x), wl_fixed_to_double(y)};
  PointerEntered(g_Input.Pointer_, g_PointerAt.X, g_PointerAt.Y);
}

void PointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) { g_Input.PointerWindow = nullptr; }

void PointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  HWND window = InputWindow(g_Input.PointerWindow);
  if (window == nullptr) return;
  g_PointerAt = {wl_fixed_to_double(x), wl_fixed_to_double(y)};
  PointerMoved(g_Input.Pointer_, g_PointerAt.X, g_PointerAt.Y);
  QueueInputMessage(window, WM_MOUSEMOVE, g_Input.Buttons, PointParam(g_PointerAt.X, g_PointerAt.Y));
}

// The left, middle and right buttons; the others have no messages here.
void PointerButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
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
  }
  if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && g_Input.Pointer == nullptr) {
    g_Input.Pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(g_Input.Pointer, &PointerListener, nullptr);
  }
}

void SeatName(void*, wl_seat*, const char*) {}

constexpr wl_seat_listener SeatListener{SeatCapabilities, SeatName};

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
