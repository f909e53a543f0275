// The words after a preview's window id, as zorvane-hack hands them over:
// settings in the settings file's own text go into the record and the file
// before the window is made, the file keeping every other byte; --fps and
// --delay N are taken; anything else is ignored. And the hack's own words
// for its options arrive as the dialog would have set them.
#include "host/preview_words.h"
#include "platform/xscreensaver/hack_arguments.h"
#include "scene/frame_rate_overlay.h"
#include "scene/saver_settings.h"
#include "settings/settings_file.h"
#include "tests/settings/config_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PreviewWords : public ConfigDirectoryTest {
 protected:
  void SetUp() override {
    ConfigDirectoryTest::SetUp();
    LoadSettingsFromFile();  // the defaults: the directory is empty
    FrameRateOverlayShown = false;
  }
};

TEST_F(PreviewWords, TakeEachSettingInTheSettingsFileText) {
  TakeWordsAfterPreviewId(
      "4194305 NumParticles=2000 ChromaDepthMode=0 DeltaAngle=45 CameraAngle=1.5 MaxParticleSize=1.25 "
      "TextureFileName=/home/u/My%20Pictures/50%25%09spot.bmp AlphaTextureFileName=a%zz%4");
  EXPECT_EQ(SaverSettings.NumParticles, 2000);
  EXPECT_FALSE(SaverSettings.ChromaDepthMode);
  EXPECT_EQ(SaverSettings.DeltaAngle, 45.0f * DegreesToRadians) << "degrees in the file, radians in the record";
  EXPECT_EQ(SaverSettings.CameraAngle, 1.5f);
  EXPECT_EQ(SaverSettings.MaxParticleSize, 1.25f);
  EXPECT_STREQ(SaverSettings.TextureFileName, "/home/u/My Pictures/50%\tspot.bmp");
  EXPECT_STREQ(SaverSettings.AlphaTextureFileName, "a%zz%4") << "a per cent sign without two hex digits stays";
  const std::string file = ReadWholeFile(IniPath);
  for (const char* line : {"NumParticles=2000\n", "ChromaDepthMode=0\n", "CameraAngle=1.500000\n",
                           "MaxParticleSize=1.250000\n", "TextureFileName=/home/u/My Pictures/50%\tspot.bmp\n",
                           "AnimateRotation=1\n", "MinParticleSize=0.200000\n"}) {
    EXPECT_NE(file.find(line), std::string::npos) << "the file has " << line << "in\n" << file;
  }
}

TEST_F(PreviewWords, IgnoreWhatTheyDoNotKnow) {
  TakeWordsAfterPreviewId("12 Bogus=1 --bogus NumParticles 5 =7 numparticles=77 /s NumParticles");
  EXPECT_EQ(SaverSettings.NumParticles, 77) << "keys match without regard to case, as in the file";
  EXPECT_EQ(ReadWholeFile(IniPath).find("Bogus"), std::string::npos);
}

TEST_F(PreviewWords, WriteNothingWithoutASetting) {
  for (const char* words : {"12", "12 ", "12 Bogus=1 --fps", "12abc"}) {
    TakeWordsAfterPreviewId(words);
    EXPECT_EQ(ReadWholeFile(IniPath), "<missing>") << words;
  }
}

TEST_F(PreviewWords, KeepEveryOtherByteOfTheFile) {
  const std::string before =
      "; my own notes\r\n[Other]\r\nNumParticles=5\r\n\r\n[ZorvaneSaver]\r\nRotation=0.000000\r\n"
      "AnimateRotation=1\r\nRotationAnimationSpeed=1\r\nDeltaAngle=0.000000\r\nAnimateDeltaAngle=0\r\n"
      "DeltaAngleAnimationSpeed=1\r\nAnimateColor=1\r\nUseLighting=1\r\nColorAnimationSpeed=1\r\n"
      "AnimateParticle=1\r\nParticleAnimationSpeed=1\r\nNumParticles=1000\r\nMinParticleSize=0.200000\r\n"
      "MaxParticleSize=0.700000\r\nChromaDepthMode=1\r\nCameraAngle=0.000000\r\nAnimateCameraAngle=1\r\n"
      "CameraAngleAnimationSpeed=1\r\nTextureFileName=default.bmp\r\nAlphaTextureFileName=defaulta.bmp\r\n"
      "Extra=kept\r\n";
  WriteWholeFile(IniPath, before);
  LoadSettingsFromFile();
  TakeWordsAfterPreviewId("12 NumParticles=1500 UseLighting=0");
  std::string expected = before;
  expected.replace(expected.find("NumParticles=1000"), 17, "NumParticles=1500");
  expected.replace(expected.find("UseLighting=1"), 13, "UseLighting=0");
  EXPECT_EQ(ReadWholeFile(IniPath), expected);
}

TEST_F(PreviewWords, TakeTheFrameRateOverlayAndTheLeastFrameInterval) {
  TakeWordsAfterPreviewId("12 --delay");
  EXPECT_EQ(PreviewFrameInterval(), 0u) << "a --delay without a number";
  TakeWordsAfterPreviewId("12 --delay -5 --delay x");
  EXPECT_EQ(PreviewFrameInterval(), 0u) << "a --delay of no use";
  EXPECT_FALSE(FrameRateOverlayShown);
  TakeWordsAfterPreviewId("12 NumParticles=3 --fps --delay 20000");
  EXPECT_TRUE(FrameRateOverlayShown);
  EXPECT_EQ(PreviewFrameInterval(), 20000u);
  EXPECT_EQ(SaverSettings.NumParticles, 3);
}

// What zorvane-hack makes of its options reaches the record as the dialog
// sets it: the camera angle's degrees as the dialog turns them into radians.
TEST_F(PreviewWords, CarryTheHacksOptionsIntoTheRecord) {
  std::vector<const char*> argv = {"zorvane-hack", "--count", "1234", "--texture",
                                   "/tmp/My Pictures/50% spot.bmp", "--camera-angle", "90", "--no-lighting",
                                   "--helix-angle", "30", "--min-size", "0.35", "--animate-helix-angle",
                                   "--colour-speed", "42", "--root"};
  HackRequest request;
  std::string error;
  ASSERT_TRUE(ParseHackArguments(static_cast<int>(argv.size()), argv.data(), nullptr, &request, &error)) << error;
  // The saver's command line, joined with blanks as the platform joins it.
  std::string tail = "4194305";
  for (const std::string& word : request.SaverWords) tail += " " + word;
  TakeWordsAfterPreviewId(tail.c_str());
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
