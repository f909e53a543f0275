// The settings record through the real settings file: the text a store
// writes, what a load makes of every kind of value text, and that nothing
// else of the file is lost.
#include "platform/win32/test_hooks.h"
#include "platform/win32/win32.h"
#include "scene/frame_composition.h"
#include "scene/helix_types.h"
#include "scene/saver_settings.h"
#include "scene/scene_buffers.h"
#include "settings/settings_file.h"
#include "tests/settings/config_directory.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const std::string DefaultsText =
    "[ZorvaneSaver]\n"
    "Rotation=0.000000\n"
    "AnimateRotation=1\n"
    "RotationAnimationSpeed=1\n"
    "DeltaAngle=0.000000\n"
    "AnimateDeltaAngle=0\n"
    "DeltaAngleAnimationSpeed=1\n"
    "AnimateColor=1\n"
    "UseLighting=1\n"
    "ColorAnimationSpeed=1\n"
    "AnimateParticle=1\n"
    "ParticleAnimationSpeed=1\n"
    "NumParticles=1000\n"
    "MinParticleSize=0.200000\n"
    "MaxParticleSize=0.700000\n"
    "ChromaDepthMode=1\n"
    "CameraAngle=0.000000\n"
    "AnimateCameraAngle=1\n"
    "CameraAngleAnimationSpeed=1\n"
    "TextureFileName=default.bmp\n"
    "AlphaTextureFileName=defaulta.bmp\n";

// Every field of the record, exactly (floats in hexadecimal), for comparing
// two states of it.
std::string DescribeRecord() {
  std::string text;
  char value[300];
  for (const SettingsKey& key : SettingsKeys) {
    switch (key.Kind) {
      case SettingKind::Float: std::snprintf(value, sizeof value, "%a", *static_cast<float*>(key.Field)); break;
      case SettingKind::Int: std::snprintf(value, sizeof value, "%d", *static_cast<int*>(key.Field)); break;
      case SettingKind::Flag: std::snprintf(value, sizeof value, "%d", *static_cast<bool*>(key.Field)); break;
      case SettingKind::Path: std::snprintf(value, sizeof value, "'%s'", static_cast<char*>(key.Field)); break;
    }
    text += std::string(key.Name) + "=" + value + "\n";
  }
  return text;
}

// The record as a new process has it before its first load.
void ClearRecord() { std::memset(&SaverSettings, 0, sizeof SaverSettings); }

// The stored value of one key of the settings file.
std::string StoredValue(const char* key) {
  char buffer[4096];
  GetPrivateProfileStringA("ZorvaneSaver", key, "<missing>", buffer, sizeof buffer, "zorvane.ini");
  return buffer;
}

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
  EXPECT_EQ(ReadWholeFile(IniPath), "<missing>") << "a load creates no file";

  StoreSettingsToFile();
  EXPECT_EQ(ReadWholeFile(IniPath), DefaultsText);
  // Storing again changes nothing, and loading the stored file gives the same record.
  std::string record = DescribeRecord();
  StoreSettingsToFile();
  EXPECT_EQ(ReadWholeFile(IniPath), DefaultsText);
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
    std::remove(IniPath.c_str());
    WriteWholeFile(IniPath, "[ZorvaneSaver]\n" + std::string(c.Key) + "=" + c.FileText + "\n");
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
    std::remove(IniPath.c_str());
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
  WriteWholeFile(IniPath, "[ZorvaneSaver]\nDeltaAngle=90\nCameraAngle=90\nAnimateRotation=5\n");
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
  WriteWholeFile(IniPath, file);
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

