// The scene tests' shared set-up (scene_fixture.h).
#include "scene_fixture.h"

void ResetHelixAnimation() { HelixAnimationState = HelixAnimationRecord{}; }

void SceneTest::SetUp() {
  ApplyDefaultSettings();
  ResetHelixAnimation();
}

void SceneTest::TearDown() { FreeSceneBuffers(); }

void SceneTest::UseParticles(int n) {
  SaverSettings.NumParticles = n;
  // A failed ASSERT_TRUE returns from this helper only; the calling test runs on unless it checks
  // for failure.
  ASSERT_TRUE(AllocateSceneBuffers(n));
}
