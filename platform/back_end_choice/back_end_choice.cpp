// Which back end a run speaks to its display with. This is the one place a
// back end is chosen, and the place a new one is added (platform/README.md,
// "Adding a back end"): the full-screen saver runs on Wayland in a Wayland
// session whose compositor can be reached, every other run on X11, and
// ZORVANE_BACKEND=x11 or wayland forces the saver's (back_end_pick.h).
#include "platform/back_end_choice/back_end_pick.h"
#include "platform/wayland/wayland_back_end.h"
#include "platform/window_system/back_end.h"
#include "platform/x11/x11_back_end.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

const BackEnd& ChooseBackEnd() {
  const BackEndPick pick = PickBackEnd(GetCommandLineA(), std::getenv("ZORVANE_BACKEND"),
                                       std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"));
  switch (pick) {
    case BackEndPick::WaylandOnly:
      // Said here, not where the connection fails: a session's probe that
      // falls back to X11 is no error.
      if (!WaylandBackEnd().HasDisplay()) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        std::fprintf(stderr, "%s: cannot connect to the Wayland compositor \"%s\"\n", program_invocation_short_name,
                     name != nullptr ? name : "wayland-0");
      }
      return WaylandBackEnd();
    case BackEndPick::WaylandOrX11:
      if (WaylandBackEnd().HasDisplay()) return WaylandBackEnd();
      return X11BackEnd();
    case BackEndPick::X11:
      break;
  }
  return X11BackEnd();
}

}  // namespace

const BackEnd& ActiveBackEnd() {
  static const BackEnd& chosen = ChooseBackEnd();
  return chosen;
}
