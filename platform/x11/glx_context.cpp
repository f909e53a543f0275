// GL on GLX: pixel formats are the screen's GLX configurations (numbered
// from 1 in the server's order), a rendering context is a GLX context, the
// buffer swap is glXSwapBuffers. Where the driver offers swap control the
// interval is 1, so a real display draws at its refresh rate; where the swap
// does not wait (Xvfb, the dummy driver), the core paces it to the refresh
// once the frame is presented (window_system/frame_presentation).
#include "platform/x11/glx_context.h"
#include "platform/x11/x11_back_end.h"

#include "platform/window_system/gl_contexts.h"
#include "platform/x11/drawing_wait.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"

#include <GL/glx.h>

#include <cstring>
#include <limits>

// Made by CreateGlContext only when GLX gave a context, so Context is not null in a record.
struct NativeGlContext {
  GLXContext Context;
};

// A context is never destroyed while the program runs; only its record
// goes at exit.
void FreeX11GlContext(NativeGlContext* native) { delete native; }

namespace {

// Two separate caches: the full configuration list, whose order gives the pixel formats their
// numbers, and the visual chosen for windows. The list is kept once read, because format numbers
// index into it later.
struct GlState {
  bool ConfigsRead = false;
  GLXFBConfig* Configs = nullptr;
  int ConfigCount = 0;
  bool VisualChosen = false;
  GlWindowVisual Chosen{nullptr, 0};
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
  // Set before the work, so a display without GLX is asked once and then keeps a count of 0.
  g_Gl.ConfigsRead = true;
  Display* display = X11Display();
  if (!HasGlx(display)) return;
  g_Gl.Configs = glXGetFBConfigs(display, X11Screen(), &g_Gl.ConfigCount);
  // Keeps the count in step with the list, so that ChooseGlConfig's loop never indexes a null
  // array.
  if (g_Gl.Configs == nullptr) g_Gl.ConfigCount = 0;
}

// GLX's status is not checked; an attribute it does not write reads as 0.
int ConfigValue(GLXFBConfig config, int attribute) {
  int value = 0;
  glXGetFBConfigAttrib(X11Display(), config, attribute, &value);
  return value;
}

// True when the space-separated extension list names the extension.
bool HasExtension(const char* list, const char* name) {
  // A plain substring search is not enough: GLX_EXT_swap_control is also the start of
  // GLX_EXT_swap_control_tear. A match counts only between spaces or the ends of the list;
  // otherwise the search goes on past it. A null list gives false.
  size_t length = std::strlen(name);
  for (const char* p = list; p != nullptr && (p = std::strstr(p, name)) != nullptr; p += length) {
    bool starts = p == list || p[-1] == ' ';
    bool ends = p[length] == ' ' || p[length] == 0;
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

// A window's visual is fixed when it is created, and ChooseGlConfig accepts only configurations of
// that visual, so a visual fit for GL has to be picked beforehand. The answer is kept, so each
// call gives the same one.
GlWindowVisual ChooseGlWindowVisual() {
  if (g_Gl.VisualChosen) return g_Gl.Chosen;
  g_Gl.VisualChosen = true;
  Display* display = X11Display();
  // The screen's default visual stands as the answer if GLX is absent or no configuration matches.
  g_Gl.Chosen = GlWindowVisual{DefaultVisual(display, X11Screen()), DefaultDepth(display, X11Screen())};
  if (!HasGlx(display)) return g_Gl.Chosen;
  // The colour and depth sizes are minimums, and None ends the list.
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
      // The first pass takes only depth 24; the second takes the first configuration that has a
      // visual at all.
      bool take = pass == 1 || info->depth == 24;
      // The Visual belongs to the display, not to info, so it outlives the XFree below.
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

int GlConfigCount() {
  ReadConfigs();
  return g_Gl.ConfigCount;
}

// Gives the number of the configuration that meets the request with the least to spare, or 0 when
// none does. Formats count from 1, which leaves 0 free for that.
int ChooseGlConfig(const NativeSurface& surface, const PIXELFORMATDESCRIPTOR& descriptor) {
  ReadConfigs();
  VisualID wanted = XVisualIDFromVisual(surface.TargetVisual);
  const bool wantDouble = (descriptor.dwFlags & PFD_DOUBLEBUFFER) != 0;
  int best = 0;
  long bestSurplus = std::numeric_limits<long>::max();
  for (int i = 0; i < g_Gl.ConfigCount; ++i) {
    GLXFBConfig config = g_Gl.Configs[i];
    // GLX refuses to make a context current on a window whose visual does not match its
    // configuration.
    if (static_cast<VisualID>(ConfigValue(config, GLX_VISUAL_ID)) != wanted) continue;
    if (descriptor.iPixelType == PFD_TYPE_RGBA && !(ConfigValue(config, GLX_RENDER_TYPE) & GLX_RGBA_BIT)) continue;
    if ((descriptor.dwFlags & PFD_DRAW_TO_WINDOW) && !(ConfigValue(config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT))
      continue;
    const bool isDouble = ConfigValue(config, GLX_DOUBLEBUFFER) != 0;
    if (wantDouble && !isDouble) continue;
    int colour =
        ConfigValue(config, GLX_RED_SIZE) + ConfigValue(config, GLX_GREEN_SIZE) + ConfigValue(config, GLX_BLUE_SIZE);
    int alpha = ConfigValue(config, GLX_ALPHA_SIZE);
    int depth = ConfigValue(config, GLX_DEPTH_SIZE);
    int stencil = ConfigValue(config, GLX_STENCIL_SIZE);
    // The requested sizes are lower limits; a configuration short in any one of them is dropped.
    if (colour < descriptor.cColorBits || alpha < descriptor.cAlphaBits || depth < descriptor.cDepthBits ||
        stencil < descriptor.cStencilBits) {
      continue;
    }
    // Asked for 24 colour, 16 depth and no alpha or stencil bits, a configuration with 24 depth
    // and 8 stencil scores 8 + 8 = 16, while an exact one scores 0 and wins.
    long surplus = (colour - descriptor.cColorBits) + (alpha - descriptor.cAlphaBits) +
                   (depth - descriptor.cDepthBits) + (stencil - descriptor.cStencilBits);
    surplus += ConfigValue(config, GLX_ACCUM_RED_SIZE) + ConfigValue(config, GLX_AUX_BUFFERS);
    // Reached only when a single buffer was asked for: a double-buffered configuration is still
    // allowed, but costs as much as 64 spare bits.
    if (isDouble != wantDouble) surplus += 64;
    // A large penalty rather than a refusal, so a slow configuration is still taken when nothing
    // else fits.
    if (ConfigValue(config, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG) surplus += 1024;
    // On equal scores the earlier configuration stays, so the choice follows the server's order.
    if (surplus < bestSurplus) {
      bestSurplus = surplus;
      best = i + 1;
    }
  }
  return best;
}

// The list must have been read already, through GlConfigCount or ChooseGlConfig, and format must
// lie between 1 and the count; neither is checked here. The same holds for CreateGlContext.
bool GlConfigFits(const NativeSurface& surface, int format) {
  VisualID wanted = XVisualIDFromVisual(surface.TargetVisual);
  return static_cast<VisualID>(ConfigValue(g_Gl.Configs[format - 1], GLX_VISUAL_ID)) == wanted;
}

// Direct where possible.
NativeGlContext* CreateGlContext(int format) {
  Display* display = X11Display();
  GLXFBConfig config = g_Gl.Configs[format - 1];
  X11TrapErrors();
  GLXContext created = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
  if (created == nullptr) created = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, False);
  // An X error can come with a context that is not null; such a context is destroyed and null is
  // returned.
  if (X11ReleaseErrors() != Success && created != nullptr) {
    glXDestroyContext(display, created);
    created = nullptr;
  }
  return created == nullptr ? nullptr : new NativeGlContext{created};
}

bool MakeGlCurrent(const NativeSurface* surface, NativeGlContext* context) {
  Display* display = X11Display();
  if (display == nullptr) return false;
  // With no context the current one is let go, and surface is not touched, so it may be null then.
  // With a context, surface must not be null.
  if (context == nullptr) {
    glXMakeCurrent(display, None, nullptr);
    return true;
  }
  X11TrapErrors();
  Bool made = glXMakeCurrent(display, surface->Target, context->Context);
  return X11ReleaseErrors() == Success && made;
}

void SwapEachRefresh(const NativeSurface& surface) {
  const Drawable drawable = surface.Target;
  Display* display = X11Display();
  const char* extensions = glXQueryExtensionsString(display, X11Screen());
  X11TrapErrors();
  // The extension is looked for by name first, because glXGetProcAddressARB may return a pointer
  // even for a function the driver does not support.
  if (HasExtension(extensions, "GLX_EXT_swap_control")) {
    using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
    auto setInterval =
        reinterpret_cast<SwapIntervalExt>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
    if (setInterval != nullptr) setInterval(display, drawable, 1);
  } else if (HasExtension(extensions, "GLX_MESA_swap_control")) {
    using SwapIntervalMesa = int (*)(unsigned);
    auto setInterval = reinterpret_cast<SwapIntervalMesa>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
    // This variant takes no drawable: it acts on the current context, so one must be current
    // before the call.
    if (setInterval != nullptr) setInterval(1);
  }
  // The result is dropped: when the interval cannot be set, swaps simply keep the driver's own.
  X11ReleaseErrors();
}

// False tells the caller that the frame was not shown; true says that the swap was issued, not
// that it has reached the screen.
bool SwapGlBuffers(const NativeSurface& surface) {
  // A frame abandoned for a close is not shown, nor waited for.
  if (!WaitForDrawingUnlessAbandoned()) return false;
  glXSwapBuffers(X11Display(), surface.Target);
  return true;
}
