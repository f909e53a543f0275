// The text of the profile file as this process last read it, kept for as
// long as the file stays the same, so that reading one key after another
// reads the file from disk once. The file counts as the same while its
// device, inode, size and modification and change times (to the nanosecond)
// are; a file whose change time was too recent when it was read to tell it
// apart from a change right after is read again every time.
#pragma once

#include "platform/profile/profile_text.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

class ProfileFileSnapshot {
 public:
  enum class FileState { Missing, Read, Unreadable };

  FileState State() const { return m_State; }
  const std::string& Text() const { return m_Text; }
  mode_t Mode() const { return m_Mode; }  // permission bits of the file that was read
  // The value of `key` in the first section named `section`, as
  // FindProfileValue finds it in Text().
  std::optional<ProfileValueSpan> Find(std::string_view section, std::string_view key) const;
  // The index of the first section named `section` in Text(), made at the
  // first call for that name.
  const ProfileSectionIndex& Section(std::string_view section) const;
  // Back to a missing file's empty state.
  void Clear(bool releaseMemory);

 private:
  friend const ProfileFileSnapshot& ReadProfileFile(const std::string& path);

  FileState m_State = FileState::Missing;
  std::string m_Text;
  mode_t m_Mode = 0600;
  mutable std::map<std::string, ProfileSectionIndex> m_Sections;  // by ProfileNameKey
};

// Reads a whole regular file, or gives what was read before when the file
// has not changed since. Anything that is not a regular file (a directory, a
// FIFO) is unreadable; the file not being there is a state of its own. The
// result stays valid until the next call or ForgetProfileFile.
const ProfileFileSnapshot& ReadProfileFile(const std::string& path);

// Drops what was read: this process has changed the file.
void ForgetProfileFile();
