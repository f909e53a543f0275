// The X11/GLX back end's table: what each operation of the core's table is
// on X.
#include "platform/x11/x11_back_end.h"

#include "platform/x11/display_refresh.h"
#include "platform/x11/fullscreen_input.h"
#include "platform/x11/glx_context.h"
#include "platform/x11/long_frame_watch.h"
#include "platform/x11/message_wait.h"
#include "platform/x11/monitors.h"
#include "platform/x11/native_window.h"
#include "platform/x11/painting.h"
#include "platform/x11/window_queries.h"
#include "platform/x11/windows.h"
#include "platform/x11/x11_connection.h"

// Binds the core's window, input, drawing and GL operations to their X11 and GLX functions, so the
// core reaches X through one constant table. A window passes through several entries in order:
// CreateNativeWindow allocates its record, WindowSurface hands out the surface inside that record,
// and DestroyNativeWindow releases the server's objects but leaves the record itself to
// FreeNativeWindow. FollowParentSize goes to the wrapper that turns the parent's handle into an X
// window id first.
const BackEnd& X11BackEnd() {
  // Designated initializers must stand in the order in which BackEnd declares its members, so a
  // new entry goes at the matching place. One left out still compiles and gets its default value,
  // not a function of this back end. Being constexpr, the table needs no set-up at run time.
  static constexpr BackEnd Table{
      .Name = "x11",
      .PumpEvents = PumpDisplayEvents,
      .WaitForEventsUntil = WaitForEventsUntil,
      .HasDisplay = HasDisplay,
      .HandleOfNativeWindow = HandleOfNativeWindow,
      .NativeIdOfWindow = NativeIdOfWindow,
      .CreateNativeWindow = CreateNativeWindow,
      .WindowSurface = WindowSurface,
      .FollowParentSize = FollowForeignParentSize,
      .ShowNativeWindow = ShowNativeWindow,
      .GrabInput = GrabInput,
      .HideNativeWindow = HideNativeWindow,
      .DestroyNativeWindow = DestroyNativeWindow,
      .FreeNativeWindow = FreeX11NativeWindow,
      .SetNativeTitle = SetNativeTitle,
      .SetCursorHidden = SetCursorHidden,
      .CursorPosition = CursorPosition,
      .RaiseAndFocus = RaiseAndFocus,
      .FocusedWindow = FocusedWindow,
      .ForeignClientRect = ForeignClientRect,
      .TranslateToScreen = TranslateToScreen,
      .ForeignParent = ForeignParent,
      .ForeignExists = ForeignExists,
      .ForeignTitle = ForeignTitle,
      .FindTopLevelWindow = FindTopLevelWindow,
      .ScreenDc = ScreenDc,
      .ScreenRectangle = ScreenRectangle,
      .FillNativeRect = FillNativeRect,
      .ReadMonitors = ReadDisplayMonitors,
      .GlConfigCount = GlConfigCount,
      .ChooseGlConfig = ChooseGlConfig,
      .GlConfigFits = GlConfigFits,
      .CreateGlContext = CreateGlContext,
      .FreeGlContext = FreeX11GlContext,
      .MakeGlCurrent = MakeGlCurrent,
      .SwapEachRefresh = SwapEachRefresh,
      .SwapGlBuffers = SwapGlBuffers,
      .RefreshPeriodNs = RefreshPeriodNsOfSurface,
      .AwaitsFrameCallback = [](const NativeSurface&) { return false; },
      .StartInputWatch = StartInputWatch,
      .StopInputWatch = StopInputWatch,
      .TakeWatchedWindowOffScreen = TakeWatchedWindowOffScreen,
  };
  return Table;
}
