// The rule that picks a run's back end from its command line and its
// environment: pure, so that it is tested without any display.
#pragma once

enum class BackEndPick {
  X11,           // the X11 back end
  WaylandOrX11,  // Wayland when its compositor can be reached, else X11
  WaylandOnly,   // Wayland, forced: no fallback when it cannot be reached
};

// The whole command line (program name first, as GetCommandLineA gives it)
// and the values of ZORVANE_BACKEND, WAYLAND_DISPLAY and XDG_SESSION_TYPE
// (null when unset). Only the full-screen saver (the mode whose first letter
// is s) runs on Wayland; every other mode is an X11 program.
BackEndPick PickBackEnd(const char* commandLine, const char* forced, const char* waylandDisplay,
                        const char* sessionType);
