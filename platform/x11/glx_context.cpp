// WGL on GLX: pixel formats are the screen's GLX configurations (numbered
// from 1 in the server's order), a rendering context is a GLX context, the
// buffer swap is glXSwapBuffers. Where the driver offers swap control the
// interval is 1, so a real display draws at its refresh rate; where the swap
// does not wait (Xvfb, the dummy driver), the core paces it to the refresh
// once the frame is presented (window_system/frame_presentation).
#include "platform/x11/glx_context.h"

#include "platform/win32/monotonic_clock.h"
#include "platform/win32/test_hooks.h"
#include "platform/window_system/frame_presentation.h"
#include "platform/x11/display_refresh.h"
#include "platform/x11/drawing_wait.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"

#include <GL/glx.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct GlContextRecord {
  GLXContext Context;
  int PixelFormat;
  bool SwapIntervalSet;
};

struct GlState {
  bool ConfigsRead = false;
  GLXFBConfig* Configs = nullptr;
  int ConfigCount = 0;
  bool VisualChosen = false;
  GlWindowVisual Chosen{nullptr, 0};
  std::vector<std::unique_ptr<GlContextRecord>> Contexts;
  DeviceContext* CurrentDc = nullptr;
  bool FailContexts = false;
};

GlState g_Gl;

// Whether the display offers GLX at all.
bool HasGlx(Display* display) {
  int errorBase = 0, eventBase = 0;
  return display != nullptr && glXQueryExtension(display, &errorBase, &eventBase);
}

// Every GLX configuration of the screen, read once.
void ReadConfigs() {
  if (g_Gl.ConfigsRead) return;
  g_Gl.ConfigsRead = true;
  Display* display = X11Display();
  if (!HasGlx(display)) return;
  g_Gl.Configs = glXGetFBConfigs(display, X11Screen(), &g_Gl.ConfigCount);
  if (g_Gl.Configs == nullptr) g_Gl.ConfigCount = 0;
}

int ConfigValue(GLXFBConfig config, int attribute) {
  int value = 0;
  glXGetFBConfigAttrib(X11Display(), config, attribute, &value);
  return value;
}

// The window context of an HDC, or null (the screen has no pixel format).
DeviceContext* WindowDc(HDC dc) {
  WindowRecord* record = FindRecordOfDc(dc);
  return record ? &record->Dc : nullptr;
}

GlContextRecord* FindContext(HGLRC context) {
  for (auto& record : g_Gl.Contexts) {
    if (reinterpret_cast<HGLRC>(record.get()) == context) return record.get();
  }
  return nullptr;
}

// True when the space-separated extension list names the extension.
bool HasExtension(const char* list, const char* name) {
  size_t length = std::strlen(name);
  for (const char* p = list; p != nullptr && (p = std::strstr(p, name)) != nullptr; p += length) {
    bool starts = p == list || p[-1] == ' ';
    bool ends = p[length] == ' ' || p[length] == 0;
    if (starts && ends) return true;
  }
  return false;
}

// Asks for one swap per display refresh where the driver can do that.
void SetSwapIntervalOne(Drawable drawable) {
  Display* display = X11Display();
  const char* extensions = glXQueryExtensionsString(display, X11Screen());
  X11TrapErrors();
  if (HasExtension(extensions, "GLX_EXT_swap_control")) {
    using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
    auto setInterval =
        reinterpret_cast<SwapIntervalExt>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
    if (setInterval != nullptr) setInterval(display, drawable, 1);
  } else if (HasExtension(extensions, "GLX_MESA_swap_control")) {
    using SwapIntervalMesa = int (*)(unsigned);
    auto setInterval = reinterpret_cast<SwapIntervalMesa>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
    if (setInterval != nullptr) setInterval(1);
  }
  X11ReleaseErrors();
}

}  // namespace

