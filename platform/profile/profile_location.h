// Where profile files live: the per-user configuration directory,
// $XDG_CONFIG_HOME, or $HOME/.config when that variable is unset, empty or not
// an absolute path. The program names a file by its bare name only.
#pragma once

#include <string>

struct ProfileLocation {
  std::string Directory;  // the directory that holds the file
  std::string Path;       // the file itself
};

// Finds where the profile file `fileName` lives. False when the name is not a
// bare file name (empty, ".", "..", or holding a '/'), so that no name can
// reach outside the directory, or when neither variable names a directory.
bool FindProfileLocation(const char* fileName, ProfileLocation& location);

// Creates the directory of a location, and its missing parents, as the
// configuration directory's rules ask (mode 0700). True when it exists after.
bool CreateProfileDirectory(const ProfileLocation& location);
