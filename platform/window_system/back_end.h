// The table of operations through which the window system's core reaches
// the display. Each back end fills one (x11/x11_back_end.cpp); which one a
// run uses is chosen once, in back_end_choice/, and the core reaches the
// display through that table alone (platform/README.md, "The back end's
// table").
#pragma once

#include "platform/win32/win32.h"

#include <cstdint>
#include <string>

struct DeviceContext;
struct NativeSurface;
struct NativeWindow;
struct WindowRecord;

struct BackEnd {
  const char* Name;

  // The connection and its events.

  // Reads every event the display has sent and turns it into messages or
  // state.
  void (*PumpEvents)();
  // Flushes the output to the display and blocks until the display's
  // connection or a watched descriptor is readable, or the monotonic
  // deadline (INT64_MAX: none) passes.
  void (*WaitForEventsUntil)(std::int64_t deadlineNs);
  // True when the display can be reached (connecting on the first call).
  bool (*HasDisplay)();

  // Windows.

  // The handle of the display's window with that number (0: null), given
  // out by NewWindowHandle on first sight and the same from then on; and
  // the number of a handle's window (0 when it stands for none). The
  // handles of our windows are the back end's from CreateNativeWindow to
  // DestroyNativeWindow.
  HWND (*HandleOfNativeWindow)(std::uint32_t nativeId);
  std::uint32_t (*NativeIdOfWindow)(HWND window);
  // True when the display knows `window`, which is not one of ours.
  bool (*ForeignWindowExists)(HWND window);
  // Makes the native side of a new window at x, y inside `parent` (null:
  // the screen), not yet shown, from its record (filled in but for the
  // device context): its handle, its size, full screen or not, and the
  // properties by which other programs find it (class, title, process), a
  // top-level window's icon and, unless it is full screen, the close the
  // desktop may ask for. Null, with nothing left behind, when the display
  // refuses it.
  NativeWindow* (*CreateNativeWindow)(const WindowRecord& record, HWND parent, int x, int y);
  // What the window's device context draws on.
  NativeSurface* (*WindowSurface)(NativeWindow& native);
  // The window was made inside a window of another program: it takes that
  // parent's size whenever the parent's size changes from now on.
  void (*FollowParentSize)(HWND child, HWND parent, int width, int height);
  // Shows the window, above every other one when `raised`, and returns once
  // the display has done it.
  void (*ShowNativeWindow)(NativeWindow& native, bool raised);
  // Gives a full-screen window the keyboard and the pointer, waiting a
  // while for another program to let go of them.
  void (*GrabInput)(NativeWindow& native);
  // Hides a window being destroyed, and returns once the display has done
  // it; a window that is already gone is no error.
  void (*HideNativeWindow)(NativeWindow& native);
  // One of our windows is about to be destroyed, before its procedure hears
  // of it: what the back end keeps for it beside its record (the watch over
  // long frames) ends.
  void (*WindowEnding)(HWND window);
  // Frees the display's side of a window and its device context (the
  // window itself only when `alreadyGone` is false); its handle stands for
  // nothing of the display from then on.
  void (*DestroyNativeWindow)(WindowRecord& record, bool alreadyGone);
  // Gives the window's title to the display.
  void (*SetNativeTitle)(NativeWindow& native, const std::string& title);
  // Hides the cursor over the window, or shows it again.
  void (*SetCursorHidden)(NativeWindow& native, bool hidden);
  // The default erase: fills the client area on `dc` with the class's
  // stock brush and answers 1, or answers 0 when the class has no brush.
  LRESULT (*EraseWithClassBrush)(HWND window, HDC dc);
  // The pointer's position on the screen; false when it cannot be read.
  bool (*CursorPosition)(POINT& point);
  // Raises a window (ours or another program's) and gives it the input
  // focus; false when the display refuses it.
  bool (*RaiseAndFocus)(HWND window);
  // The window with the input focus; null when it is on no window.
  HWND (*FocusedWindow)();

  // The screen, its monitors and GL.

  // The device context that stands for the whole screen, set up on first
  // use; null without a display.
  DeviceContext* (*ScreenDc)();

  // The watch over long frames.

  // The window's thread is back in its message loop, so whatever it paints
  // is done.
  void (*NoteMessageLoopEntered)();
  // The window's thread leaves its message loop to dispatch a paint of
  // `window`, which may take long.
  void (*NotePaintDispatched)(HWND window);
};

// The back end this run uses: chosen on the first call, the same from then
// on.
const BackEnd& ActiveBackEnd();
