// A keyboard for a wlroots compositor (sway) that stays up, the counterpart
// of virtual_pointer: made once with the virtual-keyboard protocol, it
// uploads one keymap (xkbcommon's default names) at its start, so that a
// key it sends later brings no new keymap with it. It prints "ready" once
// the compositor has the keymap, then reads one command a line from
// standard input and answers each with "done" once the compositor has
// handled it (a round trip):
//   key CODE   a press and a release of the evdev key CODE (30 is KEY_A)
// It keeps its keyboard until standard input ends.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "virtual_device.h"

namespace {

// Gives the keyboard the default keymap, in a memfd that the compositor
// maps; false when xkbcommon or the memfd fails.
bool UploadKeymap(zwp_virtual_keyboard_v1* keyboard) {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (context == nullptr) return false;
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
  char* text = keymap != nullptr ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
  bool sent = false;
  if (text != nullptr) {
    // The size holds the terminating NUL, as wl_keyboard's keymaps do.
    const size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("zorvane-keymap", MFD_CLOEXEC);
    if (fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size)) {
      zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<uint32_t>(size));
      sent = true;
    }
    if (fd >= 0) close(fd);
    std::free(text);
  }
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  return sent;
}

// Sends one command's requests; false for a line it does not know.
bool Perform(zwp_virtual_keyboard_v1* keyboard, const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  uint32_t code = 0;
  if (!(words >> verb >> code) || verb != "key") return false;
  zwp_virtual_keyboard_v1_key(keyboard, NowMs(), code, WL_KEYBOARD_KEY_STATE_PRESSED);
  zwp_virtual_keyboard_v1_key(keyboard, NowMs(), code, WL_KEYBOARD_KEY_STATE_RELEASED);
  return true;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "virtual_keyboard: no Wayland display\n");
    return 1;
  }
  DeviceGlobals globals{.ManagerInterface = &zwp_virtual_keyboard_manager_v1_interface};
  wl_registry* registry = FindDeviceGlobals(display, globals);
  auto* manager = static_cast<zwp_virtual_keyboard_manager_v1*>(globals.Manager);
  if (manager == nullptr || globals.Seat == nullptr) {
    std::fprintf(stderr, "virtual_keyboard: the compositor has no seat or no zwp_virtual_keyboard_manager_v1\n");
    return 1;
  }
  zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, globals.Seat);
  if (!UploadKeymap(keyboard)) {
    std::fprintf(stderr, "virtual_keyboard: cannot make the keymap\n");
    return 1;
  }
  const int outcome = ServeDeviceCommands("virtual_keyboard", display,
                                          [keyboard](const std::string& line) { return Perform(keyboard, line); });
  zwp_virtual_keyboard_v1_destroy(keyboard);
  wl_seat_destroy(globals.Seat);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return outcome;
}
