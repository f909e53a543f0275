// Finding and setting values in a profile file's text (profile_text.h; the layer's notes: platform/README.md).
#include "platform/profile/profile_text.h"

#include "platform/win32/name_compare.h"

namespace {

enum class LineKind { Other, Header, Entry };

// One line of a file's text, as far as the profile rules see it.
struct ProfileLine {
  LineKind Kind;
  std::size_t Next;        // where the next line starts (the text's size after the last)
  std::string_view Name;   // the section of a header, the key of an entry
  ProfileValueSpan Value;  // entries only
};

// Tells whether a byte is a blank that names and values do not include.
bool IsProfileBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Removes blanks at both ends.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsProfileBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsProfileBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Reads the line that starts at `begin`.
ProfileLine ReadProfileLine(std::string_view text, std::size_t begin) {
  ProfileLine line{LineKind::Other, text.size(), {}, {0, 0}};
  std::size_t lineFeed = text.find('\n', begin);
  std::size_t lineEnd = text.size();
  if (lineFeed != std::string_view::npos) {
    lineEnd = lineFeed;
    line.Next = lineFeed + 1;
  }
  // NOTE: a NUL ends what can be read of the line; the bytes after it stay.
  const char* first = text.data() + begin;
  std::size_t contentEnd = begin + (std::find(first, text.data() + lineEnd, '\0') - first);

  std::size_t b = begin;
  std::size_t e = contentEnd;
  while (b < e && IsProfileBlank(text[b])) ++b;
  while (e > b && IsProfileBlank(text[e - 1])) --e;
  if (b == e || text[b] == ';') return line;
  std::string_view content = text.substr(b, e - b);
  if (content.front() == '[') {
    std::size_t close = content.find(']');
    if (close != std::string_view::npos) {
      line.Kind = LineKind::Header;
      line.Name = TrimBlanks(content.substr(1, close - 1));
    }
    return line;
  }
  std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) return line;
  std::string_view key = TrimBlanks(content.substr(0, equals));
  if (key.empty()) return line;
  std::size_t valueBegin = b + equals + 1;
  while (valueBegin < e && IsProfileBlank(text[valueBegin])) ++valueBegin;
  line.Kind = LineKind::Entry;
  line.Name = key;
  line.Value = {valueBegin, e};
  return line;
}

// Inserts whole lines at a line start `at`; at the end of a text whose last
// line has no line ending, the ending goes before them instead, so that the
// last line stays as it was and the text keeps ending the way it did.
void InsertProfileLines(std::string& text, std::size_t at, std::string_view lines) {
  std::string eol(ProfileLineEnding(text));
  if (at == text.size() && !text.empty() && text.back() != '\n') {
    text.append(eol).append(lines);
  } else {
    text.insert(at, std::string(lines) + eol);
  }
}

}  // namespace

std::string_view ProfileLineEnding(std::string_view text) {
  std::size_t lineFeed = text.find('\n');
  if (lineFeed != std::string_view::npos && lineFeed > 0 && text[lineFeed - 1] == '\r') return "\r\n";
  return "\n";
}

std::optional<ProfileValueSpan> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  bool inSection = false;
  for (std::size_t at = 0; at < text.size();) {
    ProfileLine line = ReadProfileLine(text, at);
    if (line.Kind == LineKind::Header) {
      if (inSection) return std::nullopt;  // only the first section of the name counts
      inSection = SameNameIgnoringCase(line.Name, section);
    } else if (line.Kind == LineKind::Entry && inSection && SameNameIgnoringCase(line.Name, key)) {
      return line.Value;
    }
    at = line.Next;
  }
  return std::nullopt;
}

