// GL on EGL: pixel formats are the EGL configurations that draw desktop
// OpenGL into a window (numbered from 1 in EGL's order), a rendering context
// is an EGL context, a swap is eglSwapBuffers after a frame callback is
// asked for.
#pragma once

#include "platform/wayland/native_window.h"
#include "platform/win32/win32.h"

#include <EGL/egl.h>

struct WaylandGlContext {
  EGLContext Context;
  EGLConfig Config;
};

int EglConfigCount();
int ChooseEglConfig(const PIXELFORMATDESCRIPTOR& descriptor);
bool EglConfigFits(int format);
WaylandGlContext* CreateEglContext(int format);
bool MakeEglCurrent(WaylandSurface* surface, WaylandGlContext* context);
void SwapEglAtOnce();
// Asks for a frame callback and swaps. Until the callback comes the core
// holds the window's timers (AwaitsEglFrame); a paint that comes meanwhile
// waits for it here, reading the compositor's events, so no frame comes
// sooner.
bool SwapEglBuffers(WaylandSurface& surface);
// Whether the surface's last frame waits for its frame callback.
bool AwaitsEglFrame(const WaylandSurface& surface);
// Moves the surface's EGL surface (when it has one) to a new EGL window, in
// the same configuration, current in place of the old one where that was;
// false when the new one cannot be made.
bool MoveEglSurface(WaylandSurface& surface, wl_egl_window* window);
// The refresh period of the drawing output; 60 Hz where it tells none.
std::int64_t DrawingRefreshPeriodNs();
