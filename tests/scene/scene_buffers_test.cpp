// The scene buffers: none before allocation or after the free, sized from
// the count, and released when allocated again.
#include "scene/scene_buffers.h"

#include <gtest/gtest.h>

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

}  // namespace
