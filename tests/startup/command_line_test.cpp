// How the program finds its command-line tail and reads window handles.
#include "host/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TailCase {
  const char* CommandLine;
  const char* Tail;
};

TEST(CommandTail, SkipsTheProgramNameAndTheBlanksAfterIt) {
  const TailCase cases[] = {
      {"zorvane /s", "/s"},
      {"zorvane", ""},
      {"zorvane   \t /p 123", "/p 123"},
      {"/usr/bin/zorvane -c:42", "-c:42"},
      {"\"/opt/my saver/zorvane\" /s", "/s"},  // a quoted name with blanks is skipped whole
      {"\"/opt/my saver/zorvane\"/s", "/s"},   // nothing needs to separate the quote from the tail
      {"\"/opt/my saver/zorvane /s", ""},      // no closing quote: the whole line is the name
      {"\"\" /c", "/c"},
      {" /s", "/s"},  // a line that starts with a blank skips no name
      {"", ""},
      {"zorvane \x01/s", "/s"},  // control characters count as blanks
  };
  for (const TailCase& c : cases) {
    EXPECT_EQ(std::string(FindCommandTailIn(c.CommandLine)), c.Tail) << "command line: " << c.CommandLine;
  }
}

TEST(CommandTail, PointsIntoTheGivenLine) {
  const char* line = "zorvane /p 7";
  EXPECT_EQ(FindCommandTailIn(line), line + 8);
}

TEST(WindowHandle, ReadsLeadingDecimalDigitsAsUnsigned32Bits) {
  struct Case {
    const char* Text;
    std::uint32_t Id;
  } const cases[] = {
      {"0", 0},
      {"123", 123},
      {"12ab", 12},
      {"", 0},
      {"ab12", 0},
      {" 12", 0},   // no blank skipping here
      {"-5", 0},    // no sign
      {"0x1F", 0},  // no other base
      {"4294967295", 4294967295u},
      {"4294967296", 0},  // wraps at 32 bits
      {"4294967301", 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IdFromHwnd(ParseWindowHandle(c.Text)), c.Id) << c.Text;
  }
  // Twenty nines: the same residue as the exact number modulo 2^32.
  unsigned long long exact = 0;
  for (int i = 0; i < 20; ++i) exact = exact * 10 + 9;  // wraps mod 2^64, which keeps the residue mod 2^32
  EXPECT_EQ(IdFromHwnd(ParseWindowHandle("99999999999999999999")), static_cast<std::uint32_t>(exact));
}

}  // namespace
