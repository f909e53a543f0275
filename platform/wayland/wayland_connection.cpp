/*
 * Holds the one connection to the compositor: connects on first use, binds the globals, keeps the
 * list of outputs, and moves requests out and events in. The registry listener fills
 * g_Connection.Globals, and each output's own listener gathers its description until
 * NoteOutputDescribed finds it complete and has the output covered. Once connected,
 * WaitForWaylandEvents and DispatchWaylandEvents carry the traffic, and a connection that breaks
 * there ends the process through CompositorLost.
 */
#include "platform/wayland/wayland_connection.h"

#include "platform/posix/message_loop_watch.h"
#include "platform/wayland/input.h"
#include "platform/wayland/output_names.h"
#include "platform/wayland/windows.h"
#include "platform/win32/monotonic_clock.h"

#include "platform/wayland/layer_shell.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

namespace {

// Tried is set before Connect runs and Usable only after it, so code called from a listener during
// the first round trips gets null from WaylandConnection, and a failed attempt is not repeated.
struct ConnectionState {
  bool Tried = false;
  bool Usable = false;
  bool Exiting = false;
  std::string NamedOutput;  // ZORVANE_OUTPUT: the output the user wants the figure on
  WaylandGlobals Globals;
};

ConnectionState g_Connection;

// A lost compositor ends every mode with -1, as a lost X server does: never
// with a code a caller takes for a result.
constexpr int ConnectionLostExitCode = 255;

// The listeners carry the output's registry name in the data pointer, not the address of its
// entry: entries of Outputs come and go, and a name no longer listed simply finds nothing.
std::uint32_t OutputNameOf(void* data) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data)); }

void OutputGeometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                    int32_t transform) {
  if (WaylandOutput* output = ListedOutput(OutputNameOf(data))) output->Transform = transform;
}

void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t refresh) {
  // An output may announce several modes; only the current one gives the size and refresh rate.
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  if (WaylandOutput* output = ListedOutput(OutputNameOf(data))) {
    output->Width = width;
    output->Height = height;
    output->RefreshMilliHz = refresh;
  }
}

void OutputDone(void* data, wl_output*) {
  if (WaylandOutput* output = ListedOutput(OutputNameOf(data))) NoteOutputDescribed(*output);
}

void OutputScale(void* data, wl_output*, int32_t scale) {
  WaylandOutput* output = ListedOutput(OutputNameOf(data));
  // A scale below 1 is ignored, so the entry keeps the one it had.
  if (output != nullptr && scale >= 1) output->Scale = scale;
}

void OutputName(void* data, wl_output*, const char* name) {
  if (WaylandOutput* output = ListedOutput(OutputNameOf(data))) output->Connector = name;
}

void OutputDescription(void*, wl_output*, const char*) {}

constexpr wl_output_listener OutputListener{OutputGeometry, OutputMode, OutputDone,
                                            OutputScale,    OutputName, OutputDescription};

void WmBasePing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
constexpr xdg_wm_base_listener WmBaseListener{WmBasePing};

// Runs once per sync request: the callback is destroyed here, and the excuse given in
// NoteOutputsChanging ends.
void OutputsSettled(void*, wl_callback* callback, uint32_t) {
  wl_callback_destroy(callback);
  ExcuseKeyboardReentry(false);
}

constexpr wl_callback_listener OutputsSettledListener{OutputsSettled};

// What the compositor does about an output that comes or goes it has sent
// by the time it answers a round trip asked now.
void NoteOutputsChanging(wl_display* display) {
  // The excuse must begin before the sync is asked for, so that it spans the events that arrive
  // ahead of the answer.
  ExcuseKeyboardReentry(true);
  wl_callback_add_listener(wl_display_sync(display), &OutputsSettledListener, nullptr);
}

template <typename Interface>
Interface* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
                uint32_t wanted) {
  // Binds the lower of the two versions, since asking for more than is offered is a protocol
  // error: offered 3 and wanted 4 binds 3, offered 6 and wanted 4 binds 4.
  return static_cast<Interface*>(wl_registry_bind(registry, name, interface, offered < wanted ? offered : wanted));
}

void RegistryGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  WaylandGlobals& globals = g_Connection.Globals;
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    globals.Compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    globals.Shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals.Seat == nullptr) {
    // Only the first seat is bound; the null test above lets later ones pass by.
    globals.Seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
    ListenToSeat(globals.Seat);
  } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
    globals.LayerShell = Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 2);
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    globals.WmBase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(globals.WmBase, &WmBaseListener, nullptr);
  } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
    globals.Viewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
  } else if (IsOutputNamesGlobal(interface)) {
    BindOutputNames(registry, name, version, globals.Outputs);
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    // Usable is still false during Connect, so the outputs present at the start excuse nothing;
    // only one that arrives later does.
    if (g_Connection.Usable) NoteOutputsChanging(globals.Display);
    auto* output = Bind<wl_output>(registry, name, &wl_output_interface, version, 4);
    WaylandOutput& listed = globals.Outputs.emplace_back(WaylandOutput{.Output = output, .Name = name});
    // Version 4 names the output itself, before its done.
    listed.NameComing = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(output)) >= 4;
    AskOutputName(listed);
    wl_output_add_listener(output, &OutputListener, reinterpret_cast<void*>(static_cast<std::uintptr_t>(name)));
  }
}

