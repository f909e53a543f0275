#include "platform/wayland/wayland_connection.h"

#include "platform/posix/message_loop_watch.h"
#include "platform/wayland/input.h"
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

namespace {

struct ConnectionState {
  bool Tried = false;
  bool Usable = false;
  bool Exiting = false;
  WaylandGlobals Globals;
};

ConnectionState g_Connection;

// A lost compositor ends every mode with -1, as a lost X server does: never
// with a code a caller takes for a result.
constexpr int ConnectionLostExitCode = 255;

void OutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {
}

void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t refresh) {
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto name = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data));
  for (WaylandOutput& output : g_Connection.Globals.Outputs) {
    if (output.Name != name) continue;
    output.Width = width;
    output.Height = height;
    output.RefreshMilliHz = refresh;
  }
}

void OutputDone(void*, wl_output*) {}
void OutputScale(void*, wl_output*, int32_t) {}
void OutputName(void*, wl_output*, const char*) {}
void OutputDescription(void*, wl_output*, const char*) {}

constexpr wl_output_listener OutputListener{OutputGeometry, OutputMode, OutputDone,
                                            OutputScale,    OutputName, OutputDescription};

void WmBasePing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
constexpr xdg_wm_base_listener WmBaseListener{WmBasePing};

template <typename Interface>
Interface* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
                uint32_t wanted) {
  return static_cast<Interface*>(wl_registry_bind(registry, name, interface, offered < wanted ? offered : wanted));
}

void RegistryGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  WaylandGlobals& globals = g_Connection.Globals;
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    globals.Compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    globals.Shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals.Seat == nullptr) {
    globals.Seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
    ListenToSeat(globals.Seat);
  } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
    globals.LayerShell = Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 2);
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    globals.WmBase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(globals.WmBase, &WmBaseListener, nullptr);
  } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
    globals.Viewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    auto* output = Bind<wl_output>(registry, name, &wl_output_interface, version, 2);
    globals.Outputs.push_back(WaylandOutput{output, name, 0, 0, 0});
    wl_output_add_listener(output, &OutputListener, reinterpret_cast<void*>(static_cast<std::uintptr_t>(name)));
  }
}

// An output that goes is forgotten; its surfaces stay until the window goes.
void RegistryGlobalRemove(void*, wl_registry*, uint32_t name) {
  std::erase_if(g_Connection.Globals.Outputs, [name](const WaylandOutput& output) { return output.Name == name; });
}

constexpr wl_registry_listener RegistryListener{RegistryGlobal, RegistryGlobalRemove};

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
      wl_display_disconnect(g_Connection.Globals.Display);
      g_Connection.Globals = WaylandGlobals{};
    }
  }
  return g_Connection.Usable ? &g_Connection.Globals : nullptr;
}

bool HasWaylandDisplay() { return WaylandConnection() != nullptr; }

const WaylandOutput* DrawingOutput() {
  WaylandGlobals* globals = WaylandConnection();
  if (globals == nullptr || globals->Outputs.empty()) return nullptr;
  return &globals->Outputs.front();
}

// Ends through exit so that static objects are destroyed (the settings are
// stored); a second loss while exiting ends at once.
void CompositorLost() {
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

void DispatchWaylandEvents() {
  WaylandGlobals* globals = WaylandConnection();
  if (globals == nullptr) return;
  wl_display* display = globals->Display;
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) CompositorLost();
  }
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
  HandleKeptSeatEvents();
  SettleKeyboardFocus();
}

void WaitForWaylandEvents(std::int64_t deadlineNs) {
  WaylandGlobals* globals = WaylandConnection();
  int fd = -1;
  if (globals != nullptr) {
    if (wl_display_dispatch_pending(globals->Display) < 0) CompositorLost();
    if (wl_display_flush(globals->Display) < 0 && errno != EAGAIN) CompositorLost();
    fd = wl_display_get_fd(globals->Display);
  }
  if (deadlineNs == std::numeric_limits<std::int64_t>::max()) {
    PollLoopDescriptors(fd, nullptr);
  } else {
    const std::int64_t remaining = deadlineNs - MonotonicNanoseconds();
    if (remaining <= 0) return;
    const timespec timeout{static_cast<time_t>(remaining / 1000000000), static_cast<long>(remaining % 1000000000)};
    PollLoopDescriptors(fd, &timeout);
  }
  DispatchWaylandEvents();
}
