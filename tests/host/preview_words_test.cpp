// The words after a preview's window id, as zorvane-hack hands them over:
// settings in the settings file's own text go into the record and the file
// before the window is made, the file keeping every other byte; --fps and
// --delay N are taken; anything else is ignored. Each value takes exactly
// what the hack takes for it: one outside its range, not a number of its
// kind, or a path the file would not keep as given refuses the words, and
// nothing of them is taken. And the hack's own words for its options arrive
// as the dialog would have set them.
#include "host/preview_words.h"
#include "hack/hack_arguments.h"
#include "scene/frame_rate_overlay.h"
#include "scene/saver_settings.h"
#include "settings/setting_values.h"
#include "settings/settings_file.h"
#include "tests/settings/config_directory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class PreviewWords : public ConfigDirectoryTest {
 protected:
  void SetUp() override {
    ConfigDirectoryTest::SetUp();
    LoadSettingsFromFile();  // the defaults: the directory is empty
    g_FrameRateOverlay.Shown = false;
  }

  // Takes the words; false with the reason in m_Refusal when they are refused.
  bool Take(const std::string& words) {
    m_Refusal.clear();
    return TakeWordsAfterPreviewId(words.c_str(), &m_Refusal);
  }

  std::string m_Refusal;
};

// Whether the record holds what `before` held, field by field through the
// key table (the record has padding, which a comparison of its bytes reads).
bool RecordIsAsBefore(const SaverSettingsRecord& before) {
  for (const SettingsKey& key : SettingsKeys) {
    const auto offset =
        static_cast<std::size_t>(static_cast<const char*>(key.Field) - reinterpret_cast<const char*>(&SaverSettings));
    const char* now = static_cast<const char*>(key.Field);
    const char* then = reinterpret_cast<const char*>(&before) + offset;
    switch (key.Kind) {
      case SettingKind::Float:
        if (*reinterpret_cast<const float*>(now) != *reinterpret_cast<const float*>(then)) return false;
        break;
      case SettingKind::Int:
        if (*reinterpret_cast<const int*>(now) != *reinterpret_cast<const int*>(then)) return false;
        break;
      case SettingKind::Flag:
        if (*reinterpret_cast<const bool*>(now) != *reinterpret_cast<const bool*>(then)) return false;
        break;
      case SettingKind::Path:
        if (std::strcmp(now, then) != 0) return false;
        break;
    }
  }
  return true;
}

// A whole settings file as the saver writes one, with CR LF endings and a
// section and key of someone else's.
const std::string StoredFile =
    "; my own notes\r\n[Other]\r\nNumParticles=5\r\n\r\n[ZorvaneSaver]\r\nRotation=0.000000\r\n"
    "AnimateRotation=1\r\nRotationAnimationSpeed=1\r\nDeltaAngle=0.000000\r\nAnimateDeltaAngle=0\r\n"
    "DeltaAngleAnimationSpeed=1\r\nAnimateColor=1\r\nUseLighting=1\r\nColorAnimationSpeed=1\r\n"
    "AnimateParticle=1\r\nParticleAnimationSpeed=1\r\nNumParticles=1000\r\nMinParticleSize=0.200000\r\n"
    "MaxParticleSize=0.700000\r\nChromaDepthMode=1\r\nCameraAngle=0.000000\r\nAnimateCameraAngle=1\r\n"
    "CameraAngleAnimationSpeed=1\r\nTextureFileName=default.bmp\r\nAlphaTextureFileName=defaulta.bmp\r\n"
    "Extra=kept\r\n";

