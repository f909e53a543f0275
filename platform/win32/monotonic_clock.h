// The monotonic clock that the tick count, the timers and the message loop's
// waits are measured on.
#pragma once

#include <cstdint>

// Nanoseconds on the system's monotonic clock (unaffected by clock changes).
std::int64_t MonotonicNanoseconds();
