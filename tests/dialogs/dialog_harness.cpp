// The dialog tests' recording procedure, fixture templates and xdotool
// actions (dialog_harness.h).
#include "tests/dialogs/dialog_harness.h"

#include "platform/x11/native_window.h"

#include <X11/Xlib.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace dialog_harness {

namespace {

// The process groups of the xdotool runs started by ActOnWindow.
std::vector<pid_t>& ActionGroups() {
  static std::vector<pid_t> groups;
  return groups;
}

}  // namespace

Script& CurrentScript() {
  static Script script;
  return script;
}

void ResetScript() {
  StopActions();
  CurrentScript() = Script{};
}

INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Script& script = CurrentScript();
  script.Seen.push_back({dialog, message, wParam, lParam});
  if (message == WM_INITDIALOG) {
    if (script.OnInit) script.OnInit(dialog);
    return script.InitResult;
  }
  if (message == WM_COMMAND) {
    if (script.OnCommand) return script.OnCommand(dialog, wParam, lParam);
    const int id = LOWORD(wParam);
    if (id == IDOK || id == IDCANCEL) {
      EndDialog(dialog, id);
      return TRUE;
    }
    return FALSE;
  }
  return script.OnOther ? script.OnOther(dialog, message, wParam, lParam) : 0;
}

std::vector<SeenCommand> SeenCommands() {
  std::vector<SeenCommand> commands;
  for (const SeenMessage& seen : CurrentScript().Seen) {
    if (seen.Message == WM_COMMAND) {
      commands.push_back({LOWORD(seen.WParam), HIWORD(seen.WParam), reinterpret_cast<HWND>(seen.LParam)});
    }
  }
  return commands;
}

std::vector<UINT> SeenNumbers() {
  std::vector<UINT> numbers;
  for (const SeenMessage& seen : CurrentScript().Seen) numbers.push_back(seen.Message);
  return numbers;
}

void ActOnWindow(const std::string& title, const std::vector<std::string>& steps) {
  // Each step runs in an xdotool without a window stack, so that its keys
  // and clicks go through XTEST like a real keyboard's and mouse's (with a
  // window stack they would be sent to the window as synthetic events).
  std::string command = "( w=$(xdotool search --sync --onlyvisible --name '^" + title +
                        "$' | head -n 1); xdotool windowfocus --sync $w; sleep 0.2";
  for (std::string step : steps) {
    for (std::size_t at = step.find("%1"); at != std::string::npos; at = step.find("%1", at)) step.replace(at, 2, "$w");
    command += "; xdotool " + step;
  }
  command += " ) >/dev/null 2>&1";
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (child > 0) {
    setpgid(child, child);
    ActionGroups().push_back(child);
  }
}

void StopActions() {
  for (pid_t group : ActionGroups()) {
    kill(-group, SIGKILL);
    waitpid(group, nullptr, 0);
  }
  ActionGroups().clear();
}

void RequestClose(HWND window) {
  // A child process plays the window manager: it waits, on a connection of
  // its own, until the dialog's window is viewable (the dialog's requests
  // may not have reached the server yet), then sends the request with the
  // tool the end-to-end tests use.
  if (fork() != 0) return;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) _exit(1);
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  for (int i = 0; i < 100; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, XWindowOfHandle(window), &attributes) && attributes.map_state == IsViewable)
      break;
    usleep(50000);
  }
  XCloseDisplay(display);
  const char* binaries = std::getenv("ZORVANE_BINARY_DIR");
  const std::string tool = std::string(binaries != nullptr ? binaries : ".") + "/send_close_request";
  const std::string id = std::to_string(XWindowOfHandle(window));
  execl(tool.c_str(), tool.c_str(), id.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

std::string ScratchDirectory(const std::string& name) {
  const char* scratch = std::getenv("ZORVANE_SCRATCH");
  std::string path = std::string(scratch != nullptr ? scratch : "/tmp") + "/" + name;
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace dialog_harness
