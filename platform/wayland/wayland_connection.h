// The compositor connection: opened on the first ask, the globals it
// offers, its outputs, and the end of the program when it is lost.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <string>
#include <vector>

struct zwlr_layer_shell_v1;
struct xdg_wm_base;
struct wp_viewporter;

// One output as the compositor describes it: its current mode, scale and
// transform, and the name a user knows it by.
struct WaylandOutput {
  wl_output* Output = nullptr;
  std::uint32_t Name = 0;  // the registry's name for the global
  int Width = 0;
  int Height = 0;
  int RefreshMilliHz = 0;   // 0 when the compositor tells none
  int Scale = 1;            // the compositor's buffer scale for it
  int Transform = 0;        // WL_OUTPUT_TRANSFORM_*: 90 and 270 turn the mode on its side
  std::string Connector{};  // its name (HEADLESS-2, DP-1), from xdg-output or wl_output 4; empty while unknown
  bool NameComing = false;  // xdg-output or wl_output 4 will name it
  bool Described = false;   // its first description is complete: its mode, and its name where one comes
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
// The output that the figure is drawn on: the one ZORVANE_OUTPUT names
// while the compositor lists it, else the first described; null for none.
const WaylandOutput* DrawingOutput();
// An output's size in pixels as a surface on it is laid out: its mode,
// turned on its side by a transform of 90 or 270 degrees.
int OutputPixelWidth(const WaylandOutput& output);
int OutputPixelHeight(const WaylandOutput& output);

// The listed output with that registry name; null for none.
WaylandOutput* ListedOutput(std::uint32_t name);
// After an output's description changed (wl_output.done, or its name): the
// first complete one makes the output known to our windows, a later one
// tells them of its new scale or mode.
void NoteOutputDescribed(WaylandOutput& output);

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
