// A small 32-bit Windows program in whose window the saver's preview runs,
// as the Display settings' little screen does. Usage: preview_host FILE.
// It shows a 240x180 window at the top-left corner and writes its handle, in
// decimal, to FILE. Once a child of class "WindowsScreenSaverClass" appears
// in it, it appends the line "child W H parent W H" (the two client sizes)
// and, a second later, destroys its window and ends with exit code 0, so the
// test sees whether the preview ends with its parent. A failed step exits
// with a code of its own (Failed...).
#include <windows.h>

#include <cstdio>

namespace {

constexpr int FailedCommandLine = 100;
constexpr int FailedWindow = 101;
constexpr int FailedFile = 102;
constexpr int Width = 240;
constexpr int Height = 180;
constexpr UINT_PTR LookTimer = 1;
constexpr UINT_PTR EndTimer = 2;

const char* g_ReportFile = nullptr;

bool AppendLine(const char* line) {
  FILE* file = std::fopen(g_ReportFile, "a");
  if (file == nullptr) return false;
  const bool written = std::fputs(line, file) >= 0;
  return std::fclose(file) == 0 && written;
}

// Reports the preview once it is there, then starts the end's timer.
void LookForPreview(HWND window) {
  HWND child = FindWindowExA(window, nullptr, "WindowsScreenSaverClass", nullptr);
  if (child == nullptr) return;
  KillTimer(window, LookTimer);
  RECT inner{};
  RECT outer{};
  GetClientRect(child, &inner);
  GetClientRect(window, &outer);
  char line[96];
  std::snprintf(line, sizeof line, "child %ld %ld parent %ld %ld\n", inner.right, inner.bottom, outer.right,
                outer.bottom);
  if (!AppendLine(line)) PostQuitMessage(FailedFile);
  SetTimer(window, EndTimer, 1000, nullptr);
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == LookTimer) LookForPreview(window);
      if (wParam == EndTimer) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  if (commandLine == nullptr || *commandLine == '\0') return FailedCommandLine;
  g_ReportFile = commandLine;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = HostProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  windowClass.lpszClassName = "PreviewHost";
  if (RegisterClassA(&windowClass) == 0) return FailedWindow;
  HWND window = CreateWindowExA(0, "PreviewHost", "Preview host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, Width,
                                Height, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return FailedWindow;
  char handle[32];
  std::snprintf(handle, sizeof handle, "%lu\n", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));
  std::remove(g_ReportFile);
  if (!AppendLine(handle)) return FailedFile;
  SetTimer(window, LookTimer, 50, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}
