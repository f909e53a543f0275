// A pointer for tests on a wlroots compositor (sway): the headless seat has
// none until a client makes one with the virtual-pointer protocol. It reads
// one command a line from standard input and answers each with "done" once
// the compositor has handled it (a round trip), so that a test knows the
// motion or click has been delivered before it looks at the result:
//   to X Y W H   the pointer to X Y of a layout W by H pixels (absolute)
//   by DX DY     a relative motion of DX DY pixels
//   click CODE   a press and a release of the button CODE (272 is the left)
// It keeps its pointer until standard input ends, so that a client sees one
// pointer for the whole test.
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "virtual_device.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

// Sends one command's requests; false for a line it does not know.
bool Perform(zwlr_virtual_pointer_v1* pointer, const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  words >> verb;
  if (verb == "to") {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    if (!(words >> x >> y >> width >> height) || width == 0 || height == 0) return false;
    zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), x, y, width, height);
  } else if (verb == "by") {
    int dx = 0, dy = 0;
    if (!(words >> dx >> dy)) return false;
    zwlr_virtual_pointer_v1_motion(pointer, NowMs(), wl_fixed_from_int(dx), wl_fixed_from_int(dy));
  } else if (verb == "click") {
    uint32_t code = 0;
    if (!(words >> code)) return false;
    zwlr_virtual_pointer_v1_button(pointer, NowMs(), code, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    zwlr_virtual_pointer_v1_button(pointer, NowMs(), code, WL_POINTER_BUTTON_STATE_RELEASED);
  } else {
    return false;
  }
  zwlr_virtual_pointer_v1_frame(pointer);
  return true;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "virtual_pointer: no Wayland display\n");
    return 1;
  }
  DeviceGlobals globals{.ManagerInterface = &zwlr_virtual_pointer_manager_v1_interface};
  wl_registry* registry = FindDeviceGlobals(display, globals);
  auto* manager = static_cast<zwlr_virtual_pointer_manager_v1*>(globals.Manager);
  if (manager == nullptr) {
    std::fprintf(stderr, "virtual_pointer: the compositor has no zwlr_virtual_pointer_manager_v1\n");
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, globals.Seat);
  const int outcome = ServeDeviceCommands("virtual_pointer", display,
                                          [pointer](const std::string& line) { return Perform(pointer, line); });
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwlr_virtual_pointer_manager_v1_destroy(manager);
  if (globals.Seat != nullptr) wl_seat_destroy(globals.Seat);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return outcome;
}
