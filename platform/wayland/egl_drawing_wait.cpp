#include "platform/wayland/egl_drawing_wait.h"

#include "platform/win32/long_frame_close.h"

#include <EGL/eglext.h>

#include <cstring>

namespace {

// How long each wait lasts before the mark is looked at again; a fence that
// signals ends the wait at once.
constexpr EGLTimeKHR WaitSliceNs = 10'000'000;

// EGL_KHR_fence_sync's entries, looked up once for the one display.
struct EglFences {
  bool Looked = false;
  PFNEGLCREATESYNCKHRPROC CreateSync = nullptr;
  PFNEGLCLIENTWAITSYNCKHRPROC ClientWaitSync = nullptr;
  PFNEGLDESTROYSYNCKHRPROC DestroySync = nullptr;
};

EglFences g_EglFences;

bool HaveFences(EGLDisplay display) {
  EglFences& fences = g_EglFences;
  if (!fences.Looked) {
    fences.Looked = true;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (extensions != nullptr && std::strstr(extensions, "EGL_KHR_fence_sync") != nullptr) {
      fences.CreateSync = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
      fences.ClientWaitSync = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
      fences.DestroySync = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
    }
  }
  return fences.CreateSync != nullptr && fences.ClientWaitSync != nullptr && fences.DestroySync != nullptr;
}

}  // namespace

bool WaitForEglDrawingUnlessAbandoned(EGLDisplay display) {
  if (!HaveFences(display)) return true;
  EglFences& fences = g_EglFences;
  EGLSyncKHR fence = fences.CreateSync(display, EGL_SYNC_FENCE_KHR, nullptr);
  if (fence == EGL_NO_SYNC_KHR) return true;
  EGLint flags = EGL_SYNC_FLUSH_COMMANDS_BIT_KHR;
  bool drawn = true;
  for (;;) {
    const EGLint state = fences.ClientWaitSync(display, fence, flags, WaitSliceNs);
    if (state != EGL_TIMEOUT_EXPIRED_KHR) break;  // signalled, or the wait failed: the swap waits then
    flags = 0;
    if (FrameAbandoned()) {
      drawn = false;
      break;
    }
  }
  fences.DestroySync(display, fence);
  return drawn;
}
