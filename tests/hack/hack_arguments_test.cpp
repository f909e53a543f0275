// The words screen-saver managers and users start zorvane-hack with: the
// window it draws on, the standard hack options and the settings' options,
// each range and refusal, and the words it hands to the saver.
#include "hack/hack_arguments.h"
#include "hack/hack_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using WordList = std::vector<std::string>;

struct Outcome {
  bool Ok;
  HackRequest Request;
  std::string Error;
};

Outcome Parse(std::vector<const char*> words, const char* managerWindow = nullptr, bool insideLocker = false) {
  words.insert(words.begin(), "zorvane-hack");
  HackEnvironment environment;
  environment.ManagerWindow = managerWindow;
  environment.InsideXSecureLock = insideLocker;
  Outcome outcome{};
  outcome.Ok =
      ParseHackArguments(static_cast<int>(words.size()), words.data(), environment, &outcome.Request, &outcome.Error);
  return outcome;
}

std::string Describe(const std::vector<const char*>& words) {
  std::string text;
  for (const char* word : words) text += std::string(text.empty() ? "" : " ") + "'" + word + "'";
  return text.empty() ? "(no words)" : text;
}

TEST(HackArguments, FindsTheWindowToDrawOn) {
  struct ExpectedTarget {
    bool Root;
    bool Own;
    unsigned long Window;
  };
  struct Case {
    std::vector<const char*> Words;
    const char* ManagerWindow;
    ExpectedTarget Expected;
  } const cases[] = {
      {{"--root"}, nullptr, {true, false, 0}},
      {{"-root"}, "", {true, false, 0}},
      {{"--root"}, "0x600008", {false, false, 0x600008}},
      {{"--root"}, "6291464", {false, false, 6291464}},
      {{"--window-id", "0x400E22"}, nullptr, {false, false, 0x400E22}},
      {{"-window-id", "0x400e22"}, "0x600008", {false, false, 0x400E22}},
      {{"--window-id", "4197922"}, nullptr, {false, false, 4197922}},
      // The preview pane appends a window id to the hack's own command line.
      {{"--root", "--window-id", "0x400E22"}, "0x400E22", {false, false, 0x400E22}},
      {{"--window", "--window-id", "0x400E22"}, nullptr, {false, false, 0x400E22}},
      // The variable alone names the manager's window; without it a user
      // gets a window of the hack's own.
      {{}, "0x600008", {false, false, 0x600008}},
      {{}, nullptr, {false, true, 0}},
      {{}, "", {false, true, 0}},
      {{"--fps", "--count", "10"}, "0x600008", {false, false, 0x600008}},
      {{"--window"}, "0x600008", {false, true, 0}},
      {{"-window"}, nullptr, {false, true, 0}},
      {{"--root", "--window"}, nullptr, {false, true, 0}},
      {{"--window", "--root"}, "0x600008", {false, false, 0x600008}},
  };
  for (const Case& c : cases) {
    const Outcome got = Parse(c.Words, c.ManagerWindow);
    ASSERT_TRUE(got.Ok) << Describe(c.Words) << ": " << got.Error;
    EXPECT_EQ(got.Request.Target.UseRoot, c.Expected.Root) << Describe(c.Words);
    EXPECT_EQ(got.Request.Target.OwnWindow, c.Expected.Own) << Describe(c.Words);
    EXPECT_EQ(got.Request.Target.Window, c.Expected.Window) << Describe(c.Words);
  }
}

