// GL on EGL: pixel formats are the EGL configurations that draw desktop
// OpenGL into a window (numbered from 1 in EGL's order), a rendering context
// is an EGL context, a swap is eglSwapBuffers after a frame callback is
// asked for.
#pragma once

#include "platform/win32/win32.h"
#include "platform/wayland/native_window.h"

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
// Waits, reading the compositor's events, until the surface's last frame
// callback has come; then asks for the next one and swaps.
bool SwapEglBuffers(WaylandSurface& surface);
// The refresh period of the drawing output; 60 Hz where it tells none.
std::int64_t DrawingRefreshPeriodNs();