TEST_F(PreviewWords, TakeEachSettingInTheSettingsFileText) {
  ASSERT_TRUE(
      Take("4194305 NumParticles=2000 ChromaDepthMode=0 DeltaAngle=45 CameraAngle=1.5 MaxParticleSize=1.25 "
           "TextureFileName=/home/u/My%20Pictures/50%25%09spot.bmp AlphaTextureFileName=a%zz%4"))
      << m_Refusal;
  EXPECT_EQ(SaverSettings.NumParticles, 2000);
  EXPECT_FALSE(SaverSettings.ChromaDepthMode);
  EXPECT_EQ(SaverSettings.DeltaAngle, 45.0f * DegreesToRadians) << "degrees in the file, radians in the record";
  EXPECT_EQ(SaverSettings.CameraAngle, 1.5f);
  EXPECT_EQ(SaverSettings.MaxParticleSize, 1.25f);
  EXPECT_STREQ(SaverSettings.TextureFileName, "/home/u/My Pictures/50%\tspot.bmp");
  EXPECT_STREQ(SaverSettings.AlphaTextureFileName, "a%zz%4") << "a per cent sign without two hex digits stays";
  const std::string file = ReadWholeFile(m_IniPath);
  for (const char* line :
       {"NumParticles=2000\n", "ChromaDepthMode=0\n", "CameraAngle=1.500000\n", "MaxParticleSize=1.250000\n",
        "TextureFileName=/home/u/My Pictures/50%\tspot.bmp\n", "AnimateRotation=1\n", "MinParticleSize=0.200000\n"}) {
    EXPECT_NE(file.find(line), std::string::npos) << "the file has " << line << "in\n" << file;
  }
}

TEST_F(PreviewWords, IgnoreWhatTheyDoNotKnow) {
  ASSERT_TRUE(Take("12 Bogus=1 Bogus=%0A --bogus NumParticles 5 =7 numparticles=77 /s NumParticles")) << m_Refusal;
  EXPECT_EQ(SaverSettings.NumParticles, 77) << "keys match without regard to case, as in the file";
  EXPECT_EQ(ReadWholeFile(m_IniPath).find("Bogus"), std::string::npos);
}

TEST_F(PreviewWords, WriteNothingWithoutASetting) {
  for (const char* words : {"12", "12 ", "12 Bogus=1 --fps", "12abc"}) {
    ASSERT_TRUE(Take(words)) << m_Refusal;
    EXPECT_EQ(ReadWholeFile(m_IniPath), "<missing>") << words;
  }
}

TEST_F(PreviewWords, KeepEveryOtherByteOfTheFile) {
  const std::string before = StoredFile;
  WriteWholeFile(m_IniPath, before);
  LoadSettingsFromFile();
  ASSERT_TRUE(Take("12 NumParticles=1500 UseLighting=0")) << m_Refusal;
  std::string expected = before;
  expected.replace(expected.find("NumParticles=1000"), 17, "NumParticles=1500");
  expected.replace(expected.find("UseLighting=1"), 13, "UseLighting=0");
  EXPECT_EQ(ReadWholeFile(m_IniPath), expected);
}

TEST_F(PreviewWords, TakeTheFrameRateOverlayAndTheLeastFrameInterval) {
  ASSERT_TRUE(Take("12 NumParticles=3 --fps --delay 20000")) << m_Refusal;
  EXPECT_TRUE(g_FrameRateOverlay.Shown);
  EXPECT_EQ(PreviewFrameInterval(), 20000u);
  EXPECT_EQ(SaverSettings.NumParticles, 3);
  ASSERT_TRUE(Take("12 --delay 0 --delay 100000")) << m_Refusal;
  EXPECT_EQ(PreviewFrameInterval(), 100000u) << "the later --delay wins; the slider's end is taken";
}