TEST_F(SettingsFileTest, StoreKeepsOtherSectionsUnknownKeysCommentsAndLineEndings) {
  // The stored keys that the file lacks go between these two parts.
  const std::string head =
      "; the user's notes\r\n"
      "[Other]\r\n"
      "Rotation = not ours\r\n"
      "\r\n"
      "[ZorvaneSaver]\r\n"
      "NumParticles = 50\r\n"
      "MyOwnKey=yes\r\n";
  const std::string tail =
      "\r\n"
      "[Last]\r\n"
      "x=1";
  WriteWholeFile(IniPath, head + tail);
  ClearRecord();
  LoadSettingsFromFile();
  EXPECT_EQ(SaverSettings.NumParticles, 50);
  StoreSettingsToFile();
  // The defaults' lines but the header and NumParticles, in CRLF.
  std::string ours;
  std::size_t at = DefaultsText.find('\n') + 1;
  for (std::size_t end; (end = DefaultsText.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = DefaultsText.substr(at, end - at);
    if (line.rfind("NumParticles=", 0) != 0) ours += line + "\r\n";
  }
  const std::string expected = head + ours + tail;
  EXPECT_EQ(ReadWholeFile(IniPath), expected);
  EXPECT_EQ(StoredValue("Rotation"), "0.000000");
  EXPECT_EQ(StoredValue("TextureFileName"), "default.bmp");
}

// A float as a store writes it.
std::string FormatFloatForTest(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

int g_TemporariesMade = 0;
void CountTemporary(const char*) { ++g_TemporariesMade; }

// A store writes the file once, however many of its keys change (a saver run
// changes three; a first run adds twenty), and not at all when none does.
TEST_F(SettingsFileTest, AStoreReplacesTheFileOnceOrNotAtAll) {
  struct StoreCase {
    const char* Behaviour;
    void (*Change)();
    int Temporaries;
  };
  const StoreCase cases[] = {
      {"no file yet: twenty keys added", [] {}, 1},
      {"nothing changed", [] {}, 0},
      {"a saver run moved the three angles",
       [] {
         SaverSettings.Rotation += 1.0f;
         SaverSettings.DeltaAngle += 0.25f;
         SaverSettings.CameraAngle += 0.5f;
       },
       1},
      {"every value changed",
       [] {
         for (const SettingsKey& key : SettingsKeys) {
           if (key.Kind == SettingKind::Int) *static_cast<int*>(key.Field) += 1;
           if (key.Kind == SettingKind::Flag) *static_cast<bool*>(key.Field) = !*static_cast<bool*>(key.Field);
         }
       },
       1},
  };
  ClearRecord();
  LoadSettingsFromFile();
  for (const StoreCase& c : cases) {
    c.Change();
    const std::string before = ReadWholeFile(IniPath);
    g_TemporariesMade = 0;
    TestHookProfileTemporaryCreated(CountTemporary);
    StoreSettingsToFile();
    TestHookProfileTemporaryCreated(nullptr);
    EXPECT_EQ(g_TemporariesMade, c.Temporaries) << c.Behaviour;
    EXPECT_EQ(ReadWholeFile(IniPath) != before, c.Temporaries == 1) << c.Behaviour;
    EXPECT_EQ(StoredValue("Rotation"), FormatFloatForTest(SaverSettings.Rotation)) << c.Behaviour;
  }
}

TEST_F(SettingsFileTest, AnglesHeldByASpeedOfZeroAreStoredAsTheRunFoundThem) {
  WriteWholeFile(IniPath,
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

// Makes a German locale (comma as decimal separator) in the scratch space, as
// the user's environment might have it.
bool MakeCommaLocale(const std::string& directory) {
  std::string command = "localedef -i de_DE -f UTF-8 '" + directory + "/de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  setenv("LOCPATH", directory.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST_F(SettingsFileTest, UsersCommaLocaleChangesNeitherWhatIsWrittenNorWhatIsRead) {
  if (!MakeCommaLocale(ScratchDir)) GTEST_SKIP() << "no German locale can be made here (localedef, locales)";
  char probe[32];
  std::snprintf(probe, sizeof probe, "%f", 0.5);
  bool commaLocale = std::string(probe) == "0,500000";
  WriteWholeFile(IniPath, "[ZorvaneSaver]\nRotation=12.75\nMinParticleSize=0.5\nDeltaAngle=90\n");
  ClearRecord();
  LoadSettingsFromFile();
  float rotation = SaverSettings.Rotation;
  float size = SaverSettings.MinParticleSize;
  StoreSettingsToFile();
  std::string written = ReadWholeFile(IniPath);
  std::setlocale(LC_ALL, "C");
  ASSERT_TRUE(commaLocale) << "the locale made must write a comma: " << probe;
  EXPECT_EQ(rotation, 12.75f);
  EXPECT_EQ(size, 0.5f);
  EXPECT_NE(written.find("\nRotation=12.750000\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\nMinParticleSize=0.500000\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\nDeltaAngle=89.999998\n"), std::string::npos) << written;
  EXPECT_EQ(written.find(','), std::string::npos) << written;
}

}  // namespace
