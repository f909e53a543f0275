// A pointer button for wayland_cost.sh on X11, the counterpart of the
// Wayland tests' virtual pointer: one process that stays up, so that the
// time from a click to the saver's end holds no injector's start-up. It
// prints "ready" once connected, then reads one command a line from
// standard input,
//   click BUTTON   a press and a release of BUTTON (1 is the left),
// sent through the XTEST extension, and answers "done" once the server has
// handled them (XSync).
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <iostream>
#include <sstream>
#include <string>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "x11_button: cannot open the display\n";
    return 1;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::cerr << "x11_button: the server has no XTEST\n";
    return 1;
  }
  std::cout << "ready" << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string verb;
    unsigned button = 0;
    words >> verb >> button;
    if (verb != "click" || button == 0) {
      std::cout << "unknown command" << std::endl;
      continue;
    }
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
    std::cout << "done" << std::endl;
  }
  XCloseDisplay(display);
  return 0;
}
