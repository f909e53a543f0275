// The yardsticks of the saver's frame rate: the same window, pixel format
// and scene set-up as the saver, then frames drawn back to back with no
// message loop and no window object.
//   saver_bare_loop draw SECONDS   DrawScene in a loop
//   saver_bare_loop floor SECONDS  only clear, particle upload and swap
//   saver_bare_loop still FRAMES SECONDS  FRAMES frames, then "drawn" and
//                                  nothing more for SECONDS (a screenshot)
// Prints "frames=F seconds=S cpu_seconds=C" for the measured stretch, which
// begins after a short warm-up.
#include "platform/win32/test_hooks.h"
#include "platform/win32/win32.h"
#include "scene/particle_image.h"
#include "scene/render_context.h"

#include <GL/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Process CPU time, every thread included (the rasteriser has its own).
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What every frame of the saver costs besides the helix.
void DrawFloorFrame() {
  glClear(GL_COLOR_BUFFER_BIT);
  glTexImage2D(GL_TEXTURE_2D, 0, 4, ParticleImage.Width, ParticleImage.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               ParticleImage.Pixels.get());
  SwapBuffers(wglGetCurrentDC());
}

}  // namespace

int main(int argc, char** argv) {
  const bool still = argc == 4 && std::strcmp(argv[1], "still") == 0;
  if (!still && (argc != 3 || (std::strcmp(argv[1], "draw") != 0 && std::strcmp(argv[1], "floor") != 0))) {
    std::fputs("usage: saver_bare_loop draw|floor SECONDS | still FRAMES SECONDS\n", stderr);
    return 64;
  }
  const bool floorOnly = std::strcmp(argv[1], "floor") == 0;
  const double seconds = std::atof(argv[2]);
  // Frames back to back, with no loop for the pacing to hold: every thread
  // keeps every CPU, as unpaced frames do.
  TestHookShareCpus(false);

  WNDCLASSA wc{};
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "BareLoopClass";
  RegisterClassA(&wc);
  RECT screen{};
  const HDC screenDc = GetDC(nullptr);
  GetClipBox(screenDc, &screen);
  ReleaseDC(nullptr, screenDc);
  const HWND window = CreateWindowExA(WS_EX_TOPMOST, "BareLoopClass", "Bare loop", WS_POPUP | WS_VISIBLE, 0, 0,
                                      screen.right, screen.bottom, nullptr, nullptr, wc.hInstance, nullptr);
  InitSceneOnWindow(window);
  if (!SceneReady) {
    std::fputs("saver_bare_loop: no rendering context\n", stderr);
    return 1;
  }

  if (still) {
    // The swap has shown the last frame whole when it returns: the screen
    // holds it while nothing more is drawn.
    for (int i = std::atoi(argv[2]); i > 0; --i) DrawScene();
    std::puts("drawn");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(argv[3])));
    return 0;
  }
  auto frame = floorOnly ? DrawFloorFrame : DrawScene;
  for (int i = 0; i < 30; ++i) frame();
  glFinish();

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const double cpuStart = CpuSeconds();
  long frames = 0;
  double elapsed = 0;
  while (elapsed < seconds) {
    frame();
    ++frames;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  }
  std::printf("frames=%ld seconds=%.3f cpu_seconds=%.3f\n", frames, elapsed, CpuSeconds() - cpuStart);
  return 0;
}
