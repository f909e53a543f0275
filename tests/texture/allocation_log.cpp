#include "tests/texture/allocation_log.h"

#include <cstdlib>
#include <new>

namespace {

bool logging = false;
const void* watchedBlock = nullptr;
AllocationLog current;

// Allocates with malloc and notes the request while logging.
void* Allocate(std::size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (logging) {
    if (size > current.LargestRequest) current.LargestRequest = size;
    if (block) {
      ++current.Allocations;
      if (watchedBlock && !current.WatchedReleased) ++current.AllocationsWhileWatched;
    }
  }
  return block;
}

// Releases with free and notes the release while logging.
void Release(void* block) {
  if (!block) return;
  if (logging) {
    ++current.Releases;
    if (block == watchedBlock) current.WatchedReleased = true;
  }
  std::free(block);
}

}  // namespace

void StartAllocationLog(const void* watched) {
  current = AllocationLog{};
  watchedBlock = watched;
  logging = true;
}

AllocationLog StopAllocationLog() {
  logging = false;
  watchedBlock = nullptr;
  return current;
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
