// Shared set-up of the scene tests: the settings at their defaults, the
// animation state as at process start, and scene buffers for a count.
#pragma once

#include <gtest/gtest.h>

#include "scene/frame_composition.h"
#include "scene/helix_types.h"
#include "scene/saver_settings.h"
#include "scene/scene_buffers.h"
#include "tests/support/default_settings.h"

// Brings HelixAnimationState back to its start values (every field zero).
void ResetHelixAnimation();

// Defaults, fresh animation state, buffers freed after each test.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets NumParticles and allocates the buffers for it.
  void UseParticles(int n);
};
