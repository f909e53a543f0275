// Watches the program's heap through replaced global operators new and
// delete, so a test can see what a call allocated and released.
#pragma once

#include <cstddef>

struct AllocationLog {
  long Allocations = 0;              // successful allocations since Start
  long Releases = 0;                 // releases of non-null pointers since Start
  std::size_t LargestRequest = 0;    // biggest single request since Start, granted or not
  long AllocationsWhileWatched = 0;  // allocations made while the watched block was still live
  bool WatchedReleased = false;
};

// Starts a fresh log; `watched`, when not null, is a block whose release is noted.
void StartAllocationLog(const void* watched = nullptr);

// Stops logging and returns what was seen since the start.
AllocationLog StopAllocationLog();
