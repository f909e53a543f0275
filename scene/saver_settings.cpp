// SaverSettings and the table of the settings' keys with their default texts
// (saver_settings.h).
#include "scene/saver_settings.h"

// Holds the live settings and ties each file key to the field that stores it. A table row pairs a
// key with an untyped field address, a kind that tells which type lies there, and a default
// written as text. Code that walks the table can thus read or write a field without naming it,
// choosing the conversion by kind.
SaverSettingsRecord SaverSettings;

// The kind must match the field's real type, since the void pointer no longer carries it. A
// missing row would still compile and leave a null name at the end.
const SettingsKey SettingsKeys[SettingsKeyCount] = {
    {"Rotation", SettingKind::Float, &SaverSettings.Rotation, "0.0"},
    {"AnimateRotation", SettingKind::Flag, &SaverSettings.AnimateRotation, "1"},
    {"RotationAnimationSpeed", SettingKind::Int, &SaverSettings.RotationAnimationSpeed, "1"},
    {"DeltaAngle", SettingKind::Float, &SaverSettings.DeltaAngle, "0.0"},
    {"AnimateDeltaAngle", SettingKind::Flag, &SaverSettings.AnimateDeltaAngle, "0"},
    {"DeltaAngleAnimationSpeed", SettingKind::Int, &SaverSettings.DeltaAngleAnimationSpeed, "1"},
    {"AnimateColor", SettingKind::Flag, &SaverSettings.AnimateColor, "1"},
    {"UseLighting", SettingKind::Flag, &SaverSettings.UseLighting, "1"},
    {"ColorAnimationSpeed", SettingKind::Int, &SaverSettings.ColorAnimationSpeed, "1"},
    {"AnimateParticle", SettingKind::Flag, &SaverSettings.AnimateParticle, "1"},
    {"ParticleAnimationSpeed", SettingKind::Int, &SaverSettings.ParticleAnimationSpeed, "1"},
    {"NumParticles", SettingKind::Int, &SaverSettings.NumParticles, "1000"},
    {"MinParticleSize", SettingKind::Float, &SaverSettings.MinParticleSize, "0.2"},
    {"MaxParticleSize", SettingKind::Float, &SaverSettings.MaxParticleSize, "0.7"},
    {"ChromaDepthMode", SettingKind::Flag, &SaverSettings.ChromaDepthMode, "1"},
    {"CameraAngle", SettingKind::Float, &SaverSettings.CameraAngle, "0.0"},
    {"AnimateCameraAngle", SettingKind::Flag, &SaverSettings.AnimateCameraAngle, "1"},
    {"CameraAngleAnimationSpeed", SettingKind::Int, &SaverSettings.CameraAngleAnimationSpeed, "1"},
    {"TextureFileName", SettingKind::Path, SaverSettings.TextureFileName, "default.bmp"},
    {"AlphaTextureFileName", SettingKind::Path, SaverSettings.AlphaTextureFileName, "defaulta.bmp"},
};

// Compares field addresses, not key names, so the matching speed and on/off keys give false.
bool IsAnimatedAngle(const SettingsKey& key) {
  return key.Field == &SaverSettings.Rotation || key.Field == &SaverSettings.DeltaAngle ||
         key.Field == &SaverSettings.CameraAngle;
}
