// How the profile functions see a file's text: which value a key reads, and
// what a write turns the text into (nothing but the value's bytes changes).
#include "platform/profile/profile_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

// Tables of literal texts drive most of these tests, all in memory. Each row of the first table
// runs twice, once through a direct search and once through a section index, so the two ways of
// reading are held to the same answer. Each row of the second table edits a copy of a text in
// place and compares the whole result. The tests at the end of each group cover what a table row
// cannot: an index past its key limit, refused names, and the order of a full walk.
struct FindCase {
  // Streamed into each failure message, because the parameterized tests are named only by row
  // number.
  const char* Behaviour;
  // A std::string and not a char pointer, since some rows hold NUL bytes; those rows need the s
  // suffix, or the text would stop at the first NUL.
  std::string Text;
  const char* Section;
  const char* Key;
  const char* Expected;  // nullptr: the key is not found
};

// In a new row, a digit right after \0 would be read as part of the octal escape, so the NUL would
// be lost.
const FindCase FindCases[] = {
    {"a plain entry", "[S]\nk=v\n", "S", "k", "v"},
    {"names match without regard to case", "[zorvaneSAVER]\nROTATION=5\n", "ZorvaneSaver", "Rotation", "5"},
    {"blanks around names and value are not part of them", "  [ S ]  \n \t k \t=  v w \t\n", "S", "k", "v w"},
    {"an empty value is found and empty", "[S]\nk=\n", "S", "k", ""},
    {"a value of blanks is empty", "[S]\nk=  \t \n", "S", "k", ""},
    {"a missing key", "[S]\nj=1\n", "S", "k", nullptr},
    {"a missing section", "[T]\nk=1\n", "S", "k", nullptr},
    {"a key of another section", "[T]\nk=1\n[S]\nj=2\n", "S", "k", nullptr},
    {"a key before any section belongs to none", "k=1\n[S]\nj=2\n", "S", "k", nullptr},
    {"CRLF line endings", "[S]\r\nk=v\r\n", "S", "k", "v"},
    {"no final line ending", "[S]\nk=v", "S", "k", "v"},
    {"a comment is not an entry", "[S]\n;k=1\n  ; k=3\nk=2\n", "S", "k", "2"},
    {"the first entry of a key counts", "[S]\nk=1\nk=2\n", "S", "k", "1"},
    {"only the first section of a name counts", "[S]\na=1\n[S]\nk=2\n", "S", "k", nullptr},
    {"the value runs to the end of the line", "[S]\nk=a=b ; c\n", "S", "k", "a=b ; c"},
    {"text after a header's bracket is ignored", "[S] trailing\nk=1\n", "S", "k", "1"},
    {"a bracket that does not close is no header", "[S\nk=1\n", "S", "k", nullptr},
    {"a NUL ends the value", "[S]\nk=ab\0cd\n"s, "S", "k", "ab"},
    {"a NUL after a header leaves it a header", "[S]\0junk\nk=1\n"s, "S", "k", "1"},
    {"a NUL before the key hides the line", "[S]\n\0k=1\nk=2\n"s, "S", "k", "2"},
    {"binary junk before the section", "\xff\xfe\x01\x7f garbage\x80\n[S]\nk=1\n", "S", "k", "1"},
    {"a line of CRs and blanks is blank", "[S]\n\r\r \r\nk=1\r\r\n", "S", "k", "1"},
    {"a bare CR does not end a line", "[S]\rk=1\r", "S", "k", nullptr},
};

class FindProfileValueTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindProfileValueTest, ReadsTheValue) {
  const FindCase& c = GetParam();
  auto span = FindProfileValue(c.Text, c.Section, c.Key);
  // An empty Expected is not this case: "k=" must be found, with a span of no length.
  if (c.Expected == nullptr) {
    EXPECT_FALSE(span.has_value()) << c.Behaviour;
  } else {
    // ASSERT, because the next line dereferences the span.
    ASSERT_TRUE(span.has_value()) << c.Behaviour;
    // The span holds byte offsets into the text, End being one past the value: in "[S]\nk=a=b ;
    // c\n" Begin is 6 and End 13.
    EXPECT_EQ(c.Text.substr(span->Begin, span->End - span->Begin), c.Expected) << c.Behaviour;
  }
}

