// The text of a profile (INI) file: lines, "[section]" headers and
// "key=value" entries. Finding a value and setting one work on the text alone;
// setting one changes only the bytes of that value (or adds one line, or a
// section and its line) and leaves every other byte as it was.
//
// Lines end at LF; a CR before the LF belongs to the line ending. A line is
// read only up to its first NUL byte (what follows stays in the file). Names
// match without regard to ASCII case; blanks (space, tab, CR) around names and
// values are not part of them. A line whose first non-blank is ';' is a
// comment. Only the first section of a name and the first entry of a key in
// it count.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// The bytes of one value inside a file's text: [Begin, End).
struct ProfileValueSpan {
  std::size_t Begin;
  std::size_t End;
};

// Finds the value of `key` in the section `section` of a file's text.
std::optional<ProfileValueSpan> FindProfileValue(std::string_view text, std::string_view section, std::string_view key);

// Where the first section of one name lies in a text: its header line starts
// at Header; its entries run to End, where the next header begins, or the
// text's end.
struct ProfileSectionSpan {
  std::size_t Header;
  std::size_t End;
};

// The entries of the first section of one name, gathered in one pass over a
// text, so that many keys can be looked up without reading the whole text
// again for each. Every lookup gives what FindProfileValue gives for the same
// text, section and key. At most `keyLimit` keys are held; a key beyond them
// is looked for in the section's lines alone.
class ProfileSectionIndex {
 public:
  ProfileSectionIndex(std::string_view text, std::string_view section, std::size_t keyLimit = 4096);
  // `text` is the text the index was made from.
  std::optional<ProfileValueSpan> Find(std::string_view text, std::string_view key) const;
  // Where the section lies; nothing when the text has none of its name.
  std::optional<ProfileSectionSpan> Span() const;

 private:
  bool m_Found = false;
  std::size_t m_Header = 0;  // where the section's header line starts
  std::size_t m_Begin = 0;   // the section's first line after its header
  std::size_t m_End = 0;     // where the next header begins, or the text's end
  bool m_HoldsEveryKey = true;
  std::unordered_map<std::string, ProfileValueSpan> m_Keys;  // by ProfileNameKey
};

// A name as names are compared: without blanks at its ends, in ASCII lower case.
std::string ProfileNameKey(std::string_view name);

// Calls `visit` for every entry of every section, in the order of the text.
void ForEachProfileEntry(
    std::string_view text,
    const std::function<void(std::string_view section, std::string_view key, ProfileValueSpan value)>& visit);

// Whether a section name can be written as a header that reads back as itself.
bool IsWritableProfileSection(std::string_view section);

// Whether a key can be written as an entry that reads back as itself.
bool IsWritableProfileKey(std::string_view key);

// The part of a value that goes into the file: the text up to its first CR or
// LF, so that a value can never add lines of its own.
std::string_view ProfileValueLine(std::string_view value);

// The value that reading `key` gives after `value` has been written to it:
// its line, without blanks at its ends.
std::string_view ProfileValueAsRead(std::string_view value);

// The line ending the text already uses (its first), LF for a text without one.
std::string_view ProfileLineEnding(std::string_view text);

// Sets `key` in `section` to `value` (cut by ProfileValueLine): the old value
// is replaced in place, or the entry is added after the section's last entry,
// or the section is added at the end of the text. False, with the text
// unchanged, when the section or key cannot be written.
bool SetProfileValue(std::string& text, std::string_view section, std::string_view key, std::string_view value);
