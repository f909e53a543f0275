// The fences are GL 3.2's (ARB_sync), which Mesa offers in every context; the
// library exports them, so they are called by name.
#define GL_GLEXT_PROTOTYPES 1
#include "scene/frame_completion.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

#include "platform/win32/long_frame_close.h"

namespace {

// How long each wait lasts before the abandon is looked at again; a fence
// that signals ends it at once.
constexpr std::uint64_t WaitSliceNs = 10'000'000;

}  // namespace

bool AwaitFrameDrawn() {
  GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (fence == nullptr) return true;
  GLbitfield flags = GL_SYNC_FLUSH_COMMANDS_BIT;
  bool drawn = true;
  for (;;) {
    const GLenum state = glClientWaitSync(fence, flags, WaitSliceNs);
    if (state != GL_TIMEOUT_EXPIRED) break;  // signalled, or the wait failed: the swap waits then
    flags = 0;
    if (FrameAbandoned()) {
      drawn = false;
      break;
    }
  }
  glDeleteSync(fence);
  return drawn;
}
