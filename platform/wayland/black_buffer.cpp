#include "platform/wayland/black_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

wl_buffer* MakeBlackBuffer(wl_shm* shm, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  const int stride = width * 4;
  const off_t size = static_cast<off_t>(stride) * height;
  // A new memory file reads as zeros: black in XRGB8888, so nothing is
  // written to it.
  const int fd = memfd_create("zorvane-black", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, size) != 0) {
    close(fd);
    return nullptr;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}