// The GL-capable visual every window is created with.
GlWindowVisual ChooseGlWindowVisual() {
  if (g_Gl.VisualChosen) return g_Gl.Chosen;
  g_Gl.VisualChosen = true;
  Display* display = X11Display();
  g_Gl.Chosen = GlWindowVisual{DefaultVisual(display, X11Screen()), DefaultDepth(display, X11Screen())};
  if (!HasGlx(display)) return g_Gl.Chosen;
  const int attributes[] = {GLX_X_RENDERABLE,
                            True,
                            GLX_DRAWABLE_TYPE,
                            GLX_WINDOW_BIT,
                            GLX_RENDER_TYPE,
                            GLX_RGBA_BIT,
                            GLX_X_VISUAL_TYPE,
                            GLX_TRUE_COLOR,
                            GLX_DOUBLEBUFFER,
                            True,
                            GLX_RED_SIZE,
                            8,
                            GLX_GREEN_SIZE,
                            8,
                            GLX_BLUE_SIZE,
                            8,
                            GLX_DEPTH_SIZE,
                            16,
                            None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, X11Screen(), attributes, &count);
  if (configs == nullptr) return g_Gl.Chosen;
  // A 24-bit visual is preferred: 32-bit visuals carry an alpha channel that
  // a compositor would show through.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < count; ++i) {
      XVisualInfo* info = glXGetVisualFromFBConfig(display, configs[i]);
      if (info == nullptr) continue;
      bool take = pass == 1 || info->depth == 24;
      if (take) g_Gl.Chosen = GlWindowVisual{info->visual, info->depth};
      XFree(info);
      if (take) {
        XFree(configs);
        return g_Gl.Chosen;
      }
    }
  }
  XFree(configs);
  return g_Gl.Chosen;
}

// Releases a rendering context that is current on a context going away.
void ForgetDcForGl(DeviceContext* dc) {
  if (g_Gl.CurrentDc != dc) return;
  glXMakeCurrent(X11Display(), None, nullptr);
  g_Gl.CurrentDc = nullptr;
}

// The closest configuration for the descriptor that fits the window's
// visual: at least the asked-for colour, alpha, depth and stencil bits, a
// double buffer when asked for, the smallest surplus; 0 when none fits.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
  DeviceContext* context = WindowDc(dc);
  if (context == nullptr || descriptor == nullptr) return 0;
  ReadConfigs();
  VisualID wanted = XVisualIDFromVisual(context->Native->TargetVisual);
  const bool wantDouble = (descriptor->dwFlags & PFD_DOUBLEBUFFER) != 0;
  int best = 0;
  long bestSurplus = std::numeric_limits<long>::max();
  for (int i = 0; i < g_Gl.ConfigCount; ++i) {
    GLXFBConfig config = g_Gl.Configs[i];
    if (static_cast<VisualID>(ConfigValue(config, GLX_VISUAL_ID)) != wanted) continue;
    if (descriptor->iPixelType == PFD_TYPE_RGBA && !(ConfigValue(config, GLX_RENDER_TYPE) & GLX_RGBA_BIT)) continue;
    if ((descriptor->dwFlags & PFD_DRAW_TO_WINDOW) && !(ConfigValue(config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT))
      continue;
    const bool isDouble = ConfigValue(config, GLX_DOUBLEBUFFER) != 0;
    if (wantDouble && !isDouble) continue;
    int colour =
        ConfigValue(config, GLX_RED_SIZE) + ConfigValue(config, GLX_GREEN_SIZE) + ConfigValue(config, GLX_BLUE_SIZE);
    int alpha = ConfigValue(config, GLX_ALPHA_SIZE);
    int depth = ConfigValue(config, GLX_DEPTH_SIZE);
    int stencil = ConfigValue(config, GLX_STENCIL_SIZE);
    if (colour < descriptor->cColorBits || alpha < descriptor->cAlphaBits || depth < descriptor->cDepthBits ||
        stencil < descriptor->cStencilBits) {
      continue;
    }
    long surplus = (colour - descriptor->cColorBits) + (alpha - descriptor->cAlphaBits) +
                   (depth - descriptor->cDepthBits) + (stencil - descriptor->cStencilBits);
    surplus += ConfigValue(config, GLX_ACCUM_RED_SIZE) + ConfigValue(config, GLX_AUX_BUFFERS);
    if (isDouble != wantDouble) surplus += 64;
    if (ConfigValue(config, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG) surplus += 1024;
    if (surplus < bestSurplus) {
      bestSurplus = surplus;
      best = i + 1;
    }
  }
  return best;
}

// Applies a pixel format to a window once; FALSE when it does not fit the
// window's visual or another format is set already.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
  DeviceContext* context = WindowDc(dc);
  ReadConfigs();
  if (context == nullptr || format < 1 || format > g_Gl.ConfigCount) return FALSE;
  if (context->PixelFormat != 0) return context->PixelFormat == format ? TRUE : FALSE;
  VisualID wanted = XVisualIDFromVisual(context->Native->TargetVisual);
  if (static_cast<VisualID>(ConfigValue(g_Gl.Configs[format - 1], GLX_VISUAL_ID)) != wanted) return FALSE;
  context->PixelFormat = format;
  return TRUE;
}

