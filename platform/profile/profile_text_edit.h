// Writes to a file's text, one after another, that leave exactly the bytes
// that SetProfileValue would leave applied to the whole text in turn, but
// without copying or scanning the whole text for each: the section being
// written is cut out into a small text of its own, and the rest stays where
// it was read. Writing a 100 MB file whose own section is small costs one
// pass to find the section (none when the read made its index already).
#pragma once

#include "platform/profile/profile_snapshot.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class ProfileTextEdit {
 public:
  // Starts from the text of `file`, which must outlive the edit.
  explicit ProfileTextEdit(const ProfileFileSnapshot& file);
  ProfileTextEdit(const ProfileTextEdit&) = delete;
  ProfileTextEdit& operator=(const ProfileTextEdit&) = delete;

  // As SetProfileValue on the text as the writes before left it.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  // Whether the text differs from the file's.
  bool Changed() const;
  // The text as the writes left it, in parts to be put one after another.
  std::vector<std::string_view> Parts() const;

 private:
  void OpenSection(std::string_view section);
  void CloseSection();

  const ProfileFileSnapshot* m_File;  // while m_Base is its text, for its section indexes
  std::string_view m_Original;        // the file's text
  std::string_view m_Base;            // the text the writes apply to, but for the open section
  std::string m_Own;                  // m_Base once a closed section changed it

  // The open section: the bytes [m_Begin, m_End) of m_Base (its header line
  // and entries, or the text's last line where a missing section is to be
  // added), held as m_Section after m_Lead bytes of a blank line that gives
  // m_Section the base's line ending when the section does not start the
  // text.
  bool m_Open = false;
  std::string m_SectionName;  // as ProfileNameKey gives it
  std::size_t m_Begin = 0;
  std::size_t m_End = 0;
  std::size_t m_Lead = 0;
  std::string m_Section;
};
