// Writes in turn to one file's text, a section at a time
// (profile_text_edit.h; the layer's notes: platform/README.md).
#include "platform/profile/profile_text_edit.h"

#include "platform/profile/profile_text.h"

#include <optional>

// Why the section's own text gives the same bytes as the whole: a write to a
// section changes nothing before its header and nothing from the next header
// on, and SetProfileValue looks outside the section only for the text's line
// ending (its first line's, fixed once a line ending comes before the
// header, which the blank first line carries) and for whether the section
// ends the text without a line ending (then it ends m_Section too; a section
// followed by a header ends with its line feed, in both texts). A section
// the text lacks is added after its last line, which m_Section then holds:
// it has no section of the name either, and ends as the text does.

namespace {

// Whether `parts` put one after another are `text`; parts that are views on
// the same bytes of `text` are not compared.
bool SameText(const std::vector<std::string_view>& parts, std::string_view text) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  if (size != text.size()) return false;
  std::size_t at = 0;
  for (std::string_view part : parts) {
    std::string_view old = text.substr(at, part.size());
    if (old.data() != part.data() && old != part) return false;
    at += part.size();
  }
  return true;
}

}  // namespace

ProfileTextEdit::ProfileTextEdit(const ProfileFileSnapshot& file)
    : m_File(&file), m_Original(file.Text()), m_Base(file.Text()) {}

bool ProfileTextEdit::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (!IsWritableProfileSection(section) || !IsWritableProfileKey(key)) return false;
  if (!m_Open || m_SectionName != ProfileNameKey(section)) {
    CloseSection();
    OpenSection(section);
  }
  return SetProfileValue(m_Section, section, key, value);
}

void ProfileTextEdit::OpenSection(std::string_view section) {
  std::optional<ProfileSectionSpan> span =
      m_File != nullptr ? m_File->Section(section).Span() : ProfileSectionIndex(m_Base, section, 0).Span();
  m_Open = true;
  m_SectionName = ProfileNameKey(section);
  if (span) {
    m_Begin = span->Header;
    m_End = span->End;
  } else {
    // The section is added at the end of the text, after the last line, which
    // may lack its line ending: that line is held too.
    std::size_t lastLineFeed = m_Base.rfind('\n');
    m_Begin = lastLineFeed == std::string_view::npos ? 0 : lastLineFeed + 1;
    m_End = m_Base.size();
  }
  m_Section.clear();
  if (m_Begin > 0) m_Section = ProfileLineEnding(m_Base);
  m_Lead = m_Section.size();
  m_Section.append(m_Base.substr(m_Begin, m_End - m_Begin));
}

void ProfileTextEdit::CloseSection() {
  if (!m_Open) return;
  m_Open = false;
  std::string_view section = std::string_view(m_Section).substr(m_Lead);
  if (section == m_Base.substr(m_Begin, m_End - m_Begin)) return;
  std::string text;
  text.reserve(m_Base.size() - (m_End - m_Begin) + section.size());
  text.append(m_Base.substr(0, m_Begin)).append(section).append(m_Base.substr(m_End));
  m_Own = std::move(text);
  m_Base = m_Own;
  m_File = nullptr;
}

bool ProfileTextEdit::Changed() const { return !SameText(Parts(), m_Original); }

std::vector<std::string_view> ProfileTextEdit::Parts() const {
  if (!m_Open) return {m_Base};
  return {m_Base.substr(0, m_Begin), std::string_view(m_Section).substr(m_Lead), m_Base.substr(m_End)};
}
