// zorvane-hack: the front that screen-saver managers (XScreenSaver, and the
// saver modules of xsecurelock) start. It takes their words for the window to
// draw on and becomes the saver's preview mode inside that window, by exec,
// so the pid the manager signals is the saver's own.
#include "platform/xscreensaver/hack_arguments.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The directory this executable lives in, where zorvane is installed beside it.
std::string OwnDirectory() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = '\0';
  char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return ".";
  *slash = '\0';
  return path;
}

// The root window of the default screen, or 0 when no X server answers.
unsigned long RootWindowId() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  unsigned long root = DefaultRootWindow(display);
  XCloseDisplay(display);
  return root;
}

}  // namespace

int main(int argc, char** argv) {
  if (AsksForHelp(argc, argv)) {
    std::fputs(HackUsage, stdout);
    return 0;
  }
  HackTarget target;
  if (!ParseHackArguments(argc, argv, std::getenv("XSCREENSAVER_WINDOW"), &target)) {
    std::fputs(HackUsage, stderr);
    return 1;
  }
  unsigned long window = target.Window;
  if (target.UseRoot) {
    window = RootWindowId();
    if (window == 0) {
      std::fprintf(stderr, "zorvane-hack: cannot open the X display \"%s\"\n", XDisplayName(nullptr));
      return 1;
    }
  }
  const std::string saver = OwnDirectory() + "/zorvane";
  const std::string id = std::to_string(window);
  execl(saver.c_str(), "zorvane", "/p", id.c_str(), static_cast<char*>(nullptr));
  std::fprintf(stderr, "zorvane-hack: cannot run %s: %s\n", saver.c_str(), std::strerror(errno));
  return 1;
}
