#include "platform/x11/drawing_wait.h"

#include "platform/win32/long_frame_close.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <cstdint>
#include <cstring>

namespace {

// How long each wait lasts before the mark is looked at again; a fence that
// signals ends the wait at once.
constexpr GLuint64 WaitSliceNs = 10'000'000;

// The fences of ARB_sync (GL 3.2), looked up once: the program's GL is 1.1,
// and a driver need not offer them.
struct FenceFunctions {
  bool Looked = false;
  PFNGLFENCESYNCPROC FenceSync = nullptr;
  PFNGLCLIENTWAITSYNCPROC ClientWaitSync = nullptr;
  PFNGLDELETESYNCPROC DeleteSync = nullptr;
};

FenceFunctions g_Fences;

template <typename Function>
Function LookUp(const char* name) {
  return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

bool HaveFences() {
  if (!g_Fences.Looked) {
    // Asked again at the next swap when no context is current yet.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions == nullptr) return false;
    g_Fences.Looked = true;
    if (std::strstr(extensions, "GL_ARB_sync") != nullptr) {
      g_Fences.FenceSync = LookUp<PFNGLFENCESYNCPROC>("glFenceSync");
      g_Fences.ClientWaitSync = LookUp<PFNGLCLIENTWAITSYNCPROC>("glClientWaitSync");
      g_Fences.DeleteSync = LookUp<PFNGLDELETESYNCPROC>("glDeleteSync");
    }
  }
  return g_Fences.FenceSync != nullptr && g_Fences.ClientWaitSync != nullptr && g_Fences.DeleteSync != nullptr;
}

}  // namespace

bool WaitForDrawingUnlessAbandoned() {
  if (!HaveFences()) return true;
  GLsync fence = g_Fences.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (fence == nullptr) return true;
  GLbitfield flags = GL_SYNC_FLUSH_COMMANDS_BIT;
  bool drawn = true;
  for (;;) {
    const GLenum state = g_Fences.ClientWaitSync(fence, flags, WaitSliceNs);
    if (state != GL_TIMEOUT_EXPIRED) break;  // signalled, or the wait failed: the swap waits then
    flags = 0;
    if (FrameAbandoned()) {
      drawn = false;
      break;
    }
  }
  g_Fences.DeleteSync(fence);
  return drawn;
}
