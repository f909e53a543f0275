// The one record of everything a user can tune, with fields named after the
// keys of the settings file, and the table of those keys with their default
// texts. The settings file walks the table; nothing else repeats a default.
#pragma once

#include "platform/win32/win32.h"
#include "scene/angle_units.h"

#include <cstddef>

// Longest path text the record holds, plus the terminating NUL: the settings
// file and the dialog edits both pass at most 259 characters.
constexpr std::size_t SettingsPathSize = MAX_PATH;

struct SaverSettingsRecord {
  float Rotation;  // degrees
  bool AnimateRotation;
  int RotationAnimationSpeed;
  float DeltaAngle;  // radians (degrees in the file)
  bool AnimateDeltaAngle;
  int DeltaAngleAnimationSpeed;
  bool AnimateColor;
  bool UseLighting;
  int ColorAnimationSpeed;
  bool AnimateParticle;
  int ParticleAnimationSpeed;
  int NumParticles;
  float MinParticleSize;
  float MaxParticleSize;
  bool ChromaDepthMode;
  float CameraAngle;  // radians
  bool AnimateCameraAngle;
  int CameraAngleAnimationSpeed;
  // The two paths are NUL-terminated text buffers owned by the record. Being
  // plain arrays they exist, empty, before any dynamic initialisation runs, so
  // the saver window object may load into them from its constructor.
  char TextureFileName[SettingsPathSize];
  char AlphaTextureFileName[SettingsPathSize];
};

// The process-wide instance. All zero until the first load.
extern SaverSettingsRecord SaverSettings;

enum class SettingKind { Float, Flag, Int, Path };

struct SettingsKey {
  const char* Name;  // key in the settings file, and the field's name
  SettingKind Kind;
  void* Field;              // float*, bool*, int* or char[SettingsPathSize]
  const char* DefaultText;  // what a missing key reads as
};

constexpr int SettingsKeyCount = 20;

// The twenty keys in the order the settings file lists them.
extern const SettingsKey SettingsKeys[SettingsKeyCount];

// True for the three angles the animation moves (Rotation, DeltaAngle,
// CameraAngle): each run stores where they got to and the next goes on from
// there, so they are state as much as settings.
bool IsAnimatedAngle(const SettingsKey& key);