// A GLX context for the window's pixel format, direct where possible.
HGLRC wglCreateContext(HDC dc) {
  DeviceContext* context = WindowDc(dc);
  if (context == nullptr || context->PixelFormat == 0 || g_Gl.FailContexts) return nullptr;
  Display* display = X11Display();
  GLXFBConfig config = g_Gl.Configs[context->PixelFormat - 1];
  X11TrapErrors();
  GLXContext created = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
  if (created == nullptr) created = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, False);
  if (X11ReleaseErrors() != Success && created != nullptr) {
    glXDestroyContext(display, created);
    created = nullptr;
  }
  if (created == nullptr) return nullptr;
  g_Gl.Contexts.push_back(std::make_unique<GlContextRecord>(GlContextRecord{created, context->PixelFormat, false}));
  return reinterpret_cast<HGLRC>(g_Gl.Contexts.back().get());
}

// Makes the context current on the window (null context: none current).
BOOL wglMakeCurrent(HDC dc, HGLRC context) {
  Display* display = X11Display();
  if (display == nullptr) return FALSE;
  if (context == nullptr) {
    glXMakeCurrent(display, None, nullptr);
    g_Gl.CurrentDc = nullptr;
    return TRUE;
  }
  DeviceContext* target = WindowDc(dc);
  GlContextRecord* record = FindContext(context);
  if (target == nullptr || record == nullptr || target->PixelFormat != record->PixelFormat) return FALSE;
  X11TrapErrors();
  Bool made = glXMakeCurrent(display, target->Native->Target, record->Context);
  if (X11ReleaseErrors() != Success || !made) return FALSE;
  g_Gl.CurrentDc = target;
  if (target->Frames.Pacing.PeriodNs == 0) {
    target->Frames.Pacing.PeriodNs = RefreshPeriodNsOfWindow(target->Native->Target);
    WatchDisplayChanges();
  }
  if (!record->SwapIntervalSet) {
    record->SwapIntervalSet = true;
    SetSwapIntervalOne(target->Native->Target);
  }
  return TRUE;
}

// The device context the current rendering context draws on.
HDC wglGetCurrentDC() { return reinterpret_cast<HDC>(g_Gl.CurrentDc); }

// The refresh periods of the windows that draw with GL, read again after
// the server's monitors or modes changed.
void RereadSwapPeriods() {
  for (auto& record : WindowRecords()) {
    SwapPacing& pacing = record->Dc.Frames.Pacing;
    if (pacing.PeriodNs != 0) pacing.PeriodNs = RefreshPeriodNsOfWindow(record->Dc.Native->Target);
  }
}

// Shows the back buffer of a window; the core then paces the window's
// frames.
BOOL SwapBuffers(HDC dc) {
  DeviceContext* context = WindowDc(dc);
  if (context == nullptr || context->PixelFormat == 0) return FALSE;
  // A frame abandoned for a close is not shown, nor waited for.
  if (!WaitForDrawingUnlessAbandoned()) return FALSE;
  glXSwapBuffers(X11Display(), context->Native->Target);
  FramePresented(context->Window, context->Frames, MonotonicNanoseconds());
  return TRUE;
}

void TestHookFailGlContext(bool fail) { g_Gl.FailContexts = fail; }
