// The pick of a run's back end from its command line and its environment.
#include "platform/back_end_choice/back_end_pick.h"

#include <gtest/gtest.h>

namespace {

struct PickCase {
  const char* CommandLine;
  const char* Forced;
  const char* WaylandDisplay;
  const char* SessionType;
  BackEndPick Expected;
};

constexpr PickCase Cases[] = {
    // The session decides the saver's back end.
    {"zorvane /s", nullptr, "wayland-1", nullptr, BackEndPick::WaylandOrX11},
    {"zorvane /s", nullptr, nullptr, "wayland", BackEndPick::WaylandOrX11},
    {"zorvane /S", nullptr, nullptr, "Wayland", BackEndPick::WaylandOrX11},
    {"zorvane -s", nullptr, "wayland-0", "x11", BackEndPick::WaylandOrX11},
    {"zorvane /s", nullptr, nullptr, nullptr, BackEndPick::X11},
    {"zorvane /s", nullptr, "", "x11", BackEndPick::X11},
    {"zorvane /s", nullptr, "", "", BackEndPick::X11},
    // The saver's mode by its first letter, after any separators, also
    // behind a quoted program name that holds a blank.
    {"\"/opt/my savers/zorvane\" /s", nullptr, "wayland-0", nullptr, BackEndPick::WaylandOrX11},
    {"/opt/zorvane/zorvane  --s", nullptr, "wayland-0", nullptr, BackEndPick::WaylandOrX11},
    {"\"/opt/my savers/zorvane\" /c", nullptr, "wayland-0", nullptr, BackEndPick::X11},
    // Every other mode stays on X11, whatever the session or the force.
    {"zorvane", nullptr, "wayland-0", "wayland", BackEndPick::X11},
    {"zorvane /c", "wayland", "wayland-0", nullptr, BackEndPick::X11},
    {"zorvane /p 1234", "wayland", "wayland-0", nullptr, BackEndPick::X11},
    {"zorvane /a 1234", nullptr, "wayland-0", nullptr, BackEndPick::X11},
    {nullptr, nullptr, "wayland-0", nullptr, BackEndPick::X11},
    // The force, in either case; a value it does not know leaves the
    // session to decide.
    {"zorvane /s", "x11", "wayland-0", "wayland", BackEndPick::X11},
    {"zorvane /s", "X11", "wayland-0", nullptr, BackEndPick::X11},
    {"zorvane /s", "wayland", nullptr, nullptr, BackEndPick::WaylandOnly},
    {"zorvane /s", "WAYLAND", nullptr, "x11", BackEndPick::WaylandOnly},
    {"zorvane /s", "gtk", "wayland-0", nullptr, BackEndPick::WaylandOrX11},
    {"zorvane /s", "gtk", nullptr, nullptr, BackEndPick::X11},
    {"zorvane /s", "", "wayland-0", nullptr, BackEndPick::WaylandOrX11},
};

TEST(BackEndPickTest, FollowsTheModeTheForceAndTheSession) {
  for (const PickCase& c : Cases) {
    EXPECT_EQ(PickBackEnd(c.CommandLine, c.Forced, c.WaylandDisplay, c.SessionType), c.Expected)
        << (c.CommandLine ? c.CommandLine : "(none)") << " ZORVANE_BACKEND=" << (c.Forced ? c.Forced : "(unset)")
        << " WAYLAND_DISPLAY=" << (c.WaylandDisplay ? c.WaylandDisplay : "(unset)")
        << " XDG_SESSION_TYPE=" << (c.SessionType ? c.SessionType : "(unset)");
  }
}

}  // namespace
