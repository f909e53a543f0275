// The monotonic clock in nanoseconds (monotonic_clock.h; the layer's notes: platform/README.md).
#include "platform/win32/monotonic_clock.h"

#include <ctime>

std::int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
