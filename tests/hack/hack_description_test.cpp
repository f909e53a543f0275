// The hack description the settings pane is built from
// (packaging/zorvane-hack.xml) against zorvane-hack's own reading of its
// words: the file is well-formed, every control's option is one the hack
// takes, at both ends of its range, at its default and with a value the
// pane may write, and refuses just beyond the range; every default is the
// saver's own; there is one control for each of the twenty settings; and the
// description names the two controls that show the coil.
#include "hack/hack_arguments.h"
#include "hack/hack_options.h"
#include "scene/saver_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string DescriptionPath() {
  const char* source = std::getenv("ZORVANE_SOURCE_DIR");
  return std::string(source != nullptr ? source : ".") + "/packaging/zorvane-hack.xml";
}

struct Control {
  std::string Element;  // number, boolean, file, command
  std::map<std::string, std::string> Attributes;
  std::string Attribute(const std::string& name) const {
    auto it = Attributes.find(name);
    return it == Attributes.end() ? "" : it->second;
  }
};

// The controls of the description with their attributes (the file is our
// own and writes every control as one empty element).
std::vector<Control> ReadControls() {
  std::ifstream in(DescriptionPath());
  std::stringstream text;
  text << in.rdbuf();
  const std::string xml = text.str();
  std::vector<Control> controls;
  const std::regex element(R"re(<(number|boolean|file|command)\s([^>]*)/>)re");
  const std::regex attribute(R"re(([\w-]+)\s*=\s*"([^"]*)")re");
  for (std::sregex_iterator it(xml.begin(), xml.end(), element), end; it != end; ++it) {
    Control control{(*it)[1], {}};
    const std::string attributes = (*it)[2];
    for (std::sregex_iterator a(attributes.begin(), attributes.end(), attribute); a != end; ++a) {
      control.Attributes[(*a)[1]] = (*a)[2];
    }
    controls.push_back(control);
  }
  return controls;
}

struct Outcome {
  bool Ok;
  std::vector<std::string> Words;
  std::string Error;
};

// The hack's reading of the words a control's arg gives: "%" replaced by
// the value, split at blanks.
Outcome ParseArg(const std::string& arg, const std::string& value = "") {
  std::vector<std::string> words;
  std::istringstream split(arg);
  for (std::string word; split >> word;) words.push_back(word == "%" ? value : word);
  std::vector<const char*> argv = {"zorvane-hack"};
  for (const std::string& word : words) argv.push_back(word.c_str());
  HackRequest request;
  Outcome outcome{};
  outcome.Ok =
      ParseHackArguments(static_cast<int>(argv.size()), argv.data(), HackEnvironment{}, &request, &outcome.Error);
  outcome.Words = request.SaverWords;
  return outcome;
}

// The key a setting's word names, or "".
std::string KeyOf(const std::vector<std::string>& words) {
  if (words.size() != 1) return "";
  return words[0].substr(0, words[0].find('='));
}

const SettingsKey* FindKey(const std::string& name) {
  for (const SettingsKey& key : SettingsKeys) {
    if (name == key.Name) return &key;
  }
  return nullptr;
}

std::string Text(double number) {
  std::ostringstream out;
  out.precision(12);
  out << number;
  return out.str();
}

TEST(HackDescription, IsWellFormedXml) {
  const std::string command = "xmllint --noout '" + DescriptionPath() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(HackDescription, StartsTheHackWithRoot) {
  int commands = 0;
  for (const Control& control : ReadControls()) {
    if (control.Element != "command") continue;
    ++commands;
    const Outcome got = ParseArg(control.Attribute("arg"));
    EXPECT_TRUE(got.Ok) << control.Attribute("arg") << ": " << got.Error;
  }
  EXPECT_EQ(commands, 1);
}

TEST(HackDescription, EveryNumberIsTakenWithinItsRangeAndRefusedBeyond) {
  int numbers = 0;
  for (const Control& control : ReadControls()) {
    if (control.Element != "number") continue;
    ++numbers;
    const std::string arg = control.Attribute("arg");
    const std::string type = control.Attribute("type");
    const double low = std::stod(control.Attribute("low"));
    const double high = std::stod(control.Attribute("high"));
    EXPECT_TRUE(type == "slider" || type == "spinbutton") << arg;
    EXPECT_LT(low, high) << arg;
    for (const std::string& value :
         {control.Attribute("low"), control.Attribute("high"), control.Attribute("default"), Text((low + high) / 2)}) {
      // The pane writes whole numbers for a spin button and for a slider
      // with whole ends, three decimals for other sliders.
      const bool whole = type == "spinbutton" || (low == std::floor(low) && high == std::floor(high));
      const std::string written = whole ? Text(std::floor(std::stod(value))) : value;
      const Outcome got = ParseArg(arg, written);
      EXPECT_TRUE(got.Ok) << arg << " with " << written << ": " << got.Error;
    }
    const double step = (low == std::floor(low) && high == std::floor(high)) ? 1 : 0.001;
    for (const double beyond : {low - step, high + step}) {
      EXPECT_FALSE(ParseArg(arg, Text(beyond)).Ok) << arg << " with " << beyond;
    }
  }
  EXPECT_EQ(numbers, 12) << "three angles, five speeds, the count, two sizes and the delay";
}

TEST(HackDescription, EveryDefaultIsTheSaversOwn) {
  for (const Control& control : ReadControls()) {
    if (control.Element == "number") {
      const std::string arg = control.Attribute("arg");
      const Outcome got = ParseArg(arg, control.Attribute("default"));
      ASSERT_TRUE(got.Ok) << arg;
      if (arg.rfind("--delay ", 0) == 0) {
        EXPECT_TRUE(got.Words.empty()) << "the default delay is none";
        continue;
      }
      const SettingsKey* key = FindKey(KeyOf(got.Words));
      ASSERT_NE(key, nullptr) << arg;
      EXPECT_EQ(std::stod(control.Attribute("default")), std::stod(key->DefaultText)) << key->Name;
    } else if (control.Element == "boolean") {
      // A box that gives its option when ticked is clear by default, and
      // the other way round.
      const bool setWhenTicked = !control.Attribute("arg-set").empty();
      const std::string arg = setWhenTicked ? control.Attribute("arg-set") : control.Attribute("arg-unset");
      EXPECT_NE(setWhenTicked, !control.Attribute("arg-unset").empty()) << arg << ": one of arg-set, arg-unset";
      const Outcome got = ParseArg(arg);
      ASSERT_TRUE(got.Ok) << arg << ": " << got.Error;
      if (arg == "--fps") {
        EXPECT_EQ(got.Words, std::vector<std::string>{"--fps"});
        continue;
      }
      const SettingsKey* key = FindKey(KeyOf(got.Words));
      ASSERT_NE(key, nullptr) << arg;
      EXPECT_EQ(got.Words[0], std::string(key->Name) + (setWhenTicked ? "=1" : "=0")) << arg;
      EXPECT_STREQ(key->DefaultText, setWhenTicked ? "0" : "1") << key->Name << " against " << arg;
    }
  }
}

TEST(HackDescription, HasOneControlForEachSettingAndTheStandardOptions) {
  std::multiset<std::string> keys;
  std::set<std::string> standard;
  for (const Control& control : ReadControls()) {
    std::string arg;
    std::string value;
    if (control.Element == "number") {
      arg = control.Attribute("arg");
      value = control.Attribute("default");
    } else if (control.Element == "boolean") {
      arg = control.Attribute("arg-set") + control.Attribute("arg-unset");
    } else if (control.Element == "file") {
      arg = control.Attribute("arg");
      value = "/home/u/My Pictures/spot.bmp";
    } else {
      continue;
    }
    const Outcome got = ParseArg(arg, value);
    ASSERT_TRUE(got.Ok) << arg << ": " << got.Error;
    if (arg == "--fps" || arg.rfind("--delay ", 0) == 0) {
      standard.insert(arg.substr(0, arg.find(' ')));
    } else {
      keys.insert(KeyOf(got.Words));
    }
    if (control.Element == "file") {
      EXPECT_EQ(got.Words[0].find(' '), std::string::npos) << "a path's blanks are handed over encoded";
    }
  }
  std::multiset<std::string> expected;
  for (const SettingsKey& key : SettingsKeys) expected.insert(key.Name);
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(standard, (std::set<std::string>{"--delay", "--fps"}));
}

// The settings pane makes a slider of whole numbers when both ends are
// whole, and its spin buttons show whole numbers only: a setting of real
// numbers needs a slider with a fractional end.
TEST(HackDescription, RealNumbersAreSlidersWithAFractionalEnd) {
  for (const Control& control : ReadControls()) {
    if (control.Element != "number") continue;
    const std::string arg = control.Attribute("arg");
    const std::string name = arg.substr(2, arg.find(' ') - 2);
    bool value = false;
    const SettingOption* option = FindHackSettingOption(name.c_str(), &value);
    if (option == nullptr || option->Kind != SettingValueKind::Real) continue;
    EXPECT_EQ(control.Attribute("type"), "slider") << arg;
    const double low = std::stod(control.Attribute("low"));
    const double high = std::stod(control.Attribute("high"));
    EXPECT_TRUE(low != std::floor(low) || high != std::floor(high)) << arg;
  }
}

// The description tells how to see the coil by the labels the pane shows
// its controls with, at values their ranges take.
TEST(HackDescription, TellsWhichTwoControlsShowTheCoil) {
  std::ifstream in(DescriptionPath());
  std::stringstream text;
  text << in.rdbuf();
  const std::string xml = text.str();
  std::smatch description;
  ASSERT_TRUE(std::regex_search(xml, description, std::regex(R"re(<_description>([^<]*)</_description>)re")));
  std::string words = description[1];
  for (char& c : words) c = c == '\n' ? ' ' : c;
  std::smatch told;
  ASSERT_TRUE(std::regex_search(words, told, std::regex(R"re(coil, set (.+?) to (\d+) and (.+?) to (\d+)\.)re")))
      << words;
  for (const int named : {1, 3}) {
    const std::string label = told[named];
    const double value = std::stod(told[named + 1]);
    int found = 0;
    for (const Control& control : ReadControls()) {
      if (control.Element != "number" || control.Attribute("_label").rfind(label, 0) != 0) continue;
      ++found;
      EXPECT_GE(value, std::stod(control.Attribute("low"))) << label;
      EXPECT_LE(value, std::stod(control.Attribute("high"))) << label;
      EXPECT_NE(value, std::stod(control.Attribute("default"))) << label << ": a change from the default";
    }
    EXPECT_EQ(found, 1) << "\"" << label << "\" is the label of one number control";
  }
}

// Every speed is a slider from 1 to 100, as in the dialog.
TEST(HackDescription, SpeedsAreSlidersFromOneToAHundred) {
  int speeds = 0;
  for (const Control& control : ReadControls()) {
    if (control.Element != "number") continue;
    const Outcome got = ParseArg(control.Attribute("arg"), control.Attribute("default"));
    const std::string key = KeyOf(got.Words);
    if (key.size() < 14 || key.compare(key.size() - 14, 14, "AnimationSpeed") != 0) continue;
    ++speeds;
    EXPECT_EQ(control.Attribute("type"), "slider") << key;
    EXPECT_EQ(control.Attribute("low"), "1") << key;
    EXPECT_EQ(control.Attribute("high"), "100") << key;
  }
  EXPECT_EQ(speeds, 5);
}

}  // namespace