// Each value is checked against its setting's range in the file's own text
// before anything is taken: a word at either end is stored, one a step
// beyond, or not a number of its kind, refuses the words with a reason that
// names the key (or --delay) and the range, and the file stays byte for byte
// as it was.
TEST_F(PreviewWords, TakeEachValueOnlyWithinItsRange) {
  const std::string radiansOf360 = [] {
    char digits[32];
    const int length = std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(DegreesToFileRadians(360)));
    return std::string(digits, static_cast<std::size_t>(length));
  }();
  struct Case {
    std::string Words;
    const char* Stored;  // a line the file has afterwards; null when refused
    const char* Reason;  // what the refusal says
  } const cases[] = {
      {"NumParticles=1", "NumParticles=1\r\n", nullptr},
      {"NumParticles=1000000", "NumParticles=1000000\r\n", nullptr},
      {"NumParticles=+0042", "NumParticles=42\r\n", nullptr},
      {"NumParticles=0", nullptr, "NumParticles=0 is outside its range, 1 to 1000000"},
      {"NumParticles=1000001", nullptr, "NumParticles=1000001 is outside its range, 1 to 1000000"},
      {"NumParticles=100000000", nullptr, "outside its range, 1 to 1000000"},
      {"NumParticles=99999999999999999999999", nullptr, "outside its range, 1 to 1000000"},
      {"numparticles=-5", nullptr, "NumParticles=-5 is outside its range"},
      {"NumParticles=12.5", nullptr, "NumParticles takes a whole number from 1 to 1000000"},
      // The file reads "1e3" as 1: only digits are a whole number there.
      {"NumParticles=1e3", nullptr, "NumParticles takes a whole number from 1 to 1000000"},
      {"NumParticles=many", nullptr, "not \"many\""},
      {"NumParticles=", nullptr, "NumParticles takes a whole number"},
      {"NumParticles=%2012", nullptr, "NumParticles takes a whole number"},
      {"NumParticles=12%0A", nullptr, "not \"12%0A\""},
      {"NumParticles=0x10", nullptr, "NumParticles takes a whole number"},
      {"ColorAnimationSpeed=100", "ColorAnimationSpeed=100\r\n", nullptr},
      {"ColorAnimationSpeed=101", nullptr, "ColorAnimationSpeed=101 is outside its range, 1 to 100"},
      {"RotationAnimationSpeed=0", nullptr, "RotationAnimationSpeed=0 is outside its range, 1 to 100"},
      {"MinParticleSize=0", "MinParticleSize=0.000000\r\n", nullptr},
      {"MaxParticleSize=2.5", "MaxParticleSize=2.500000\r\n", nullptr},
      {"MaxParticleSize=25e-1", "MaxParticleSize=2.500000\r\n", nullptr},
      {"MaxParticleSize=2.501", nullptr, "MaxParticleSize=2.501 is outside its range, 0 to 2.5"},
      {"MinParticleSize=-0.001", nullptr, "MinParticleSize=-0.001 is outside its range, 0 to 2.5"},
      {"MinParticleSize=inf", nullptr, "MinParticleSize takes a number from 0 to 2.5"},
      {"MinParticleSize=nan", nullptr, "MinParticleSize takes a number from 0 to 2.5"},
      {"MinParticleSize=0,5", nullptr, "MinParticleSize takes a number from 0 to 2.5"},
      // The record holds the helix angle in single-precision radians.
      {"DeltaAngle=360", "DeltaAngle=359.999990\r\n", nullptr},
      {"DeltaAngle=360.5", nullptr, "DeltaAngle=360.5 is outside its range, 0 to 360"},
      {"Rotation=-1", nullptr, "Rotation=-1 is outside its range, 0 to 360"},
      {"CameraAngle=" + radiansOf360, "CameraAngle=6.283185\r\n", nullptr},
      {"CameraAngle=6.2832", nullptr, "CameraAngle=6.2832 is outside its range, 0 to 6.2831855 (radians)"},
      {"CameraAngle=-0.001", nullptr, "(radians)"},
      {"CameraAngle=1e300", nullptr, "CameraAngle=1e300 is outside its range"},
      {"UseLighting=0", "UseLighting=0\r\n", nullptr},
      {"AnimateDeltaAngle=1", "AnimateDeltaAngle=1\r\n", nullptr},
      {"UseLighting=2", nullptr, "UseLighting=2 is outside its range, 0 to 1"},
      {"ChromaDepthMode=yes", nullptr, "ChromaDepthMode takes a whole number from 0 to 1"},
      {"--delay 100001", nullptr, "--delay takes microseconds from 0 to 100000"},
      {"--delay 2147483647", nullptr, "--delay takes microseconds from 0 to 100000"},
      {"--delay -1", nullptr, "--delay takes microseconds from 0 to 100000"},
      {"--delay 1.5", nullptr, "--delay takes microseconds from 0 to 100000"},
      {"--delay", nullptr, "--delay takes microseconds from 0 to 100000"},
      // One refused word refuses them all, before or after the others.
      {"NumParticles=5 --fps --delay 9 UseLighting=0 CameraAngle=7", nullptr, "CameraAngle=7 is outside"},
      {"--delay 900000 NumParticles=5 --fps", nullptr, "--delay takes microseconds"},
  };
  for (const Case& c : cases) {
    WriteWholeFile(m_IniPath, StoredFile);
    LoadSettingsFromFile();
    g_FrameRateOverlay.Shown = false;
    const SaverSettingsRecord record = SaverSettings;
    const DWORD interval = PreviewFrameInterval();
    const bool taken = Take("4194305 " + c.Words);
    const std::string file = ReadWholeFile(m_IniPath);
    if (c.Reason == nullptr) {
      EXPECT_TRUE(taken) << c.Words << ": " << m_Refusal;
      EXPECT_NE(file.find(c.Stored), std::string::npos) << c.Words << " in\n" << file;
      continue;
    }
    EXPECT_FALSE(taken) << c.Words;
    EXPECT_NE(m_Refusal.find(c.Reason), std::string::npos) << c.Words << " says: " << m_Refusal;
    EXPECT_EQ(m_Refusal.find('\n'), std::string::npos) << c.Words << ": one line";
    EXPECT_EQ(file, StoredFile) << c.Words << ": nothing of the words is stored";
    EXPECT_TRUE(RecordIsAsBefore(record)) << c.Words << ": the record is as it was";
    EXPECT_FALSE(g_FrameRateOverlay.Shown) << c.Words;
    EXPECT_EQ(PreviewFrameInterval(), interval) << c.Words;
  }
}

