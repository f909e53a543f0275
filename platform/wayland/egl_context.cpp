#include "platform/wayland/egl_context.h"

#include "platform/wayland/egl_drawing_wait.h"
#include "platform/wayland/long_frame_watch.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/win32/long_frame_close.h"
#include "platform/win32/monotonic_clock.h"
#include "platform/window_system/timers.h"

#include <EGL/eglext.h>

#include <limits>
#include <vector>

namespace {

struct EglState {
  bool Tried = false;
  EGLDisplay Display = EGL_NO_DISPLAY;
  std::vector<EGLConfig> Configs;
};

EglState g_Egl;

// The default where an output tells no refresh: 60 Hz.
constexpr std::int64_t DefaultPeriodNs = 16'666'667;
// How long one wait for a frame callback lasts before the close is looked
// at again.
constexpr std::int64_t FrameWaitSliceNs = 10'000'000;
// How long a paint waits for the last frame's callback at most.
constexpr std::int64_t FrameWaitLimitNs = 250'000'000;

// The compositor's EGL display with desktop OpenGL bound, and its window
// configurations, set up once.
EGLDisplay EglDisplay() {
  if (g_Egl.Tried) return g_Egl.Display;
  g_Egl.Tried = true;
  WaylandGlobals* globals = WaylandConnection();
  if (globals == nullptr) return EGL_NO_DISPLAY;
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) return EGL_NO_DISPLAY;
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, globals->Display, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor) || !eglBindAPI(EGL_OPENGL_API))
    return EGL_NO_DISPLAY;
  const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLint count = 0;
  eglChooseConfig(display, wanted, nullptr, 0, &count);
  g_Egl.Configs.resize(static_cast<std::size_t>(count));
  if (count > 0) eglChooseConfig(display, wanted, g_Egl.Configs.data(), count, &count);
  g_Egl.Configs.resize(static_cast<std::size_t>(count));
  g_Egl.Display = display;
  return display;
}

EGLint ConfigValue(EGLConfig config, EGLint attribute) {
  EGLint value = 0;
  eglGetConfigAttrib(g_Egl.Display, config, attribute, &value);
  return value;
}

void FrameDone(void* data, wl_callback* callback, uint32_t) {
  auto* surface = static_cast<WaylandSurface*>(data);
  wl_callback_destroy(callback);
  surface->Frame = nullptr;
  surface->FramePending = false;
  // The window's next frame starts now: a hold that ends at once tells the
  // core when, for its share of the CPUs.
  if (surface->Window != nullptr) HoldWindowTimers(surface->Window, MonotonicNanoseconds());
}

constexpr wl_callback_listener FrameListener{FrameDone};

}  // namespace

int EglConfigCount() {
  EglDisplay();
  return static_cast<int>(g_Egl.Configs.size());
}

