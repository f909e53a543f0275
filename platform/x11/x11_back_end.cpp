// The X11/GLX back end's table: what each operation of the core's table is
// on X.
#include "platform/x11/x11_back_end.h"

#include "platform/x11/long_frame_watch.h"
#include "platform/x11/message_wait.h"
#include "platform/x11/native_window.h"
#include "platform/x11/window_queries.h"

const BackEnd& X11BackEnd() {
  static constexpr BackEnd Table{
      .Name = "x11",
      .PumpEvents = PumpDisplayEvents,
      .WaitForEventsUntil = WaitForEventsUntil,
      .ForeignClientRect = ForeignClientRect,
      .TranslateToScreen = TranslateToScreen,
      .ForeignParent = ForeignParent,
      .ForeignExists = ForeignExists,
      .ForeignTitle = ForeignTitle,
      .FindTopLevelWindow = FindTopLevelWindow,
      .ScreenDc = ScreenDc,
      .StartInputWatch = StartInputWatch,
      .StopInputWatch = StopInputWatch,
      .TakeWatchedWindowOffScreen = TakeWatchedWindowOffScreen,
  };
  return Table;
}
