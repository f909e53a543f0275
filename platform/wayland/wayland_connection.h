// The compositor connection: opened on the first ask, the globals it
// offers, its outputs, and the end of the program when it is lost.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <vector>

struct zwlr_layer_shell_v1;
struct xdg_wm_base;
struct wp_viewporter;

// One output as the compositor describes it: its current mode.
struct WaylandOutput {
  wl_output* Output;
  std::uint32_t Name;  // the registry's name for the global
  int Width;
  int Height;
  int RefreshMilliHz;  // 0 when the compositor tells none
};

struct WaylandGlobals {
  wl_display* Display = nullptr;
  wl_compositor* Compositor = nullptr;
  wl_shm* Shm = nullptr;
  wl_seat* Seat = nullptr;
  zwlr_layer_shell_v1* LayerShell = nullptr;  // null: the compositor has no layer shell
  xdg_wm_base* WmBase = nullptr;
  wp_viewporter* Viewporter = nullptr;  // null: black buffers are full size
  std::vector<WaylandOutput> Outputs;   // in the order the compositor lists them
};

// The connection and its globals; null when no compositor can be reached or
// it offers neither shell.
WaylandGlobals* WaylandConnection();
// True when a compositor can be reached (connecting on the first call).
bool HasWaylandDisplay();
// The output that the figure is drawn on (the first listed); null for none.
const WaylandOutput* DrawingOutput();

// Sends what is queued and waits until the compositor has handled it,
// reading its events meanwhile; a lost compositor ends the program.
void WaylandRoundTrip();
// Reads and handles whatever the compositor has sent, without blocking.
void DispatchWaylandEvents();
// Flushes and waits at most until the monotonic deadline (INT64_MAX: none)
// for the compositor's events or a watched descriptor, then handles them.
void WaitForWaylandEvents(std::int64_t deadlineNs);
// Ends the program as a lost display does, with the settings stored.
[[noreturn]] void CompositorLost();