// A path is taken exactly when the settings file keeps it as given, so that
// it reads back byte for byte: blanks and tabs at its ends, a line break or
// a NUL anywhere, or more than 259 bytes refuse the words; blanks and tabs
// inside, other control bytes, DEL and any UTF-8 are kept.
TEST_F(PreviewWords, TakeOnlyPathsTheFileKeepsAsGiven) {
  struct Case {
    std::string Words;
    std::string Path;  // what the path reads back as; empty when refused
    const char* Reason;
  } const cases[] = {
      {"TextureFileName=My%20Pictures/caf\xc3\xa9%20spot.bmp", "My Pictures/caf\xc3\xa9 spot.bmp", nullptr},
      {"TextureFileName=a%09b%01c%1Fd%7F%0Be%0C", "a\tb\001c\037d\177\013e\014", nullptr},
      {"TextureFileName=%3Bnot%20a%20comment=[x]", ";not a comment=[x]", nullptr},
      {"TextureFileName=" + std::string(259, 'a'), std::string(259, 'a'), nullptr},
      {"TextureFileName=" + std::string(260, 'a'), "", "this one is 260 bytes long"},
      {"TextureFileName=%20%20blanks.bmp%20%20", "", "begins or ends with a blank or a tab"},
      {"TextureFileName=blanks.bmp%20", "", "begins or ends with a blank or a tab"},
      {"TextureFileName=%09tab.bmp", "", "begins or ends with a blank or a tab"},
      {"TextureFileName=cut%0Ahere.bmp", "", "holds a line break (CR or LF)"},
      {"AlphaTextureFileName=%0Aalpha.bmp", "", "AlphaTextureFileName takes a path of 1 to 259 bytes"},
      {"TextureFileName=carriage%0D", "", "holds a line break (CR or LF)"},
      {"TextureFileName=nul%00.bmp", "", "holds a NUL byte"},
      {"TextureFileName=", "", "this one is empty"},
  };
  for (const Case& c : cases) {
    WriteWholeFile(m_IniPath, StoredFile);
    LoadSettingsFromFile();
    const bool taken = Take("4194305 " + c.Words);
    const char* field =
        c.Words.rfind("Alpha", 0) == 0 ? SaverSettings.AlphaTextureFileName : SaverSettings.TextureFileName;
    if (c.Reason == nullptr) {
      ASSERT_TRUE(taken) << c.Words << ": " << m_Refusal;
      EXPECT_EQ(std::string(field), c.Path) << c.Words;
      LoadSettingsFromFile();
      EXPECT_EQ(std::string(field), c.Path) << c.Words << ": read back from the file";
      continue;
    }
    EXPECT_FALSE(taken) << c.Words;
    EXPECT_NE(m_Refusal.find(c.Reason), std::string::npos) << c.Words << " says: " << m_Refusal;
    EXPECT_EQ(m_Refusal.find('\n'), std::string::npos) << c.Words << ": one line";
    EXPECT_EQ(ReadWholeFile(m_IniPath), StoredFile) << c.Words;
  }
}