// The choice alone, from the window words as given and the environment:
// each place with and without an id, a manager's window readable, unreadable
// or unset, inside xsecurelock or not.
TEST(HackTarget, ChoosesFromTheWindowWordsAndTheEnvironment) {
  using P = HackPlace;
  struct Case {
    P Place;
    unsigned long Id;
    const char* ManagerWindow;
    bool InsideLocker;
    // What is chosen: root, own, window, by XScreenSaver; or refused.
    bool Root, Own;
    unsigned long Window;
    bool ByXScreenSaver, Refused;
  } const cases[] = {
      {P::Unsaid, 0, nullptr, false, false, true, 0, false, false},
      {P::Unsaid, 0, "", false, false, true, 0, false, false},
      {P::Unsaid, 0, "0x600008", false, false, false, 0x600008, false, false},
      {P::Unsaid, 0, "0x600008", true, false, false, 0x600008, false, false},
      {P::Unsaid, 0, "garbage", false, false, false, 0, false, true},
      {P::Unsaid, 0x400E22, nullptr, false, false, false, 0x400E22, true, false},
      {P::Unsaid, 0x400E22, "garbage", false, false, false, 0x400E22, true, false},
      {P::Root, 0, nullptr, false, true, false, 0, true, false},
      {P::Root, 0, "", true, true, false, 0, false, false},
      {P::Root, 0, "6291464", false, false, false, 6291464, true, false},
      {P::Root, 0, "4194305", true, false, false, 4194305, false, false},
      {P::Root, 0, "0", false, false, false, 0, false, true},
      {P::Root, 0x400E22, "0x600008", false, false, false, 0x400E22, true, false},
      {P::Root, 0x400E22, "0x600008", true, false, false, 0x400E22, true, false},
      {P::Own, 0, nullptr, false, false, true, 0, false, false},
      {P::Own, 0, "0x600008", false, false, true, 0, false, false},
      {P::Own, 0, "garbage", false, false, true, 0, false, false},
      {P::Own, 0x400E22, nullptr, false, false, false, 0x400E22, true, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    HackWindowWords words;
    words.Place = c.Place;
    words.Id = c.Id;
    HackEnvironment environment;
    environment.ManagerWindow = c.ManagerWindow;
    environment.InsideXSecureLock = c.InsideLocker;
    HackTarget target;
    std::string error;
    const bool chosen = ChooseHackTarget(words, environment, &target, &error);
    ASSERT_EQ(chosen, !c.Refused) << "case " << n << ": " << error;
    if (c.Refused) {
      EXPECT_EQ(error, std::string("XSCREENSAVER_WINDOW=") + c.ManagerWindow + " names no window") << "case " << n;
      continue;
    }
    EXPECT_EQ(target.UseRoot, c.Root) << "case " << n;
    EXPECT_EQ(target.OwnWindow, c.Own) << "case " << n;
    EXPECT_EQ(target.Window, c.Window) << "case " << n;
    EXPECT_EQ(target.ByXScreenSaver, c.ByXScreenSaver) << "case " << n;
  }
}

// Which runs the saver is told are XScreenSaver's (the settings the words
// leave out take their defaults, as its pane shows them) and which are in a
// manager's window (a termination signal ends the saver by that signal).
TEST(HackArguments, TellsTheSaverWhoStartedIt) {
  struct Case {
    const char* Who;
    std::vector<const char*> Words;
    const char* ManagerWindow;
    bool InsideLocker;
    bool PaneSettings;
    bool EndBySignal;
  } const cases[] = {
      {"XScreenSaver's daemon", {"--root", "--count", "5"}, "0x600008", false, true, true},
      {"the daemon, every control at its default", {"--root"}, "0x600008", false, true, true},
      {"a programs line written with one dash", {"-root"}, "0x600008", false, true, true},
      {"the settings program's preview pane", {"--root", "--window-id", "0x400E22"}, "0x400E22", false, true, true},
      {"a window id alone", {"--window-id", "4197922"}, nullptr, false, true, true},
      {"--root with no manager: the root window", {"--root"}, nullptr, false, true, true},
      {"xsecurelock's saver multiplexer", {"-root"}, "4194305", true, false, true},
      {"xsecurelock running a line of ~/.xscreensaver",
       {"--root", "--count", "5", "-root"},
       "4194305",
       true,
       false,
       true},
      {"the manager's window without a window word", {}, "0x600008", false, false, true},
      {"a window of the hack's own", {"--window"}, nullptr, false, false, false},
      {"--window with a manager's window set", {"--window", "--count", "5"}, "0x600008", false, false, false},
      {"no words and no manager", {}, nullptr, false, false, false},
      {"--root, then --window", {"--root", "--window"}, "0x600008", false, false, false},
      {"--window, then --root", {"--window", "--root"}, "0x600008", false, true, true},
  };
  for (const Case& c : cases) {
    const Outcome got = Parse(c.Words, c.ManagerWindow, c.InsideLocker);
    ASSERT_TRUE(got.Ok) << c.Who << ": " << got.Error;
    const WordList& words = got.Request.SaverWords;
    const auto count = [&](const char* word) { return std::count(words.begin(), words.end(), word); };
    EXPECT_EQ(count("--pane-settings"), c.PaneSettings ? 1 : 0) << c.Who;
    EXPECT_EQ(count("--end-by-signal"), c.EndBySignal ? 1 : 0) << c.Who;
    if (c.PaneSettings || c.EndBySignal) {
      EXPECT_EQ(words.back(), c.EndBySignal ? "--end-by-signal" : "--pane-settings") << c.Who << ": last";
    }
  }
}

TEST(HackArguments, RefusesWordsItDoesNotTake) {
  const std::vector<std::vector<const char*>> refused = {
      {"/s"},
      {"root"},
      {"-"},
      {"--"},
      {"---root"},
      {"--ROOT"},
      {"--window-id"},
      {"--window-id", "0x"},
      {"--window-id", "0"},
      {"--window-id", "12ab"},
      {"--window-id", "-5"},
      {"--window-id", "0x100000000"},
      {"--bogus"},
      {"--count"},
      {"--count", "abc"},
      {"--count", "12.5"},
      {"--count", " 12"},
      {"--count", "12 "},
      {"--count", "inf"},
      {"--count", "nan"},
      {"--count", "0x10"},
      {"--count", ""},
      {"--min-size", "0,35"},
      {"--min-size", "-inf"},
      {"--no-count", "5"},
      {"--no-texture"},
      {"--animate-rotation", "1"},
      {"--texture"},
      {"--texture", ""},
      // Paths the settings file would not keep as given: it drops blanks
      // and tabs at a value's ends and ends a value at a line break.
      {"--texture", "  blanks.bmp  "},
      {"--texture", "spot.bmp\t"},
      {"--texture", "cut\nhere.bmp"},
      {"--alpha-texture", "\nalpha.bmp"},
      {"--texture", "carriage\r"},
      {"--delay"},
      {"--delay", "fast"},
      {"--delay", "1.5"},
      {"--no-delay"},
  };
  for (const auto& words : refused) {
    const Outcome got = Parse(words);
    EXPECT_FALSE(got.Ok) << Describe(words);
    EXPECT_FALSE(got.Error.empty()) << Describe(words);
  }
  EXPECT_FALSE(Parse({"--root"}, "not-a-window").Ok);
  EXPECT_FALSE(Parse({}, "not-a-window").Ok);
  // A path the settings cannot hold (259 bytes at most) is refused, not cut.
  const std::string longest(259, 'a');
  const std::string tooLong(260, 'a');
  EXPECT_TRUE(Parse({"--texture", longest.c_str()}).Ok);
  EXPECT_FALSE(Parse({"--texture", tooLong.c_str()}).Ok);
}

// Each number's range as the settings pane's control has it: both ends are
// taken, a step beyond either is refused with a reason that names the range.
TEST(HackArguments, TakesEachNumberWithinItsRange) {
  struct Range {
    const char* Option;
    const char* Low;
    const char* High;
    const char* BelowLow;
    const char* AboveHigh;
  } const ranges[] = {
      {"--rotation", "0", "360", "-0.5", "360.5"},       {"--helix-angle", "0", "360", "-1", "361"},
      {"--camera-angle", "0", "360", "-0.01", "360.01"}, {"--rotation-speed", "1", "100", "0", "101"},
      {"--helix-angle-speed", "1", "100", "0", "101"},   {"--camera-angle-speed", "1", "100", "0", "101"},
      {"--particle-speed", "1", "100", "0", "101"},      {"--colour-speed", "1", "100", "-1", "1000"},
      {"--count", "1", "1000000", "0", "1000001"},       {"--min-size", "0", "2.5", "-0.001", "2.501"},
      {"--max-size", "0.000", "2.500", "-1", "3"},       {"--delay", "0", "100000", "-1", "100001"},
  };
  for (const Range& r : ranges) {
    for (const char* value : {r.Low, r.High}) {
      const Outcome got = Parse({r.Option, value});
      EXPECT_TRUE(got.Ok) << r.Option << " " << value << ": " << got.Error;
    }
    for (const char* value : {r.BelowLow, r.AboveHigh}) {
      const Outcome got = Parse({r.Option, value});
      EXPECT_FALSE(got.Ok) << r.Option << " " << value;
      if (std::strcmp(r.Option, "--delay") != 0) {
        EXPECT_NE(got.Error.find("range"), std::string::npos) << r.Option << " " << value << ": " << got.Error;
      }
    }
  }
}

TEST(HackArguments, HandsEachSettingOverInTheSettingsFileText) {
  struct Case {
    std::vector<const char*> Words;
    WordList Expected;
  } const cases[] = {
      {{"--count", "2000"}, {"NumParticles=2000"}},
      {{"-count", "+7"}, {"NumParticles=7"}},
      {{"--count", "1e3"}, {"NumParticles=1000"}},
      {{"--count", "1500.0"}, {"NumParticles=1500"}},
      {{"--rotation", "12.5"}, {"Rotation=12.5"}},
      // The helix angle is degrees in the file, as on the command line.
      {{"--helix-angle", "45"}, {"DeltaAngle=45"}},
      {{"--min-size", "0.35"}, {"MinParticleSize=0.35"}},
      {{"--max-size", "1.250"}, {"MaxParticleSize=1.25"}},
      {{"--rotation-speed", "5"}, {"RotationAnimationSpeed=5"}},
      {{"--helix-angle-speed", "6"}, {"DeltaAngleAnimationSpeed=6"}},
      {{"--camera-angle-speed", "7"}, {"CameraAngleAnimationSpeed=7"}},
      {{"--particle-speed", "8"}, {"ParticleAnimationSpeed=8"}},
      {{"--colour-speed", "9"}, {"ColorAnimationSpeed=9"}},
      {{"--animate-rotation"}, {"AnimateRotation=1"}},
      {{"--no-animate-rotation"}, {"AnimateRotation=0"}},
      {{"--animate-helix-angle"}, {"AnimateDeltaAngle=1"}},
      {{"--no-animate-camera-angle"}, {"AnimateCameraAngle=0"}},
      {{"--no-animate-particles"}, {"AnimateParticle=0"}},
      {{"--no-animate-colour"}, {"AnimateColor=0"}},
      {{"--no-chromadepth"}, {"ChromaDepthMode=0"}},
      {{"-chromadepth"}, {"ChromaDepthMode=1"}},
      {{"--no-lighting"}, {"UseLighting=0"}},
      {{"--texture", "/home/u/spot.bmp"}, {"TextureFileName=/home/u/spot.bmp"}},
      // Blanks, tabs and per cent signs of a path would not survive the
      // saver's command line, which is joined with blanks.
      {{"--alpha-texture", "/home/u/My Pictures/50%\talpha.bmp"},
       {"AlphaTextureFileName=/home/u/My%20Pictures/50%25%09alpha.bmp"}},
      {{"--texture", "/tmp/caf\xc3\xa9=1.bmp"}, {"TextureFileName=/tmp/caf\xc3\xa9=1.bmp"}},
      {{"--texture", "a\001b\177c"}, {"TextureFileName=a%01b%7Fc"}},
      // In the order given; the saver applies them in order, so the later wins.
      {{"--count", "10", "--no-lighting", "--count", "20"}, {"NumParticles=10", "UseLighting=0", "NumParticles=20"}},
      {{"--window"}, {}},
  };
  for (const Case& c : cases) {
    const Outcome got = Parse(c.Words);
    ASSERT_TRUE(got.Ok) << Describe(c.Words) << ": " << got.Error;
    EXPECT_EQ(got.Request.SaverWords, c.Expected) << Describe(c.Words);
  }
}

// The camera angle is radians in the file: the degrees become the float the
// dialog makes of them, written so that it reads back exactly.
TEST(HackArguments, HandsTheCameraAngleOverInRadians) {
  for (const char* degrees : {"0", "1", "30", "90", "123.456", "359.9", "360"}) {
    const Outcome got = Parse({"--camera-angle", degrees});
    ASSERT_TRUE(got.Ok) << degrees;
    ASSERT_EQ(got.Request.SaverWords.size(), 1u);
    const std::string& word = got.Request.SaverWords[0];
    ASSERT_EQ(word.rfind("CameraAngle=", 0), 0u) << word;
    const float handedOver = std::stof(word.substr(std::strlen("CameraAngle=")));
    const float dialogs = static_cast<float>(std::stod(degrees) * static_cast<double>(0.017453292f));
    EXPECT_EQ(handedOver, dialogs) << degrees << " gave " << word;
  }
}

TEST(HackArguments, HandsTheStandardOptionsOverAfterTheSettings) {
  struct Case {
    std::vector<const char*> Words;
    WordList Expected;
  } const cases[] = {
      {{"--fps"}, {"--fps"}},
      {{"-fps"}, {"--fps"}},
      {{"--fps", "--no-fps"}, {}},
      {{"--no-fps", "--fps"}, {"--fps"}},
      {{"--delay", "20000"}, {"--delay", "20000"}},
      {{"-delay", "100000"}, {"--delay", "100000"}},
      {{"--delay", "20000", "--delay", "0"}, {}},
      {{"--delay", "5", "--fps", "--count", "3", "--window"}, {"NumParticles=3", "--fps", "--delay", "5"}},
      {{"--delay", "5", "--fps", "--count", "3", "--root"},
       {"NumParticles=3", "--fps", "--delay", "5", "--pane-settings", "--end-by-signal"}},
  };
  for (const Case& c : cases) {
    const Outcome got = Parse(c.Words);
    ASSERT_TRUE(got.Ok) << Describe(c.Words) << ": " << got.Error;
    EXPECT_EQ(got.Request.SaverWords, c.Expected) << Describe(c.Words);
  }
}

// Every setting of the dialog has its option, and every option its own key.
TEST(HackArguments, HasOneOptionForEachOfTheTwentySettings) {
  ASSERT_EQ(SettingOptionCount, 20);
  for (int i = 0; i < SettingOptionCount; ++i) {
    for (int j = i + 1; j < SettingOptionCount; ++j) {
      EXPECT_STRNE(SettingOptions[i].Key, SettingOptions[j].Key);
      EXPECT_STRNE(SettingOptions[i].Name, SettingOptions[j].Name);
    }
  }
}

}  // namespace
