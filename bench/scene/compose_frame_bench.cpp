// Cost of one frame of the helix per particle: ComposeFrame into a real Mesa
// context (OSMesa, llvmpipe) set up as the saver's render context sets up its
// window, and the geometry alone without GL.
//
//   bench_compose_frame [benchmark flags]       Google Benchmark figures
//   bench_compose_frame --frames K --particles N [--no-gl]
//                                               K frames and nothing else, for
//                                               counting instructions
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "scene/frame_composition.h"
#include "scene/helix_types.h"
#include "scene/render_context.h"
#include "scene/saver_settings.h"
#include "scene/scene_buffers.h"
#include "tests/support/default_settings.h"
#include "tests/support/offscreen_gl.h"

namespace {

constexpr int ViewWidth = 1280;
constexpr int ViewHeight = 720;

// The fixed state of the saver's scene set-up, a soft round particle image
// and the frame's model-view translation.
void SetUpBenchScene() {
  SetUpSceneState(static_cast<float>(ViewWidth) / ViewHeight);
  std::vector<unsigned char> spot(64 * 64 * 4);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
      unsigned char* p = &spot[4 * (y * 64 + x)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<unsigned char>(d < 1 ? 255 * (1 - d) : 0);
    }
  }
  glTexImage2D(GL_TEXTURE_2D, 0, 4, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, spot.data());
  glTranslatef(0, 0, -20);
}

// Default settings, fresh animation state and buffers for n particles.
bool PrepareScene(int n) {
  ApplyDefaultSettings();
  HelixAnimationState = HelixAnimationRecord{};
  SaverSettings.NumParticles = n;
  return AllocateSceneBuffers(n);
}

void SetParticleCounters(benchmark::State& state, int n) {
  state.counters["per_particle"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Scene and GL state for a GL benchmark; false (and the benchmark skipped)
// without a Mesa context or buffers.
bool PrepareGlScene(benchmark::State& state, const OffscreenGl& gl, int n) {
  if (!gl.Ready() || !PrepareScene(n)) {
    state.SkipWithError("no Mesa context or no buffers");
    return false;
  }
  SetUpBenchScene();
  return true;
}

void BM_ComposeFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  OffscreenGl gl(ViewWidth, ViewHeight);
  if (!PrepareGlScene(state, gl, n)) return;
  for (auto _ : state) {
    ComposeFrame();
    // The rasteriser's share of the frame is left out of the figure.
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  SetParticleCounters(state, n);
  FreeSceneBuffers();
}

void BM_ComposeFrameRendered(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  OffscreenGl gl(ViewWidth, ViewHeight);
  if (!PrepareGlScene(state, gl, n)) return;
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    ComposeFrame();
    glFinish();
  }
  SetParticleCounters(state, n);
  FreeSceneBuffers();
}

void BM_FrameGeometry(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!PrepareScene(n)) {
    state.SkipWithError("no buffers");
    return;
  }
  for (auto _ : state) {
    const HelixFrame frame = BuildHelixFrame();
    benchmark::DoNotOptimize(frame);
    benchmark::ClobberMemory();
  }
  SetParticleCounters(state, n);
  FreeSceneBuffers();
}

BENCHMARK(BM_FrameGeometry)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeFrame)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeFrameRendered)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Runs a fixed number of frames and nothing else (no timing), so that an
// instruction counter sees only the frames and the set-up around them.
int RunFrames(int frames, int n, bool withGl) {
  if (!PrepareScene(n)) return 1;
  if (!withGl) {
    for (int i = 0; i < frames; ++i) BuildHelixFrame();
  } else {
    OffscreenGl gl(640, 480);
    if (!gl.Ready()) return 1;
    SetUpBenchScene();
    for (int i = 0; i < frames; ++i) {
      ComposeFrame();
      glFinish();
    }
  }
  FreeSceneBuffers();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 0, particles = 1000;
  bool withGl = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
      frames = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--particles") == 0 && i + 1 < argc)
      particles = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--no-gl") == 0)
      withGl = false;
  }
  if (frames > 0) return RunFrames(frames, particles, withGl);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
