// A black buffer from shared memory for an output that does not show the
// figure.
#pragma once

#include <wayland-client.h>

// A buffer of that size, all black and opaque; null when the memory cannot
// be had.
wl_buffer* MakeBlackBuffer(wl_shm* shm, int width, int height);
