// The replaced operators new and delete and the log they keep
// (allocation_log.h).
#include "tests/texture/allocation_log.h"

#include <cstdlib>
#include <new>

namespace {

// constinit: operator new runs before any dynamic initialisation.
struct LogState {
  bool Logging = false;
  const void* Watched = nullptr;
  AllocationLog Current;
};
constinit LogState g_Log;

// Allocates with malloc and notes the request while logging.
void* Allocate(std::size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (g_Log.Logging) {
    if (size > g_Log.Current.LargestRequest) g_Log.Current.LargestRequest = size;
    if (block) {
      ++g_Log.Current.Allocations;
      if (g_Log.Watched && !g_Log.Current.WatchedReleased) ++g_Log.Current.AllocationsWhileWatched;
    }
  }
  return block;
}

// Releases with free and notes the release while logging.
void Release(void* block) {
  if (!block) return;
  if (g_Log.Logging) {
    ++g_Log.Current.Releases;
    if (block == g_Log.Watched) g_Log.Current.WatchedReleased = true;
  }
  std::free(block);
}

}  // namespace

void StartAllocationLog(const void* watched) {
  g_Log.Current = AllocationLog{};
  g_Log.Watched = watched;
  g_Log.Logging = true;
}

AllocationLog StopAllocationLog() {
  g_Log.Logging = false;
  g_Log.Watched = nullptr;
  return g_Log.Current;
}

void* operator new(std::size_t size) {
  if (void* block = Allocate(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* block = Allocate(size)) return block;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
