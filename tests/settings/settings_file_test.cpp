// The settings record through the real settings file, on the platform's
// profile functions: the keys a first store writes, what a load makes of
// every kind of value text, and what a store writes back. (Our own profile
// functions' bytes, one file replacement per store and the user's locale:
// settings_file_posix_test.)
#include "settings/settings_file.h"
#include "platform/win32/win32.h"
#include "scene/frame_composition.h"
#include "scene/helix_types.h"
#include "scene/saver_settings.h"
#include "scene/scene_buffers.h"
#include "tests/settings/config_directory.h"
#include "tests/settings/settings_file_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using SettingsFileTest = ConfigDirectoryTest;

TEST_F(SettingsFileTest, FirstRunLoadsTheDefaultsAndStoresTheTwentyKeysInOrder) {
  ClearRecord();
  LoadSettingsFromFile();
  EXPECT_EQ(SaverSettings.Rotation, 0.0f);
  EXPECT_TRUE(SaverSettings.AnimateRotation);
  EXPECT_EQ(SaverSettings.RotationAnimationSpeed, 1);
  EXPECT_EQ(SaverSettings.DeltaAngle, 0.0f);
  EXPECT_FALSE(SaverSettings.AnimateDeltaAngle);
  EXPECT_EQ(SaverSettings.DeltaAngleAnimationSpeed, 1);
  EXPECT_TRUE(SaverSettings.AnimateColor);
  EXPECT_TRUE(SaverSettings.UseLighting);
  EXPECT_EQ(SaverSettings.ColorAnimationSpeed, 1);
  EXPECT_TRUE(SaverSettings.AnimateParticle);
  EXPECT_EQ(SaverSettings.ParticleAnimationSpeed, 1);
  EXPECT_EQ(SaverSettings.NumParticles, 1000);
  EXPECT_EQ(SaverSettings.MinParticleSize, 0.2f);
  EXPECT_EQ(SaverSettings.MaxParticleSize, 0.7f);
  EXPECT_TRUE(SaverSettings.ChromaDepthMode);
  EXPECT_EQ(SaverSettings.CameraAngle, 0.0f);
  EXPECT_TRUE(SaverSettings.AnimateCameraAngle);
  EXPECT_EQ(SaverSettings.CameraAngleAnimationSpeed, 1);
  EXPECT_STREQ(SaverSettings.TextureFileName, "default.bmp");
  EXPECT_STREQ(SaverSettings.AlphaTextureFileName, "defaulta.bmp");
  EXPECT_EQ(ReadWholeFile(m_IniPath), "<missing>") << "a load creates no file";

  StoreSettingsToFile();
  EXPECT_EQ(ReadWholeFile(m_IniPath), DefaultsText());
  // Storing again changes nothing, and loading the stored file gives the same record.
  std::string record = DescribeRecord();
  StoreSettingsToFile();
  EXPECT_EQ(ReadWholeFile(m_IniPath), DefaultsText());
  ClearRecord();
  LoadSettingsFromFile();
  EXPECT_EQ(DescribeRecord(), record);
}

struct RoundTripCase {
  const char* Key;
  std::string FileText;  // the value text in the file before the load
  std::string Stored;    // what a store writes after the load
};

const std::string LongPath = std::string(300, 'q');

const RoundTripCase RoundTripCases[] = {
    // DeltaAngle is degrees in the file and radians in memory; the two
    // factors are not exact inverses.
    {"DeltaAngle", "90", "89.999998"},
    {"CameraAngle", "90", "90.000000"},
    {"Rotation", "90", "90.000000"},
    // Flags: any nonzero integer is on; the scan stops at the point.
    {"AnimateRotation", "5", "1"},
    {"AnimateRotation", "0.9", "0"},
    {"AnimateRotation", "-1", "1"},
    {"AnimateRotation", " 0", "0"},
    // Integers stop at the first character that is not a digit.
    {"NumParticles", "12.9", "12"},
    {"NumParticles", "-3", "-3"},
    {"NumParticles", "1e3", "1"},
    {"NumParticles", "+42", "42"},
    {"NumParticles", "\t 7 particles", "7"},
    {"NumParticles", "99999999999", "2147483647"},
    {"NumParticles", "-99999999999", "-2147483648"},
    // Floats: sign, digits, point, exponent; the rest of the text is ignored.
    {"Rotation", "-12.5e1xyz", "-125.000000"},
    {"Rotation", "1e", "1.000000"},
    {"Rotation", "1e+", "1.000000"},
    {"Rotation", ".5", "0.500000"},
    {"Rotation", "5.", "5.000000"},
    {"Rotation", "0x10", "0.000000"},
    {"Rotation", "0.1234567", "0.123457"},
    {"Rotation", "123456789", "123456792.000000"},
    {"Rotation", "1e50", "340282346638528859811704183484516925440.000000"},
    {"Rotation", "-1e50", "-340282346638528859811704183484516925440.000000"},
    {"Rotation", "1e-50", "0.000000"},
    {"MinParticleSize", "0.2", "0.200000"},
    // Paths are copied as read, cut at 259 characters.
    {"TextureFileName", LongPath, LongPath.substr(0, 259)},
    {"TextureFileName", "  /home/u/my particle.bmp  ", "/home/u/my particle.bmp"},
    {"AlphaTextureFileName", "", ""},
    // A text that does not begin with a number leaves the field as it was:
    // in a new process, zero (a flag: off).
    {"Rotation", "abc", "0.000000"},
    {"Rotation", "inf", "0.000000"},
    {"Rotation", "nan", "0.000000"},
    {"Rotation", "-", "0.000000"},
    {"Rotation", ".", "0.000000"},
    {"Rotation", "e5", "0.000000"},
    {"Rotation", "", "0.000000"},
    {"DeltaAngle", "x", "0.000000"},
    {"NumParticles", "many", "0"},
    {"NumParticles", "", "0"},
    {"AnimateColor", "on", "0"},
    {"AnimateColor", "", "0"},
};

