// zorvane-hack: the front that screen-saver managers (XScreenSaver, the saver
// modules of xsecurelock) and users start. It takes their words for the
// window to draw on, the standard hack options and an option for every
// setting, and hands them to the saver's preview mode: in the manager's
// window by exec, so the pid the manager signals is the saver's own, or in
// a window of the hack's own as a child process.
//
// The hand-over is internal to the two programs (settings/hand_over_words.h);
// the saver writes the settings into its file before its window is made.
#include "hack/hack_arguments.h"
#include "hack/own_window.h"
#include "hack/start_preview.h"

#include <X11/Xlib.h>

#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    WriteHackUsage(stdout);
    return 0;
  }
  HackRequest request;
  std::string error;
  HackEnvironment environment;
  environment.ManagerWindow = std::getenv("XSCREENSAVER_WINDOW");
  environment.InsideXSecureLock = std::getenv("XSECURELOCK_INSIDE_SAVER_MULTIPLEX") != nullptr;
  if (!ParseHackArguments(argc, argv, environment, &request, &error)) {
    std::fprintf(stderr, "zorvane-hack: %s\n", error.c_str());
    WriteHackUsage(stderr);
    return 1;
  }
  const std::string saver = OwnDirectory() + "/zorvane";
  if (request.Target.OwnWindow) return RunSaverInOwnWindow(saver, request.SaverWords);

  unsigned long window = request.Target.Window;
  if (request.Target.UseRoot) {
    window = RootWindowId();
    if (window == 0) {
      std::fprintf(stderr, "zorvane-hack: cannot open the X display \"%s\"\n", XDisplayName(nullptr));
      return 1;
    }
  }
  ExecPreview(saver, window, request.SaverWords);
  return 1;
}