// This covers every TEST_P of the fixture, including the one defined below it.
INSTANTIATE_TEST_SUITE_P(Cases, FindProfileValueTest, ::testing::ValuesIn(FindCases));

// The index of a section answers every lookup as FindProfileValue does,
// however few of the section's keys it holds itself.
TEST_P(FindProfileValueTest, SectionIndexFindsWhatASearchFinds) {
  const FindCase& c = GetParam();
  auto searched = FindProfileValue(c.Text, c.Section, c.Key);
  // No row has more than two entries in a section, so 64 has room for all of them, while 0 and 1
  // make the index answer for keys beyond its limit.
  for (std::size_t keyLimit : {0, 1, 64}) {
    auto indexed = ProfileSectionIndex(c.Text, c.Section, keyLimit).Find(c.Text, c.Key);
    // Presence is compared first and stops the test on a difference, so indexed can be
    // dereferenced whenever searched can.
    ASSERT_EQ(indexed.has_value(), searched.has_value()) << c.Behaviour << ", " << keyLimit << " keys";
    if (searched) {
      EXPECT_EQ(indexed->Begin, searched->Begin) << c.Behaviour << ", " << keyLimit << " keys";
      EXPECT_EQ(indexed->End, searched->End) << c.Behaviour << ", " << keyLimit << " keys";
    }
  }
}

TEST(ProfileSectionIndex, LargeSectionBeyondTheKeyLimit) {
  std::string text = "[S]\n";
  // A comment line follows each entry, so keys and lines do not count alike.
  for (int i = 0; i < 50; ++i) text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n; note\n";
  // key7 repeats Key7 in another case and must not replace its value 7, even at limit 1000, where
  // both entries fit. [T] ends the section, and [s] has the same name but comes second, so it is
  // not read.
  text += "key7=second\n[T]\nlast=t\n[s]\nlater=no\n";
  for (std::size_t keyLimit : {0, 10, 1000}) {
    // The name has blanks and another case, so the index must match names as the direct search
    // does.
    ProfileSectionIndex index(text, " s ", keyLimit);
    for (int i = 0; i < 50; ++i) {
      auto span = index.Find(text, "KEY" + std::to_string(i));
      ASSERT_TRUE(span.has_value()) << i << ", " << keyLimit << " keys";
      EXPECT_EQ(text.substr(span->Begin, span->End - span->Begin), std::to_string(i))
          << i << ", " << keyLimit << " keys";
    }
    EXPECT_FALSE(index.Find(text, "last").has_value()) << keyLimit << " keys: a key of the next section";
    EXPECT_FALSE(index.Find(text, "later").has_value()) << keyLimit << " keys: a key of a later section of the name";
    EXPECT_FALSE(index.Find(text, "note").has_value()) << keyLimit << " keys";
  }
  // Key1 does exist under [S], so finding it here would mean that the section name was ignored.
  EXPECT_FALSE(ProfileSectionIndex(text, "U").Find(text, "Key1").has_value()) << "a section the text lacks";
}

struct SetCase {
  const char* Behaviour;
  std::string Before;
  const char* Section;
  const char* Key;
  const char* Value;
  std::string After;
};

