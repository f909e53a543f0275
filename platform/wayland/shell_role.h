// Which role covers each output: the layer shell's overlay where the
// compositor has the layer shell, else xdg-shell's full-screen toplevel.
// ZORVANE_WAYLAND_SHELL=xdg takes the toplevel even where the layer shell
// is there (for a compositor whose overlay misbehaves, and for the tests of
// the toplevel on sway); any other value leaves the choice as it is.
#pragma once

#include "platform/wayland/wayland_connection.h"

// True when the outputs are covered with the layer shell's overlays.
bool CoversWithLayerShell(const WaylandGlobals& globals);
