// A small 32-bit Windows program that proves the Wine harness before the
// saver runs in it. Its command line picks one of two cases:
//   exit N     WinMain returns N at once (the process's exit code).
//   wgl FILE   a WGL window at the top-left corner, cleared to one known
//              colour on every paint; GL_RENDERER goes to FILE once the
//              context is current, and a key press ends the program with
//              the key's virtual-key code as its exit code.
// A failed step exits with a code of its own (Failed...), so a test names
// the step that broke.
#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int FailedCommandLine = 100;
constexpr int FailedWindow = 101;
constexpr int FailedPixelFormat = 102;
constexpr int FailedContext = 103;
constexpr int FailedRendererFile = 104;

// The clear colour, 64 191 128 in 8-bit channels (the test looks for it).
constexpr GLfloat Red = 64.0F / 255.0F;
constexpr GLfloat Green = 191.0F / 255.0F;
constexpr GLfloat Blue = 128.0F / 255.0F;
constexpr int Width = 320;
constexpr int Height = 240;

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  glClearColor(Red, Green, Blue, 1.0F);
  glClear(GL_COLOR_BUFFER_BIT);
  SwapBuffers(dc);
  EndPaint(window, &paint);
}

LRESULT CALLBACK ProbeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_KEYDOWN:
      PostQuitMessage(static_cast<int>(wParam));
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

bool WriteRenderer(const char* path) {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  FILE* file = std::fopen(path, "w");
  if (file == nullptr) return false;
  const bool written = std::fprintf(file, "%s\n", renderer != nullptr ? renderer : "(none)") > 0;
  return std::fclose(file) == 0 && written;
}

int RunWglWindow(HINSTANCE instance, const char* rendererPath) {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = ProbeWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.lpszClassName = "ZorvaneWglProbe";
  if (RegisterClassA(&windowClass) == 0) return FailedWindow;
  HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Zorvane WGL probe", WS_POPUP, 0, 0, Width, Height,
                                nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return FailedWindow;

  HDC dc = GetDC(window);
  PIXELFORMATDESCRIPTOR wanted = {};
  wanted.nSize = sizeof wanted;
  wanted.nVersion = 1;
  wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  wanted.iPixelType = PFD_TYPE_RGBA;
  wanted.cColorBits = 24;
  wanted.iLayerType = PFD_MAIN_PLANE;
  const int format = ChoosePixelFormat(dc, &wanted);
  if (format == 0 || !SetPixelFormat(dc, format, &wanted)) return FailedPixelFormat;
  HGLRC context = wglCreateContext(dc);
  if (context == nullptr || !wglMakeCurrent(dc, context)) return FailedContext;
  if (!WriteRenderer(rendererPath)) return FailedRendererFile;

  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(window);
  MSG message;
  int result = 0;
  for (;;) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      result = static_cast<int>(message.wParam);
      break;
    }
    if (got == -1) break;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
  ReleaseDC(window, dc);
  DestroyWindow(window);
  return result;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR commandLine, int /*show*/) {
  if (std::strncmp(commandLine, "exit ", 5) == 0) return std::atoi(commandLine + 5);
  if (std::strncmp(commandLine, "wgl ", 4) == 0 && commandLine[4] != '\0') {
    return RunWglWindow(instance, commandLine + 4);
  }
  return FailedCommandLine;
}
