// A failed allocation of the scene's buffers leaves nothing allocated: the
// failure is made real with an address-space limit (setrlimit) in a child
// process.
#include "scene/scene_buffers.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define ZORVANE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVANE_UNDER_ASAN 1
#endif
#endif

// Allocation failure is made real with an address-space limit in a child
// process; the sanitizer's shadow memory cannot live under such a limit.
#ifndef ZORVANE_UNDER_ASAN
long AddressSpaceInUse() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  long pages = 0;
  if (f == nullptr || std::fscanf(f, "%ld", &pages) != 1) std::abort();
  std::fclose(f);
  return pages * 4096L;
}

// In the child: limit the address space to what is in use plus headroom, ask
// for buffers that cannot all fit, and exit 0 only when the failure left
// nothing allocated and the headroom is whole again.
[[noreturn]] void FailAllocationInChild(long headroom, int n) {
  const long limit = AddressSpaceInUse() + headroom;
  rlimit rl{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
  if (setrlimit(RLIMIT_AS, &rl) != 0) std::_Exit(10);
  if (AllocateSceneBuffers(n)) std::_Exit(11);
  if (ParticleBufferExists() || SceneBufferCount() != -1 || DepthBucketBuffer() != nullptr ||
      HelixPointBuffer() != nullptr) {
    std::_Exit(12);
  }
  // Had a buffer been kept, the headroom would no longer hold this block.
  void* block = std::malloc(static_cast<std::size_t>(headroom - (16L << 20)));
  if (block == nullptr) std::_Exit(13);
  std::free(block);
  std::_Exit(0);
}

TEST(SceneBuffersDeathTest, FailedAllocationLeavesNothingAllocated) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int ParticleCount = 4 << 20;  // heads 64 MiB, particles 160 MiB, points 32 MiB
  static_assert(sizeof(Particle) == 40 && sizeof(DepthBucket) == 8 && sizeof(HelixPoint) == 8);
  // The heads fit, the particles do not.
  EXPECT_EXIT(FailAllocationInChild(100L << 20, ParticleCount), ::testing::ExitedWithCode(0), "");
  // Heads and particles fit, the points do not.
  EXPECT_EXIT(FailAllocationInChild(240L << 20, ParticleCount), ::testing::ExitedWithCode(0), "");
  // Nothing fits.
  EXPECT_EXIT(FailAllocationInChild(40L << 20, ParticleCount), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
