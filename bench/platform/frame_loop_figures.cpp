// Figures of the window layer's frame loop on the current X server: how
// often a 1 ms timer ticks through GetMessageA/DispatchMessageA, how many
// frames per second the saver's loop (tick, invalidate, paint, clear, swap)
// reaches at 640x480 and full screen with swaps unpaced (as fast as they
// come) and paced to the refresh, and the time per message round trip.
#include "platform/win32/test_hooks.h"
#include "platform/win32/win32.h"
#include "tests/support/x11_driver/x11_driver.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>

namespace {

struct LoopCounters {
  int Ticks = 0;
  int Frames = 0;
  bool DrawGl = false;
};
LoopCounters g_Counters;

LRESULT CALLBACK FigureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      ++g_Counters.Ticks;
      Sleep(0);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      if (g_Counters.DrawGl) {
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(wglGetCurrentDC());
      }
      EndPaint(window, &paint);
      ++g_Counters.Frames;
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Runs the loop for the given time; returns the seconds it really ran.
double RunFor(double seconds) {
  auto start = std::chrono::steady_clock::now();
  MSG msg;
  for (;;) {
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (elapsed >= seconds) return elapsed;
    if (!GetMessageA(&msg, nullptr, 0, 0)) return elapsed;
    DispatchMessageA(&msg);
  }
}

HWND MakeWindow(int width, int height, bool gl) {
  HWND window = CreateWindowExA(0, "FrameLoopFigures", "Screen Saver", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                nullptr, nullptr, nullptr, nullptr);
  if (window == nullptr || !gl) return window;
  x11_driver::MakeGlCurrentOn(window);
  return window;
}

void Measure(const char* label, int width, int height, bool gl) {
  HWND window = MakeWindow(width, height, gl);
  if (window == nullptr) {
    std::printf("%-34s no window\n", label);
    return;
  }
  g_Counters = LoopCounters{};
  g_Counters.DrawGl = gl;
  SetTimer(window, 1, 1, nullptr);
  RunFor(0.3);
  g_Counters.Ticks = g_Counters.Frames = 0;
  double seconds = RunFor(2.0);
  std::printf("%-34s %8.0f ticks/s %8.0f frames/s %8.3f ms/frame\n", label, g_Counters.Ticks / seconds,
              g_Counters.Frames / seconds, 1000.0 * seconds / (g_Counters.Frames ? g_Counters.Frames : 1));
  DestroyWindow(window);
}

// Posts and dispatches messages back to back: the cost of one round trip.
void MeasurePostDispatch() {
  HWND window = MakeWindow(64, 64, false);
  constexpr int Messages = 200000;
  auto start = std::chrono::steady_clock::now();
  MSG msg;
  for (int i = 0; i < Messages; ++i) {
    PostMessageA(window, WM_APP, 0, 0);
    PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    DispatchMessageA(&msg);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-34s %8.0f ns/message\n", "post + peek + dispatch", 1e9 * seconds / Messages);
  DestroyWindow(window);
}

}  // namespace

int main() {
  WNDCLASSA wc{};
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = FigureProc;
  wc.lpszClassName = "FrameLoopFigures";
  if (!RegisterClassA(&wc) || GetDC(nullptr) == nullptr) return 1;
  RECT screen{};
  GetClipBox(GetDC(nullptr), &screen);
  Measure("1 ms timer, paint without GL", 640, 480, false);
  TestHookPaceSwaps(false);
  Measure("1 ms timer, GL clear+swap 640x480", 640, 480, true);
  Measure("1 ms timer, GL clear+swap screen", screen.right, screen.bottom, true);
  TestHookPaceSwaps(true);
  Measure("paced: GL clear+swap screen", screen.right, screen.bottom, true);
  MeasurePostDispatch();
  return 0;
}
