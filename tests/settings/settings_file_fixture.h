// What the settings file's tests share: the file a first store writes, the
// record described field by field, and a stored value read back.
#pragma once

#include "platform/win32/win32.h"
#include "scene/saver_settings.h"
#include "tests/settings/config_directory.h"

#include <cstdio>
#include <cstring>
#include <string>

// The file that a store of the defaults writes where there was none, in the
// line ends of the platform's profile functions.
inline std::string DefaultsText() {
  const char* const lines[] = {
      "[ZorvaneSaver]",
      "Rotation=0.000000",
      "AnimateRotation=1",
      "RotationAnimationSpeed=1",
      "DeltaAngle=0.000000",
      "AnimateDeltaAngle=0",
      "DeltaAngleAnimationSpeed=1",
      "AnimateColor=1",
      "UseLighting=1",
      "ColorAnimationSpeed=1",
      "AnimateParticle=1",
      "ParticleAnimationSpeed=1",
      "NumParticles=1000",
      "MinParticleSize=0.200000",
      "MaxParticleSize=0.700000",
      "ChromaDepthMode=1",
      "CameraAngle=0.000000",
      "AnimateCameraAngle=1",
      "CameraAngleAnimationSpeed=1",
      "TextureFileName=default.bmp",
      "AlphaTextureFileName=defaulta.bmp",
  };
  std::string text;
  for (const char* line : lines) text += std::string(line) + ProfileLineEnd;
  return text;
}

// Every field of the record, exactly (floats in hexadecimal), for comparing
// two states of it.
inline std::string DescribeRecord() {
  std::string text;
  char value[300];
  for (const SettingsKey& key : SettingsKeys) {
    switch (key.Kind) {
      case SettingKind::Float:
        std::snprintf(value, sizeof value, "%a", *static_cast<float*>(key.Field));
        break;
      case SettingKind::Int:
        std::snprintf(value, sizeof value, "%d", *static_cast<int*>(key.Field));
        break;
      case SettingKind::Flag:
        std::snprintf(value, sizeof value, "%d", *static_cast<bool*>(key.Field));
        break;
      case SettingKind::Path:
        std::snprintf(value, sizeof value, "'%s'", static_cast<char*>(key.Field));
        break;
    }
    text += std::string(key.Name) + "=" + value + "\n";
  }
  return text;
}

// The record as a new process has it before its first load.
inline void ClearRecord() { std::memset(&SaverSettings, 0, sizeof SaverSettings); }

// The stored value of one key of the settings file.
inline std::string StoredValue(const char* key) {
  char buffer[4096];
  GetPrivateProfileStringA("ZorvaneSaver", key, "<missing>", buffer, sizeof buffer, "zorvane.ini");
  return buffer;
}