// An output that goes takes its surfaces with it first.
void RegistryGlobalRemove(void*, wl_registry*, uint32_t name) {
  // The registry reports the removal of any global by its name; one that is not a listed output is
  // ignored.
  WaylandOutput* output = ListedOutput(name);
  if (output == nullptr) return;
  NoteOutputsChanging(g_Connection.Globals.Display);
  // The entry must still be listed and its wl_output alive while its surfaces are taken down. An
  // output that was never described was never covered through NoteOutputDescribed, so it is
  // skipped.
  if (output->Described) UncoverLeavingOutput(*output);
  ForgetOutputName(name);
  // The release request exists only from version 3 on; for an older binding the proxy is destroyed
  // on the client's side alone.
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(output->Output)) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(output->Output);
  } else {
    wl_output_destroy(output->Output);
  }
  // Erased before FollowDrawingOutput, so that DrawingOutput can no longer choose the output that
  // left.
  std::erase_if(g_Connection.Globals.Outputs, [name](const WaylandOutput& listed) { return listed.Name == name; });
  // The figure may have lost its output: it follows the drawing output.
  FollowDrawingOutput();
}

constexpr wl_registry_listener RegistryListener{RegistryGlobal, RegistryGlobalRemove};

// Reads ZORVANE_OUTPUT; a name the compositor does not list is said once,
// and the figure goes on the first output meanwhile.
void NoteNamedOutput() {
  const char* named = std::getenv("ZORVANE_OUTPUT");
  if (named == nullptr || *named == '\0') return;
  // Kept even when no output matches, so that an output arriving later under this connector name
  // becomes the drawing output.
  g_Connection.NamedOutput = named;
  const WaylandOutput* first = nullptr;
  for (const WaylandOutput& output : g_Connection.Globals.Outputs) {
    if (output.Connector == g_Connection.NamedOutput) return;
    if (first == nullptr && output.Described) first = &output;
  }
  std::fprintf(stderr, "%s: ZORVANE_OUTPUT names no output \"%s\": drawing on the first, \"%s\"\n",
               program_invocation_short_name, named, first != nullptr ? first->Connector.c_str() : "");
}

// Each round trip brings the answers to requests made while handling the one before, which is why
// one would not do. On false the display may still be open; WaylandConnection closes it.
bool Connect() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  WaylandGlobals& globals = g_Connection.Globals;
  globals.Display = display;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &RegistryListener, nullptr);
  // The globals, then the outputs' modes and the seat's capabilities.
  if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) return false;
  // The seat's keyboard and pointer, then the keyboard's keymap.
  if (wl_display_roundtrip(display) < 0) return false;
  NoteNamedOutput();
  // A compositor and shared memory are required, and either of the two shells is enough; the
  // viewporter and the seat may be missing.
  return globals.Compositor != nullptr && globals.Shm != nullptr &&
         (globals.LayerShell != nullptr || globals.WmBase != nullptr) && !globals.Outputs.empty();
}

}  // namespace

WaylandGlobals* WaylandConnection() {
  if (!g_Connection.Tried) {
    g_Connection.Tried = true;
    g_Connection.Usable = Connect();
    if (g_Connection.Usable) {
      // A request written after the compositor has gone would otherwise end
      // the program by SIGPIPE, without the settings stored.
      std::signal(SIGPIPE, SIG_IGN);
    } else if (g_Connection.Globals.Display != nullptr) {
      // Disconnecting leaves the bound pointers dangling, so all the globals are reset together
      // with the display.
      wl_display_disconnect(g_Connection.Globals.Display);
      g_Connection.Globals = WaylandGlobals{};
    }
  }
  return g_Connection.Usable ? &g_Connection.Globals : nullptr;
}

bool HasWaylandDisplay() { return WaylandConnection() != nullptr; }

// The pointer is good only until Outputs next changes; look the output up again by name rather
// than keep it.
WaylandOutput* ListedOutput(std::uint32_t name) {
  for (WaylandOutput& output : g_Connection.Globals.Outputs) {
    if (output.Name == name) return &output;
  }
  return nullptr;
}

