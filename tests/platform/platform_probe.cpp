// A second program for the layer's tests: it shows what the layer reports to
// a process of its own (command line, registered message numbers) and holds
// a full-screen window for other processes to find.
//   platform_probe command-line [args...]   prints GetCommandLineA()
//   platform_probe register-message NAME    prints the number for NAME
//   platform_probe full-screen              creates the full-screen window,
//                                           prints its handle, runs until the
//                                           window closes (a key ends it)
//   platform_probe hold-window MARKER       creates a window, runs the loop;
//                                           a static object writes MARKER
//                                           when it is destroyed at exit
#include "platform/win32/win32.h"
#include "platform/x11/native_window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Writes the marker file when destroyed, as the saver's settings are
// written by a static object's destructor.
struct ExitMarker {
  std::string Path;
  ~ExitMarker() {
    if (Path.empty()) return;
    if (FILE* file = std::fopen(Path.c_str(), "w")) {
      std::fputs("destroyed\n", file);
      std::fclose(file);
    }
  }
};
ExitMarker g_Marker;

LRESULT CALLBACK ProbeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      PostMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

int RunWindow(DWORD style) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ProbeWindowProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = "WindowsScreenSaverClass";
  if (!RegisterClassA(&wc)) return 2;
  RECT screen{};
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return 3;
  GetClipBox(dc, &screen);
  ReleaseDC(nullptr, dc);
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "WindowsScreenSaverClass", "Screen Saver", style, screen.left,
                                screen.top, screen.right - screen.left, screen.bottom - screen.top, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  if (window == nullptr) return 4;
  std::printf("%lu\n", XWindowOfHandle(window));
  std::fflush(stdout);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "command-line") == 0) {
    std::printf("%s\n", GetCommandLineA());
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "register-message") == 0) {
    std::printf("%u\n", RegisterWindowMessageA(argv[2]));
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "full-screen") == 0) {
    return RunWindow(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  }
  if (argc == 3 && std::strcmp(argv[1], "hold-window") == 0) {
    g_Marker.Path = argv[2];
    return RunWindow(WS_POPUP | WS_VISIBLE);
  }
  std::fprintf(stderr, "usage: platform_probe command-line|register-message NAME|full-screen|hold-window MARKER\n");
  return 1;
}
