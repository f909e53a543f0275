// X events to window messages. Input is queued in arrival order; exposure,
// size and destruction change the window's state; focus entering or leaving
// the program's windows is sent as WM_ACTIVATEAPP.
#include "platform/x11/event_translation.h"

#include "platform/window_system/gl_contexts.h"
#include "platform/window_system/message_queue.h"
#include "platform/window_system/mouse_messages.h"
#include "platform/window_system/window_life.h"
#include "platform/window_system/window_table.h"
#include "platform/x11/display_refresh.h"
#include "platform/x11/native_window.h"
#include "platform/x11/virtual_keys.h"
#include "platform/x11/window_size.h"
#include "platform/x11/x11_connection.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <array>

namespace {

constexpr unsigned VirtualKeyF10 = 0x79;

struct TranslationState {
  bool AppActive = false;
  std::array<bool, 256> KeyDown{};  // by X key code, for the repeat bit
};

TranslationState g_Translation;

// The record of an event's window when it may take input.
WindowRecord* InputWindow(Window id) {
  WindowRecord* record = FindWindowRecord(KnownHandleOfXWindow(id));
  if (record == nullptr || record->Destroying || !record->Enabled) return nullptr;
  return record;
}

// The key-state flags of a mouse message, from the X modifier state.
WPARAM MouseKeyFlags(unsigned state) {
  WPARAM flags = 0;
  if (state & Button1Mask) flags |= MK_LBUTTON;
  if (state & Button2Mask) flags |= MK_MBUTTON;
  if (state & Button3Mask) flags |= MK_RBUTTON;
  if (state & ShiftMask) flags |= MK_SHIFT;
  if (state & ControlMask) flags |= MK_CONTROL;
  return flags;
}

// A key press or release: WM_KEYDOWN/UP, or WM_SYSKEYDOWN/UP when Alt is held
// (or is the key), as for F10.
void TranslateKey(XKeyEvent& key, bool press) {
  NotePointerPosition(key.x_root, key.y_root);
  WindowRecord* record = InputWindow(key.window);
  if (record == nullptr) return;
  KeySym unshifted = XLookupKeysym(&key, 0);
  unsigned virtualKey = VirtualKeyFromKeysym(unshifted);
  bool alt = (key.state & Mod1Mask) != 0 || IsAltKeysym(unshifted);
  bool system = alt || virtualKey == VirtualKeyF10;
  unsigned code = key.keycode & 0xFF;
  bool wasDown = g_Translation.KeyDown[code];
  g_Translation.KeyDown[code] = press;
  // Repeat count 1, the scan code (X key code less 8), context and
  // previous-state bits as the platform lays them out.
  std::uint32_t data = 1u | (((code - 8u) & 0xFFu) << 16);
  if (alt) data |= 1u << 29;
  if (!press || wasDown) data |= 1u << 30;
  if (!press) data |= 1u << 31;
  LPARAM keyData = static_cast<LPARAM>(data);
  UINT message = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  if (press) {
    char text[8];
    KeySym shifted = NoSymbol;
    int length = XLookupString(&key, text, sizeof text, &shifted, nullptr);
    if (length == 1) NoteKeyCharacter(keyData, static_cast<unsigned char>(text[0]));
  }
  QueueInputMessage(record->Handle, message, virtualKey, keyData);
}

// Buttons 1-3 are the left, middle and right buttons; the wheel and the
// extra buttons have no messages here.
void TranslateButton(XButtonEvent& button, bool press) {
  NotePointerPosition(button.x_root, button.y_root);
  WindowRecord* record = InputWindow(button.window);
  if (record == nullptr) return;
  MouseButton which = MouseButton::Left;
  switch (button.button) {
    case Button1:
      break;
    case Button2:
      which = MouseButton::Middle;
      break;
    case Button3:
      which = MouseButton::Right;
      break;
    default:
      return;
  }
  const ButtonMessage pressed = MessageOfButton(which, press);
  WPARAM flags = MouseKeyFlags(button.state);
  flags = press ? (flags | pressed.Flag) : (flags & ~pressed.Flag);
  QueueInputMessage(record->Handle, pressed.Message, flags, PointParam(button.x, button.y));
}

void TranslateMotion(XMotionEvent& motion) {
  NotePointerPosition(motion.x_root, motion.y_root);
  WindowRecord* record = InputWindow(motion.window);
  if (record == nullptr) return;
  QueueInputMessage(record->Handle, WM_MOUSEMOVE, MouseKeyFlags(motion.state), PointParam(motion.x, motion.y));
}

// True when the window with the input focus now is one of ours.
bool FocusIsOurs() {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(X11Display(), &focus, &revert);
  return FindWindowRecord(KnownHandleOfXWindow(focus)) != nullptr;
}

// Sends WM_ACTIVATEAPP to each of our top-level windows.
void SendActivateApp(bool active) {
  std::array<HWND, 16> targets{};
  size_t count = 0;
  for (auto& record : WindowRecords()) {
    if (record->Parent == nullptr && !record->Destroying && count < targets.size()) targets[count++] = record->Handle;
  }
  // The procedures may destroy windows, so each is looked up again.
  for (size_t i = 0; i < count; ++i) {
    if (WindowRecord* record = FindWindowRecord(targets[i]))
      record->Proc(targets[i], WM_ACTIVATEAPP, active ? 1 : 0, 0);
  }
}

// Focus changes of our windows. Those that our own grabs cause (modes
// NotifyGrab/NotifyUngrab) and moves inside one window tree are no change of
// activation.
void TranslateFocus(XFocusChangeEvent& focus) {
  if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab || focus.detail == NotifyPointer) return;
  if (FindWindowRecord(KnownHandleOfXWindow(focus.window)) == nullptr) return;
  if (focus.type == FocusIn) {
    if (g_Translation.AppActive) return;
    g_Translation.AppActive = true;
    SendActivateApp(true);
    return;
  }
  if (focus.detail == NotifyInferior || !g_Translation.AppActive || FocusIsOurs()) return;
  g_Translation.AppActive = false;
  SendActivateApp(false);
}

}  // namespace

void HandleXEvent(XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      TranslateKey(event.xkey, event.type == KeyPress);
      return;
    case ButtonPress:
    case ButtonRelease:
      TranslateButton(event.xbutton, event.type == ButtonPress);
      return;
    case MotionNotify:
      TranslateMotion(event.xmotion);
      return;
    case FocusIn:
    case FocusOut:
      TranslateFocus(event.xfocus);
      return;
    default:
      break;
  }
  WindowRecord* record = FindWindowRecord(KnownHandleOfXWindow(event.xany.window));
  switch (event.type) {
    case Expose:
      if (record != nullptr) record->NeedsPaint = record->NeedsErase = true;
      return;
    case ConfigureNotify:
      HandleConfigureNotify(event.xconfigure);
      return;
    case DestroyNotify:
      DestroyWindowRecord(KnownHandleOfXWindow(event.xdestroywindow.window), true);
      return;
    case ClientMessage:
      if (record != nullptr && event.xclient.message_type == X11AtomsOf().WmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == X11AtomsOf().WmDeleteWindow) {
        PostMessageA(record->Handle, WM_CLOSE, 0, 0);
      }
      return;
    default:
      if (TakeDisplayChangeEvent(event)) RereadSwapPeriods();
      return;
  }
}
