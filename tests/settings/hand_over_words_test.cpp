// The hand-over words both programs speak: a value goes through the encoding
// and comes back byte for byte as one word, a setting's word splits back
// into its key and value, and the preview's argument list is the mode, the
// id and the words in order.
#include "settings/hand_over_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// No byte that the joined command line would split a word at.
bool IsOneWord(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  return !text.empty();
}

TEST(HandOverWords, CarryEveryValueBackAsOneWord) {
  struct Case {
    std::string Value;
    std::string Encoded;
  } const cases[] = {
      {"42", "42"},
      {"-0.5e3", "-0.5e3"},
      {"/home/a user/b.bmp", "/home/a%20user/b.bmp"},
      {"tab\there", "tab%09here"},
      {"100%", "100%25"},
      {"%41", "%2541"},
      {"\x7F\x01", "%7F%01"},
      {"nul\0byte"s, "nul%00byte"},
      {"line\r\nbreak", "line%0D%0Abreak"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"=key=value=", "=key=value="},
  };
  for (const Case& c : cases) {
    const std::string encoded = EncodeHandOverValue(c.Value);
    EXPECT_EQ(encoded, c.Encoded) << c.Value;
    EXPECT_TRUE(IsOneWord(encoded)) << c.Value;
    EXPECT_EQ(DecodeHandOverValue(encoded), c.Value) << c.Encoded;
  }
  EXPECT_EQ(EncodeHandOverValue(""), "");
  EXPECT_EQ(DecodeHandOverValue(""), "");
}

// Text that no encoding wrote: a per cent sign without two hex digits stays,
// lower-case hex digits are read, the text is never cut.
TEST(HandOverWords, DecodeStrayPerCentSignsAsThemselves) {
  struct Case {
    const char* Text;
    const char* Decoded;
  } const cases[] = {
      {"%", "%"},       {"%4", "%4"},   {"50%", "50%"}, {"%zz1", "%zz1"},
      {"%6a%6A", "jj"}, {"%%41", "%A"}, {"a%2", "a%2"}, {"%2G", "%2G"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeHandOverValue(c.Text), c.Decoded) << c.Text;
}

TEST(HandOverWords, WriteASettingAsKeyAndEncodedValue) {
  const std::string word = SettingHandOverWord("ParticleBitmap", "/tmp/my 100%.bmp");
  EXPECT_EQ(word, "ParticleBitmap=/tmp/my%20100%25.bmp");
  ASSERT_TRUE(IsOneWord(word));
  const std::size_t equals = word.find('=');
  EXPECT_EQ(word.substr(0, equals), "ParticleBitmap");
  EXPECT_EQ(DecodeHandOverValue(word.substr(equals + 1)), "/tmp/my 100%.bmp");
}

TEST(HandOverWords, StartThePreviewWithItsModeAndDecimalId) {
  struct Case {
    unsigned long Window;
    std::vector<std::string> Words;
    std::vector<std::string> Arguments;
  } const cases[] = {
      {0x400E22, {}, {"zorvane", "/p", "4197922"}},
      {1, {"Count=5", FpsWord, DelayWord, "20000"}, {"zorvane", "/p", "1", "Count=5", "--fps", "--delay", "20000"}},
      {0xFFFFFFFFul,
       {PaneSettingsWord, EndBySignalWord},
       {"zorvane", "/p", "4294967295", "--pane-settings", "--end-by-signal"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PreviewArguments(c.Window, c.Words), c.Arguments) << c.Window;
}

}  // namespace
