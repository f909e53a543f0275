// The table of operations through which the window system's core reaches
// the display. Each back end fills one (x11/x11_back_end.cpp); which one a
// run uses is chosen once, in back_end_choice/, and the core reaches the
// display through that table alone (platform/README.md, "The back end's
// table").
#pragma once

#include "platform/win32/win32.h"
#include "platform/window_system/input_watch.h"

#include <cstdint>
#include <string>
#include <vector>

struct DeviceContext;
struct MonitorRecord;
struct NativeGlContext;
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
  // Frees the display's side of a window and its device context (the
  // window itself only when `alreadyGone` is false); its handle stands for
  // nothing of the display from then on.
  void (*DestroyNativeWindow)(WindowRecord& record, bool alreadyGone);
  // Frees what CreateNativeWindow made, once the display's side is gone.
  void (*FreeNativeWindow)(NativeWindow* native);
  // Gives the window's title to the display.
  void (*SetNativeTitle)(NativeWindow& native, const std::string& title);
  // Hides the cursor over the window, or shows it again.
  void (*SetCursorHidden)(NativeWindow& native, bool hidden);
  // The pointer's position on the screen; false when it cannot be read.
  bool (*CursorPosition)(POINT& point);
  // Raises a window (ours or another program's) and gives it the input
  // focus; false when the display refuses it.
  bool (*RaiseAndFocus)(HWND window);
  // The window with the input focus; null when it is on no window.
  HWND (*FocusedWindow)();

  // Windows of other programs (and made-up handles), which have no record:
  // each reads what the display says now, and fails, changing nothing, for
  // a handle that names no window (or no longer does).

  // Their client rectangle: left and top 0, their size.
  bool (*ForeignClientRect)(HWND window, RECT* rect);
  // Moves a point from a window's client coordinates to the screen's, as the
  // display places the window; ours too, since our records keep no
  // position.
  bool (*TranslateToScreen)(HWND window, POINT* point);
  // Their parent; null for a top-level window or none.
  HWND (*ForeignParent)(HWND window);
  // Whether the display knows the window.
  bool (*ForeignExists)(HWND window);
  // Copies their title into the buffer (maxCount > 0, already holding an
  // empty string), cut to fit; its length, 0 for none.
  int (*ForeignTitle)(HWND window, LPSTR buffer, int maxCount);
  // A top-level window of any program, ours included, whose class and title
  // are these (null matches any, case ignored), the topmost first; null for
  // none.
  HWND (*FindTopLevelWindow)(LPCSTR className, LPCSTR windowName);

  // The screen, its monitors and GL.

  // The device context that stands for the whole screen, set up on first
  // use; null without a display.
  DeviceContext* (*ScreenDc)();
  // The rectangle of the whole screen, left and top 0.
  RECT (*ScreenRectangle)();
  // Fills the rectangle of the surface with one colour, in the nearest the
  // surface can show; what it needs for fills is set up on the first, an
  // empty one included.
  void (*FillNativeRect)(NativeSurface& surface, const RECT& rect, COLORREF colour);
  // Appends the display's monitors, in its order, each marked primary as
  // the display marks it (the core makes the first primary where none is);
  // one the size of the screen where the display names none. False, and
  // nothing appended, without a display.
  bool (*ReadMonitors)(std::vector<MonitorRecord>& found);
  // How many GL configurations (pixel formats, numbered from 1) the screen
  // offers; they are read on the first call.
  int (*GlConfigCount)();
  // The configuration closest to the descriptor that the surface can take:
  // at least the colour, alpha, depth and stencil bits asked for, a double
  // buffer when asked for, the smallest surplus; 0 when none fits.
  int (*ChooseGlConfig)(const NativeSurface& surface, const PIXELFORMATDESCRIPTOR& descriptor);
  // Whether the surface can take configuration `format` (1 to the count).
  bool (*GlConfigFits)(const NativeSurface& surface, int format);
  // A new rendering context of configuration `format`, owned by the caller;
  // null when none can be made.
  NativeGlContext* (*CreateGlContext)(int format);
  // Frees a context CreateGlContext made, which is current nowhere.
  void (*FreeGlContext)(NativeGlContext* context);
  // Makes the context current on the surface; both null: none current.
  // False when that fails or there is no display.
  bool (*MakeGlCurrent)(const NativeSurface* surface, NativeGlContext* context);
  // Asks that the current context's swaps on the surface come one per
  // refresh of the display where the driver can do that.
  void (*SwapEachRefresh)(const NativeSurface& surface);
  // Waits until the current context's drawing is done and shows the
  // surface's back buffer; false, and nothing shown, when the frame was
  // abandoned for a close meanwhile.
  bool (*SwapGlBuffers)(const NativeSurface& surface);
  // The refresh period, in nanoseconds, of the monitor the surface shows
  // on (a default where the display tells none). From the first call on,
  // a change to the monitors or their modes makes the back end call
  // RereadSwapPeriods.
  std::int64_t (*RefreshPeriodNs)(const NativeSurface& surface);
  // Whether the surface's last frame still waits for the display to take
  // it (a compositor's frame callback): until it has, the window's timers
  // are held, so that its next frame comes no sooner and the loop reads the
  // input meanwhile. X takes each frame at its swap: never.
  bool (*AwaitsFrameCallback)(const NativeSurface& surface);

  // The watch over long frames: the core judges (long_frame_judge.cpp), the
  // back end reads the input on a thread of its own.

  // Starts watching, on a thread of the back end's with a connection of its
  // own to the display (or, where a client receives its input on its own
  // connection alone, a queue of its own on the program's) and every signal
  // blocked, the keys, buttons and
  // pointer movements the display receives (also while the program's grabs
  // hold), the focus and structure of `window`, and whether a termination
  // signal waits; the thread reports to `sink` as input_watch.h says. False
  // when there is no display or the watch cannot be set up.
  bool (*StartInputWatch)(HWND window, const InputWatchSink& sink);
  // Ends the watch's thread, joins it, and releases what the watch holds.
  void (*StopInputWatch)();
  // On the watch's thread, inside the sink's Judge: takes the watched window
  // off the screen through the watch's own connection (or queue), which
  // also ends the program's grabs, and returns once the display has done
  // it; nothing is shown on the window after that.
  void (*TakeWatchedWindowOffScreen)();
};

// The back end this run uses: chosen on the first call, the same from then
// on.
const BackEnd& ActiveBackEnd();