TEST_F(SettingsFileTest, EveryValueTextLoadsAndStoresBackAsFormattedInput) {
  for (const RoundTripCase& c : RoundTripCases) {
    std::remove(m_IniPath.c_str());
    WriteWholeFile(m_IniPath, "[ZorvaneSaver]\n" + std::string(c.Key) + "=" + c.FileText + "\n");
    ClearRecord();
    LoadSettingsFromFile();
    StoreSettingsToFile();
    EXPECT_EQ(StoredValue(c.Key), c.Stored) << c.Key << "=" << c.FileText;
  }
}

// A value text handed over on its own (the words after a preview's id)
// reads as the same text in the file does.
TEST_F(SettingsFileTest, AValueTextAppliedOnItsOwnReadsAsInTheFile) {
  for (const RoundTripCase& c : RoundTripCases) {
    std::remove(m_IniPath.c_str());
    ClearRecord();
    EXPECT_TRUE(ApplySettingText(c.Key, c.FileText.c_str())) << c.Key;
    StoreSettingsToFile();
    EXPECT_EQ(StoredValue(c.Key), c.Stored) << c.Key << "=" << c.FileText;
  }
  ClearRecord();
  const std::string before = DescribeRecord();
  EXPECT_FALSE(ApplySettingText("NumberOfParticles", "5"));
  EXPECT_FALSE(ApplySettingText("", "5"));
  EXPECT_EQ(DescribeRecord(), before) << "an unknown key changes nothing";
  // Keys match without regard to case, as the file's do.
  EXPECT_TRUE(ApplySettingText("numparticles", "5"));
  EXPECT_EQ(SaverSettings.NumParticles, 5);
}

TEST_F(SettingsFileTest, DeltaAngleIsConvertedInSinglePrecisionAndTheRecordKeepsIt) {
  WriteWholeFile(m_IniPath, "[ZorvaneSaver]\nDeltaAngle=90\nCameraAngle=90\nAnimateRotation=5\n");
  ClearRecord();
  LoadSettingsFromFile();
  EXPECT_EQ(SaverSettings.DeltaAngle, 90.0f * DegreesToRadians);
  EXPECT_EQ(SaverSettings.CameraAngle, 90.0f);
  // A flag holds exactly 1, never the 5 of the file.
  unsigned char flagByte;
  std::memcpy(&flagByte, &SaverSettings.AnimateRotation, 1);
  EXPECT_EQ(flagByte, 1);

  std::string before = DescribeRecord();
  StoreSettingsToFile();
  EXPECT_EQ(DescribeRecord(), before) << "a store must leave the record (radians) as it was";
  EXPECT_EQ(StoredValue("DeltaAngle"), "89.999998");
}

TEST_F(SettingsFileTest, TextThatDoesNotScanKeepsEveryNumberAndFlagAsItWas) {
  std::string file = "[ZorvaneSaver]\n";
  for (const SettingsKey& key : SettingsKeys) file += std::string(key.Name) + "=not a number\n";
  WriteWholeFile(m_IniPath, file);
  ClearRecord();
  LoadSettingsFromFile();
  // Values that no default has, flags both ways, a DeltaAngle in radians.
  SaverSettings.Rotation = 33.25f;
  SaverSettings.DeltaAngle = 0.5f;
  SaverSettings.CameraAngle = -1.0f;
  SaverSettings.MinParticleSize = 0.125f;
  SaverSettings.MaxParticleSize = 3.0f;
  SaverSettings.AnimateRotation = true;
  SaverSettings.AnimateDeltaAngle = true;
  SaverSettings.AnimateColor = false;
  SaverSettings.UseLighting = false;
  SaverSettings.NumParticles = 77;
  SaverSettings.RotationAnimationSpeed = 55;
  std::string before = DescribeRecord();
  LoadSettingsFromFile();
  EXPECT_EQ(DescribeRecord(), before) << "no number may change, and DeltaAngle is not converted again";
  EXPECT_STREQ(SaverSettings.TextureFileName, "not a number") << "paths are copied as read";
}

TEST_F(SettingsFileTest, AnglesHeldByASpeedOfZeroAreStoredAsTheRunFoundThem) {
  WriteWholeFile(m_IniPath,
                 "[ZorvaneSaver]\nRotationAnimationSpeed=0\nAnimateDeltaAngle=1\nDeltaAngleAnimationSpeed=0\n"
                 "NumParticles=10\n");
  ClearRecord();
  LoadSettingsFromFile();
  HelixAnimationState = HelixAnimationRecord{};
  ASSERT_TRUE(AllocateSceneBuffers(SaverSettings.NumParticles));
  for (int frame = 0; frame < 500; ++frame) BuildHelixFrame();
  FreeSceneBuffers();
  StoreSettingsToFile();
  EXPECT_EQ(StoredValue("Rotation"), "0.000000");
  EXPECT_EQ(StoredValue("DeltaAngle"), "0.000000");
}

}  // namespace