// After is the whole text, so a stray change anywhere fails the row. For "[T]\nb=2" a line feed is
// added between the old last line and the new header, but none after k=v.
const SetCase SetCases[] = {
    {"an empty text gets the section and the entry", "", "S", "k", "v", "[S]\nk=v\n"},
    {"a value is replaced in place, spacing, case and line ending kept", "[s]\r\n  K = old  \r\nx=1\r\n", "S", "k",
     "new", "[s]\r\n  K = new  \r\nx=1\r\n"},
    {"an empty value is replaced", "[S]\nk=\nj=2\n", "S", "k", "v", "[S]\nk=v\nj=2\n"},
    {"a new key follows the section's last entry, before blank lines and comments", "[S]\na=1\n\n; about T\n[T]\nb=2\n",
     "S", "k", "v", "[S]\na=1\nk=v\n\n; about T\n[T]\nb=2\n"},
    {"a new key in a section without entries follows its header", "[S]\n[T]\n", "S", "k", "v", "[S]\nk=v\n[T]\n"},
    {"a new section goes to the end with the text's line endings", "[T]\r\nb=2\r\n", "S", "k", "v",
     "[T]\r\nb=2\r\n[S]\r\nk=v\r\n"},
    {"a text without a final line ending keeps its last line and gains none", "[T]\nb=2", "S", "k", "v",
     "[T]\nb=2\n[S]\nk=v"},
    {"a key added after a last line without ending", "[S]\na=1", "S", "k", "v", "[S]\na=1\nk=v"},
    {"a header as the last line without ending", "[S]", "S", "k", "v", "[S]\nk=v"},
    {"a value on a last line without ending is replaced", "[S]\nk=1", "S", "k", "22", "[S]\nk=22"},
    {"a value cannot add lines: it is cut at LF", "[S]\n", "S", "k", "1\n[Evil]\nx=y", "[S]\nk=1\n"},
    {"a value cannot add lines: it is cut at CR", "[S]\nk=0\n", "S", "k", "a\rb", "[S]\nk=a\n"},
    {"bytes after a NUL in the line stay", "[S]\nk=ab\0cd\n"s, "S", "k", "v", "[S]\nk=v\0cd\n"s},
    {"only the first section of a name is written", "[S]\na=1\n[S]\nk=2\n", "S", "k", "3", "[S]\na=1\nk=3\n[S]\nk=2\n"},
    {"blanks around the names are not written", "", " S ", " k ", "v", "[S]\nk=v\n"},
    {"junk and a NUL elsewhere stay", "\xff\0\x01\n[S]\nk=1\n"s, "S", "k", "2", "\xff\0\x01\n[S]\nk=2\n"s},
};

class SetProfileValueTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetProfileValueTest, ChangesOnlyTheValue) {
  const SetCase& c = GetParam();
  std::string text = c.Before;
  // Rows whose value is cut at a line break must also return true: a bad value is shortened,
  // whereas a bad name is refused.
  ASSERT_TRUE(SetProfileValue(text, c.Section, c.Key, c.Value)) << c.Behaviour;
  EXPECT_EQ(text, c.After) << c.Behaviour;
}

INSTANTIATE_TEST_SUITE_P(Cases, SetProfileValueTest, ::testing::ValuesIn(SetCases));

TEST(SetProfileValue, RefusesNamesThatWouldChangeTheFilesLines) {
  const std::string before = "[S]\nk=1\n";
  // Written out, each name would read back as something else: key "a=b" would give the line a=b=v,
  // which is key a with value b=v, and section "a]b" would give a header that closes after a.
  // Names of blanks alone count as empty.
  const std::pair<const char*, const char*> refused[] = {
      {"S", "a=b"},  {"S", ""},    {"S", "  "}, {"S", "[x"}, {"S", ";x"},   {"S", "a\nb"},
      {"S", "a\rb"}, {"a]b", "k"}, {"", "k"},   {" ", "k"},  {"a\nb", "k"}, {"a\rb", "k"},
  };
  for (const auto& [section, key] : refused) {
    std::string text = before;
    EXPECT_FALSE(SetProfileValue(text, section, key, "v")) << "[" << section << "] " << key;
    // A refusal must leave the text untouched, with no header or partial line added before the
    // name is rejected.
    EXPECT_EQ(text, before) << "[" << section << "] " << key;
  }
}

TEST(ForEachProfileEntry, VisitsTheEntriesOfSectionsInOrder) {
  // top has no section and c is commented out, so neither is visited; y has an empty value and
  // still is.
  std::string text = "top=0\n[A]\nx = 1\n;c=2\n[ B ]\ny=\n";
  std::string seen;
  ForEachProfileEntry(text, [&](std::string_view section, std::string_view key, ProfileValueSpan value) {
    // Section and key arrive as views and are copied into strings to be joined, while the value is
    // a span to cut from text.
    seen +=
        std::string(section) + "." + std::string(key) + "=" + text.substr(value.Begin, value.End - value.Begin) + ";";
  });
  EXPECT_EQ(seen, "A.x=1;B.y=;");
}

}  // namespace