ProfileSectionIndex::ProfileSectionIndex(std::string_view text, std::string_view section, std::size_t keyLimit) {
  section = TrimBlanks(section);
  for (std::size_t at = 0; at < text.size();) {
    ProfileLine line = ReadProfileLine(text, at);
    if (line.Kind == LineKind::Header) {
      if (m_Found) {
        m_End = at;
        return;
      }
      m_Found = SameNameIgnoringCase(line.Name, section);
      m_Header = at;
      m_Begin = line.Next;
    } else if (line.Kind == LineKind::Entry && m_Found) {
      std::string key = ProfileNameKey(line.Name);
      if (m_Keys.count(key) == 0) {
        if (m_Keys.size() < keyLimit) {
          m_Keys.emplace(std::move(key), line.Value);
        } else {
          m_HoldsEveryKey = false;
        }
      }
    }
    at = line.Next;
  }
  m_End = text.size();
}

std::optional<ProfileValueSpan> ProfileSectionIndex::Find(std::string_view text, std::string_view key) const {
  if (!m_Found) return std::nullopt;
  auto held = m_Keys.find(ProfileNameKey(key));
  if (held != m_Keys.end()) return held->second;
  if (m_HoldsEveryKey) return std::nullopt;
  key = TrimBlanks(key);
  for (std::size_t at = m_Begin; at < m_End;) {
    ProfileLine line = ReadProfileLine(text, at);
    if (line.Kind == LineKind::Entry && SameNameIgnoringCase(line.Name, key)) return line.Value;
    at = line.Next;
  }
  return std::nullopt;
}

std::optional<ProfileSectionSpan> ProfileSectionIndex::Span() const {
  if (!m_Found) return std::nullopt;
  return ProfileSectionSpan{m_Header, m_End};
}

std::string ProfileNameKey(std::string_view name) {
  std::string key(TrimBlanks(name));
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

void ForEachProfileEntry(
    std::string_view text,
    const std::function<void(std::string_view section, std::string_view key, ProfileValueSpan value)>& visit) {
  bool inSection = false;
  std::string_view section;
  for (std::size_t at = 0; at < text.size();) {
    ProfileLine line = ReadProfileLine(text, at);
    if (line.Kind == LineKind::Header) {
      inSection = true;
      section = line.Name;
    } else if (line.Kind == LineKind::Entry && inSection) {
      visit(section, line.Name, line.Value);
    }
    at = line.Next;
  }
}

bool IsWritableProfileSection(std::string_view section) {
  return !TrimBlanks(section).empty() &&
         section.find_first_of(std::string_view("]\r\n\0", 4)) == std::string_view::npos;
}

bool IsWritableProfileKey(std::string_view key) {
  std::string_view name = TrimBlanks(key);
  return !name.empty() && name.front() != '[' && name.front() != ';' &&
         key.find_first_of(std::string_view("=\r\n\0", 4)) == std::string_view::npos;
}

std::string_view ProfileValueLine(std::string_view value) {
  return value.substr(0, std::min(value.size(), value.find_first_of(std::string_view("\r\n\0", 3))));
}

std::string_view ProfileValueAsRead(std::string_view value) { return TrimBlanks(ProfileValueLine(value)); }

bool SetProfileValue(std::string& text, std::string_view section, std::string_view key, std::string_view value) {
  if (!IsWritableProfileSection(section) || !IsWritableProfileKey(key)) return false;
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  value = ProfileValueLine(value);

  bool inSection = false;
  std::size_t insertAt = std::string::npos;  // after the section's header or its last entry
  for (std::size_t at = 0; at < text.size();) {
    ProfileLine line = ReadProfileLine(text, at);
    if (line.Kind == LineKind::Header) {
      if (inSection) break;
      inSection = SameNameIgnoringCase(line.Name, section);
      if (inSection) insertAt = line.Next;
    } else if (line.Kind == LineKind::Entry && inSection) {
      if (SameNameIgnoringCase(line.Name, key)) {
        text.replace(line.Value.Begin, line.Value.End - line.Value.Begin, value);
        return true;
      }
      insertAt = line.Next;
    }
    at = line.Next;
  }

  std::string entry = std::string(key) + "=" + std::string(value);
  if (insertAt != std::string::npos) {
    InsertProfileLines(text, insertAt, entry);
  } else {
    std::string eol(ProfileLineEnding(text));
    InsertProfileLines(text, text.size(), "[" + std::string(section) + "]" + eol + entry);
  }
  return true;
}