// Where each setting comes from. In a run that XScreenSaver started
// (--pane-settings) a setting the words leave out takes its default, as the
// pane shows every control it leaves out, except the three animated angles,
// which go on from the file; in any other run (xsecurelock, the hack's own
// window) it keeps the file's value. A given word wins either way. The file
// afterwards holds what the run draws with.
TEST_F(PreviewWords, TakeTheUnsaidSettingsFromTheFileOrFromTheirDefaults) {
  // A file the dialog and earlier runs left, every value off its default (a
  // helix angle that the file's degrees give back exactly).
  const std::string changedFile =
      "[ZorvaneSaver]\r\nRotation=1.000000\r\nAnimateRotation=0\r\nRotationAnimationSpeed=9\r\n"
      "DeltaAngle=5.000000\r\nAnimateDeltaAngle=1\r\nDeltaAngleAnimationSpeed=51\r\nAnimateColor=0\r\n"
      "UseLighting=0\r\nColorAnimationSpeed=9\r\nAnimateParticle=0\r\nParticleAnimationSpeed=9\r\n"
      "NumParticles=2000\r\nMinParticleSize=0.300000\r\nMaxParticleSize=0.900000\r\nChromaDepthMode=0\r\n"
      "CameraAngle=0.500000\r\nAnimateCameraAngle=0\r\nCameraAngleAnimationSpeed=9\r\n"
      "TextureFileName=/home/u/spot.bmp\r\nAlphaTextureFileName=/home/u/alpha.bmp\r\n";
  struct Case {
    const char* Words;
    std::vector<const char*> Lines;  // lines of the file afterwards
  } const cases[] = {
      // Unticking the helix angle's Animate in the pane: its option goes.
      {"DeltaAngleAnimationSpeed=51 --pane-settings --end-by-signal",
       {"AnimateDeltaAngle=0", "DeltaAngleAnimationSpeed=51", "NumParticles=1000", "AnimateRotation=1",
        "RotationAnimationSpeed=1", "AnimateColor=1", "UseLighting=1", "AnimateParticle=1", "MinParticleSize=0.200000",
        "MaxParticleSize=0.700000", "ChromaDepthMode=1", "AnimateCameraAngle=1", "TextureFileName=default.bmp",
        "AlphaTextureFileName=defaulta.bmp", "Rotation=1.000000", "DeltaAngle=5.000000", "CameraAngle=0.500000"}},
      // Every control at its default: no option at all.
      {"--pane-settings",
       {"AnimateDeltaAngle=0", "DeltaAngleAnimationSpeed=1", "NumParticles=1000", "UseLighting=1",
        "TextureFileName=default.bmp", "Rotation=1.000000", "DeltaAngle=5.000000", "CameraAngle=0.500000"}},
      {"NumParticles=1500 DeltaAngle=2 AnimateDeltaAngle=1 TextureFileName=/tmp/a.bmp --pane-settings",
       {"NumParticles=1500", "DeltaAngle=2.000000", "AnimateDeltaAngle=1", "TextureFileName=/tmp/a.bmp",
        "UseLighting=1", "AlphaTextureFileName=defaulta.bmp", "Rotation=1.000000", "CameraAngle=0.500000"}},
      // xsecurelock and the hack's own window: the file's values stay.
      {"DeltaAngleAnimationSpeed=51 --end-by-signal",
       {"AnimateDeltaAngle=1", "DeltaAngleAnimationSpeed=51", "NumParticles=2000", "UseLighting=0",
        "TextureFileName=/home/u/spot.bmp", "DeltaAngle=5.000000"}},
      {"NumParticles=1500",
       {"NumParticles=1500", "AnimateDeltaAngle=1", "MinParticleSize=0.300000", "ChromaDepthMode=0"}},
  };
  for (const Case& c : cases) {
    WriteWholeFile(m_IniPath, changedFile);
    LoadSettingsFromFile();
    ASSERT_TRUE(Take(std::string("4194305 ") + c.Words)) << c.Words << ": " << m_Refusal;
    const std::string file = ReadWholeFile(m_IniPath);
    const SaverSettingsRecord taken = SaverSettings;
    for (const char* line : c.Lines) {
      EXPECT_NE(file.find(std::string(line) + "\r\n"), std::string::npos) << c.Words << ": " << line << " in\n" << file;
    }
    LoadSettingsFromFile();
    EXPECT_TRUE(RecordIsAsBefore(taken)) << c.Words << ": the file holds what the run draws with";
  }
  // A refused word refuses the pane's defaults too.
  WriteWholeFile(m_IniPath, changedFile);
  LoadSettingsFromFile();
  EXPECT_FALSE(Take("4194305 --pane-settings NumParticles=0"));
  EXPECT_EQ(ReadWholeFile(m_IniPath), changedFile);
  EXPECT_TRUE(SaverSettings.AnimateDeltaAngle);
}

