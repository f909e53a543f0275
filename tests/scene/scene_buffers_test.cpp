#include "scene/scene_buffers.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

class SceneBuffers : public ::testing::Test {
 protected:
  void TearDown() override { FreeSceneBuffers(); }
};

void ExpectNoBuffers() {
  EXPECT_FALSE(ParticleBufferExists());
  EXPECT_EQ(SceneBufferCount(), -1);
  EXPECT_EQ(DepthBucketBuffer(), nullptr);
  EXPECT_EQ(ParticleBuffer(), nullptr);
  EXPECT_EQ(HelixPointBuffer(), nullptr);
}

// Writes every element of the buffers, so that a short buffer shows up under
// AddressSanitizer.
void TouchAll(int heads, int particles, int points) {
  for (int i = 0; i < heads; ++i) DepthBucketBuffer()[i] = nullptr;
  for (int i = 0; i < particles; ++i) ParticleBuffer()[i] = Particle{};
  for (int i = 0; i < points; ++i) HelixPointBuffer()[i] = HelixPoint{1.0f, 2.0f};
}

TEST_F(SceneBuffers, NoneBeforeAllocationAndAfterFree) {
  ExpectNoBuffers();
  ASSERT_TRUE(AllocateSceneBuffers(4));
  FreeSceneBuffers();
  ExpectNoBuffers();
  FreeSceneBuffers();  // a second free finds nothing to release
  ExpectNoBuffers();
}

TEST_F(SceneBuffers, SizedFromTheCount) {
  struct Case {
    int Requested;
    int Count;  // what the buffers were sized for
  } cases[] = {{1, 1}, {2, 2}, {1000, 1000}, {0, 0}, {-1, 0}, {-1000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Requested);
    ASSERT_TRUE(AllocateSceneBuffers(c.Requested));
    EXPECT_TRUE(ParticleBufferExists());
    EXPECT_EQ(SceneBufferCount(), c.Count);
    ASSERT_NE(HelixPointBuffer(), nullptr);
    ASSERT_NE(ParticleBuffer(), nullptr);  // exists even when empty
    ASSERT_NE(DepthBucketBuffer(), nullptr);
    TouchAll(2 * c.Count, c.Count, c.Count + 1);
    FreeSceneBuffers();
  }
}

TEST_F(SceneBuffers, ReallocationReleasesTheOldBuffers) {
  // Leaks would be reported by the sanitizer build's leak checker.
  for (int n : {10, 3, 500, 0}) {
    ASSERT_TRUE(AllocateSceneBuffers(n));
    TouchAll(2 * n, n, n + 1);
  }
  EXPECT_EQ(SceneBufferCount(), 0);
}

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
  constexpr int n = 4 << 20;  // heads 64 MiB, particles 160 MiB, points 32 MiB
  static_assert(sizeof(Particle) == 40 && sizeof(DepthBucket) == 8 && sizeof(HelixPoint) == 8);
  // The heads fit, the particles do not.
  EXPECT_EXIT(FailAllocationInChild(100L << 20, n), ::testing::ExitedWithCode(0), "");
  // Heads and particles fit, the points do not.
  EXPECT_EXIT(FailAllocationInChild(240L << 20, n), ::testing::ExitedWithCode(0), "");
  // Nothing fits.
  EXPECT_EXIT(FailAllocationInChild(40L << 20, n), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
