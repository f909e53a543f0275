#include "scene_fixture.h"

#include <cstdlib>
#include <cstring>

void ApplyDefaultSettings() {
  for (const SettingsKey& key : SettingsKeys) {
    switch (key.Kind) {
      case SettingKind::Float:
        *static_cast<float*>(key.Field) = std::strtof(key.DefaultText, nullptr);
        break;
      case SettingKind::Flag:
        *static_cast<bool*>(key.Field) = std::atoi(key.DefaultText) != 0;
        break;
      case SettingKind::Int:
        *static_cast<int*>(key.Field) = std::atoi(key.DefaultText);
        break;
      case SettingKind::Path:
        std::strncpy(static_cast<char*>(key.Field), key.DefaultText, SettingsPathSize - 1);
        break;
    }
  }
}

void ResetHelixAnimation() { HelixAnimationState = HelixAnimationRecord{}; }

void SceneTest::SetUp() {
  ApplyDefaultSettings();
  ResetHelixAnimation();
}

void SceneTest::TearDown() { FreeSceneBuffers(); }

void SceneTest::UseParticles(int n) {
  SaverSettings.NumParticles = n;
  ASSERT_TRUE(AllocateSceneBuffers(n));
}
