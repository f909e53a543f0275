// A pointer button and a keyboard for wayland_cost.sh on X11, the
// counterpart of virtual_pointer and virtual_keyboard on sway: one process
// that stays up, so that the time from a click or a key to the saver's end
// holds no injector's start-up. It prints "ready" once connected, then reads
// one command a line from standard input,
//   click BUTTON   a press and a release of BUTTON (1 is the left)
//   key CODE       a press and a release of the evdev key CODE (30 is KEY_A),
//                  X keycode CODE + 8 as on every evdev-based server,
// sent through the XTEST extension, and answers "done" once the server has
// handled them (XSync).
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

// X numbers the keys of the evdev codes from 8.
constexpr unsigned EvdevToX11Keycode = 8;

// Sends one command's events; false for a line it does not know.
bool Perform(Display* display, const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  unsigned code = 0;
  if (!(words >> verb >> code) || code == 0) return false;
  if (verb == "click") {
    XTestFakeButtonEvent(display, code, True, CurrentTime);
    XTestFakeButtonEvent(display, code, False, CurrentTime);
  } else if (verb == "key" && code + EvdevToX11Keycode <= 255) {
    XTestFakeKeyEvent(display, code + EvdevToX11Keycode, True, CurrentTime);
    XTestFakeKeyEvent(display, code + EvdevToX11Keycode, False, CurrentTime);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "x11_input: cannot open the display\n";
    return 1;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::cerr << "x11_input: the server has no XTEST\n";
    return 1;
  }
  std::cout << "ready" << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!Perform(display, line)) {
      std::cout << "unknown command" << std::endl;
      continue;
    }
    XSync(display, False);
    std::cout << "done" << std::endl;
  }
  XCloseDisplay(display);
  return 0;
}