// Window surfaces on EGL are double-buffered, whatever the descriptor asks.
int ChooseEglConfig(const PIXELFORMATDESCRIPTOR& descriptor) {
  EglDisplay();
  int best = 0;
  long bestSurplus = std::numeric_limits<long>::max();
  for (std::size_t i = 0; i < g_Egl.Configs.size(); ++i) {
    EGLConfig config = g_Egl.Configs[i];
    if (ConfigValue(config, EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER) continue;
    const int colour =
        ConfigValue(config, EGL_RED_SIZE) + ConfigValue(config, EGL_GREEN_SIZE) + ConfigValue(config, EGL_BLUE_SIZE);
    const int alpha = ConfigValue(config, EGL_ALPHA_SIZE);
    const int depth = ConfigValue(config, EGL_DEPTH_SIZE);
    const int stencil = ConfigValue(config, EGL_STENCIL_SIZE);
    if (colour < descriptor.cColorBits || alpha < descriptor.cAlphaBits || depth < descriptor.cDepthBits ||
        stencil < descriptor.cStencilBits)
      continue;
    // An alpha channel not asked for would let the compositor show through.
    long surplus = (colour - descriptor.cColorBits) + 8L * (alpha - descriptor.cAlphaBits) +
                   (depth - descriptor.cDepthBits) + (stencil - descriptor.cStencilBits);
    if (ConfigValue(config, EGL_SAMPLES) > 0) surplus += 64;
    if (ConfigValue(config, EGL_CONFIG_CAVEAT) == EGL_SLOW_CONFIG) surplus += 1024;
    if (surplus < bestSurplus) {
      bestSurplus = surplus;
      best = static_cast<int>(i) + 1;
    }
  }
  return best;
}

bool EglConfigFits(int format) { return format >= 1 && format <= static_cast<int>(g_Egl.Configs.size()); }

WaylandGlContext* CreateEglContext(int format) {
  EGLDisplay display = EglDisplay();
  if (display == EGL_NO_DISPLAY || !EglConfigFits(format)) return nullptr;
  EGLConfig config = g_Egl.Configs[static_cast<std::size_t>(format - 1)];
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
  if (context == EGL_NO_CONTEXT) return nullptr;
  return new WaylandGlContext{context, config};
}

// The window's EGL surface is made in the configuration of the first
// context made current on it.
bool MakeEglCurrent(WaylandSurface* surface, WaylandGlContext* context) {
  EGLDisplay display = EglDisplay();
  if (display == EGL_NO_DISPLAY) return false;
  if (context == nullptr) return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
  if (surface == nullptr || surface->EglWindow == nullptr) return false;
  if (surface->Egl == EGL_NO_SURFACE) {
    surface->Egl = eglCreateWindowSurface(display, context->Config,
                                          reinterpret_cast<EGLNativeWindowType>(surface->EglWindow), nullptr);
    if (surface->Egl == EGL_NO_SURFACE) return false;
    surface->EglConfig = context->Config;
  } else if (surface->EglConfig != context->Config) {
    return false;
  }
  return eglMakeCurrent(display, surface->Egl, surface->Egl, context->Context) == EGL_TRUE;
}

// The frame callbacks pace the swaps: the swap itself never waits.
void SwapEglAtOnce() {
  if (EglDisplay() != EGL_NO_DISPLAY) eglSwapInterval(g_Egl.Display, 0);
}

bool SwapEglBuffers(WaylandSurface& surface) {
  if (surface.Egl == EGL_NO_SURFACE) return false;
  // A compositor that sends no callback (a surface it does not show) holds
  // a paint for a while only: the queued input must still reach the window.
  const std::int64_t giveUpNs = MonotonicNanoseconds() + FrameWaitLimitNs;
  while (surface.FramePending && MonotonicNanoseconds() < giveUpNs) {
    if (FrameAbandoned()) return false;
    WaitForWaylandEvents(MonotonicNanoseconds() + FrameWaitSliceNs);
  }
  // A frame abandoned for a close is not shown, nor waited for; nor is any
  // on a window the watch over long frames took off the screen.
  if (!WaitForEglDrawingUnlessAbandoned(g_Egl.Display)) return false;
  const PresentingLock presenting(surface.Window);
  if (presenting.TakenOff()) return false;
  if (surface.Frame != nullptr) wl_callback_destroy(surface.Frame);
  surface.Frame = wl_surface_frame(surface.Surface);
  wl_callback_add_listener(surface.Frame, &FrameListener, &surface);
  surface.FramePending = true;
  return eglSwapBuffers(g_Egl.Display, surface.Egl) == EGL_TRUE;
}

bool AwaitsEglFrame(const WaylandSurface& surface) { return surface.FramePending; }

std::int64_t DrawingRefreshPeriodNs() {
  const WaylandOutput* output = DrawingOutput();
  if (output == nullptr || output->RefreshMilliHz <= 0) return DefaultPeriodNs;
  return 1'000'000'000'000LL / output->RefreshMilliHz;
}

bool MoveEglSurface(WaylandSurface& surface, wl_egl_window* window) {
  surface.EglWindow = window;
  if (surface.Egl == EGL_NO_SURFACE) return true;
  EGLDisplay display = EglDisplay();
  const EGLSurface old = surface.Egl;
  surface.Egl =
      eglCreateWindowSurface(display, surface.EglConfig, reinterpret_cast<EGLNativeWindowType>(window), nullptr);
  // The swap interval belongs to the surface: the new one swaps at once too.
  if (eglGetCurrentSurface(EGL_DRAW) == old) {
    eglMakeCurrent(display, surface.Egl, surface.Egl,
                   surface.Egl == EGL_NO_SURFACE ? EGL_NO_CONTEXT : eglGetCurrentContext());
    if (surface.Egl != EGL_NO_SURFACE) eglSwapInterval(display, 0);
  }
  eglDestroySurface(display, old);
  return surface.Egl != EGL_NO_SURFACE;
}