// The first complete description covers the output, and each later one is passed on as a change.
// An incomplete one returns without a mark, so a later call can still complete it.
void NoteOutputDescribed(WaylandOutput& output) {
  if (output.Described) {
    OutputRedescribed(output);
    return;
  }
  if (output.Width <= 0 || output.Height <= 0 || (output.NameComing && output.Connector.empty())) return;
  // Set before covering, because DrawingOutput passes over outputs that are not described.
  output.Described = true;
  CoverArrivedOutput(output);
}

// The described output whose connector is the named one, else the first described; null when there
// is none. With DP-1 and HDMI-A-1 listed and HDMI-A-1 named, DP-1 is drawn on only until HDMI-A-1
// is described.
const WaylandOutput* DrawingOutput() {
  WaylandGlobals* globals = WaylandConnection();
  if (globals == nullptr) return nullptr;
  const WaylandOutput* first = nullptr;
  for (const WaylandOutput& output : globals->Outputs) {
    if (!output.Described) continue;
    if (first == nullptr) first = &output;
    if (!g_Connection.NamedOutput.empty() && output.Connector == g_Connection.NamedOutput) return &output;
  }
  return first;
}

// Odd transforms are the quarter turns, plain or flipped, which swap the sides: a 1920x1080 mode
// is 1080 wide under transform 1, but stays 1920 wide under transform 2, a half turn.
int OutputPixelWidth(const WaylandOutput& output) { return (output.Transform & 1) != 0 ? output.Height : output.Width; }

int OutputPixelHeight(const WaylandOutput& output) {
  return (output.Transform & 1) != 0 ? output.Width : output.Height;
}

// Ends through exit so that static objects are destroyed (the settings are
// stored); a second loss while exiting ends at once.
void CompositorLost() {
  // The destructors that exit runs may use the connection and come back here; calling exit a
  // second time from within it is undefined, hence _exit.
  if (g_Connection.Exiting) _exit(ConnectionLostExitCode);
  g_Connection.Exiting = true;
  std::fprintf(stderr, "%s: the compositor connection was lost\n", program_invocation_short_name);
  std::exit(ConnectionLostExitCode);
}

void WaylandRoundTrip() {
  WaylandGlobals* globals = WaylandConnection();
  if (globals == nullptr) return;
  if (wl_display_roundtrip(globals->Display) < 0) CompositorLost();
}

// Never blocks: it sends what is queued, reads what has already arrived and runs the listeners for
// it.
void DispatchWaylandEvents() {
  WaylandGlobals* globals = WaylandConnection();
  if (globals == nullptr) return;
  wl_display* display = globals->Display;
  // Preparing to read fails while events are still queued, so they are dispatched until it
  // succeeds. From then on every path must either read or cancel, or another thread reading the
  // same connection would wait for this one.
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) CompositorLost();
  }
  // EAGAIN means only that the socket is full; what is left goes out with a later flush.
  if (wl_display_flush(display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display);
    CompositorLost();
  }
  pollfd ready{wl_display_get_fd(display), POLLIN, 0};
  if (poll(&ready, 1, 0) > 0) {
    if (wl_display_read_events(display) < 0) CompositorLost();
  } else {
    wl_display_cancel_read(display);
  }
  if (wl_display_dispatch_pending(display) < 0) CompositorLost();
  // Comes after the dispatch, so that keyboard focus is settled last, on everything this pass
  // brought in.
  HandleKeptSeatEvents();
  SettleKeyboardFocus();
}

// Sleeps until the connection or another loop descriptor is ready or the deadline passes, then
// dispatches. The largest int64 means no deadline, and without a connection the wait goes on with
// fd -1.
void WaitForWaylandEvents(std::int64_t deadlineNs) {
  WaylandGlobals* globals = WaylandConnection();
  int fd = -1;
  if (globals != nullptr) {
    // Events already read into the queue do not make the socket readable again, and unsent
    // requests would get no answer, so both are dealt with before sleeping.
    if (wl_display_dispatch_pending(globals->Display) < 0) CompositorLost();
    if (wl_display_flush(globals->Display) < 0 && errno != EAGAIN) CompositorLost();
    fd = wl_display_get_fd(globals->Display);
  }
  if (deadlineNs == std::numeric_limits<std::int64_t>::max()) {
    PollLoopDescriptors(fd, nullptr);
  } else {
    const std::int64_t remaining = deadlineNs - MonotonicNanoseconds();
    // A deadline already reached returns without reading the socket; only the pending events above
    // were handled.
    if (remaining <= 0) return;
    // Splits the nanoseconds into seconds and the rest: 1500000000 becomes 1 s and 500000000 ns.
    const timespec timeout{static_cast<time_t>(remaining / 1000000000), static_cast<long>(remaining % 1000000000)};
    PollLoopDescriptors(fd, &timeout);
  }
  DispatchWaylandEvents();
}
