// The words screen-saver managers start zorvane-hack with.
#include "platform/xscreensaver/hack_arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Outcome {
  bool ok;
  bool root;
  unsigned long window;
};

Outcome Parse(std::vector<const char*> words, const char* managerWindow = nullptr) {
  words.insert(words.begin(), "zorvane-hack");
  HackTarget target;
  bool ok = ParseHackArguments(static_cast<int>(words.size()), words.data(), managerWindow, &target);
  return {ok, target.UseRoot, target.Window};
}

TEST(HackArguments, TakesTheManagersWords) {
  struct Case {
    std::vector<const char*> words;
    const char* managerWindow;
    Outcome expected;
  } const cases[] = {
      {{"--root"}, nullptr, {true, true, 0}},
      {{"-root"}, "", {true, true, 0}},
      {{"--root"}, "0x600008", {true, false, 0x600008}},
      {{"--root"}, "6291464", {true, false, 6291464}},
      {{"--window-id", "0x400E22"}, nullptr, {true, false, 0x400E22}},
      {{"-window-id", "0x400e22"}, "0x600008", {true, false, 0x400E22}},
      {{"--window-id", "4197922"}, nullptr, {true, false, 4197922}},
      // The preview pane appends a window id to the hack's own command line.
      {{"--root", "--window-id", "0x400E22"}, "0x400E22", {true, false, 0x400E22}},
  };
  for (const Case& c : cases) {
    Outcome got = Parse(c.words, c.managerWindow);
    EXPECT_EQ(got.ok, c.expected.ok) << c.words[0];
    EXPECT_EQ(got.root, c.expected.root) << c.words[0];
    EXPECT_EQ(got.window, c.expected.window) << c.words[0];
  }
}

TEST(HackArguments, RefusesAnythingElse) {
  const std::vector<std::vector<const char*>> refused = {
      {},
      {"/s"},
      {"--window-id"},
      {"--window-id", "0x"},
      {"--window-id", "0"},
      {"--window-id", "12ab"},
      {"--window-id", "-5"},
      {"--window-id", "0x100000000"},
      {"--root", "--fps"},
      {"--ROOT"},
  };
  for (const auto& words : refused) EXPECT_FALSE(Parse(words).ok) << (words.empty() ? "(none)" : words[0]);
  EXPECT_FALSE(Parse({"--root"}, "not-a-window").ok);
}

}  // namespace