// What zorvane-hack makes of its options reaches the record as the dialog
// sets it: the camera angle's degrees as the dialog turns them into radians.
TEST_F(PreviewWords, CarryTheHacksOptionsIntoTheRecord) {
  std::vector<const char*> argv = {"zorvane-hack",
                                   "--count",
                                   "1234",
                                   "--texture",
                                   "/tmp/My Pictures/50% spot.bmp",
                                   "--camera-angle",
                                   "90",
                                   "--no-lighting",
                                   "--helix-angle",
                                   "30",
                                   "--min-size",
                                   "0.35",
                                   "--animate-helix-angle",
                                   "--colour-speed",
                                   "42",
                                   "--root"};
  HackRequest request;
  std::string error;
  ASSERT_TRUE(ParseHackArguments(static_cast<int>(argv.size()), argv.data(), HackEnvironment{}, &request, &error))
      << error;
  // The saver's command line, joined with blanks as the platform joins it.
  std::string tail = "4194305";
  for (const std::string& word : request.SaverWords) tail += " " + word;
  ASSERT_TRUE(Take(tail)) << m_Refusal;
  EXPECT_EQ(SaverSettings.NumParticles, 1234);
  EXPECT_STREQ(SaverSettings.TextureFileName, "/tmp/My Pictures/50% spot.bmp");
  EXPECT_EQ(SaverSettings.CameraAngle, static_cast<float>(90.0 * static_cast<double>(DegreesToRadians)));
  EXPECT_FALSE(SaverSettings.UseLighting);
  EXPECT_EQ(SaverSettings.DeltaAngle, 30.0f * DegreesToRadians);
  EXPECT_EQ(SaverSettings.MinParticleSize, 0.35f);
  EXPECT_TRUE(SaverSettings.AnimateDeltaAngle);
  EXPECT_EQ(SaverSettings.ColorAnimationSpeed, 42);
}

}  // namespace
