// Waiting for the next message: X events, watched descriptors or a deadline.
#pragma once

#include <cstdint>

// Reads every X event that has arrived and turns it into messages or state.
void PumpXEvents();

// Runs the callbacks of the watched descriptors that are readable now,
// without waiting.
void RunReadyWatches();

// Flushes the X output and blocks until the X connection or a watched
// descriptor is readable, or the monotonic deadline (INT64_MAX: none) passes.
void WaitForEventsUntil(std::int64_t deadlineNs);
