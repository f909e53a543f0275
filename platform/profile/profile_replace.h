// Replacing a profile file whole: the new text goes to a temporary file in
// the same directory, which is flushed to disk and renamed over the old one,
// and then the directory is flushed too, so that the rename itself outlives a
// power cut; a crash, a full disk, a file-size limit or another writer leaves
// either the old file or the new one. A writer holds a lock on its temporary
// file from its creation to the rename; a temporary file that nobody holds
// was left by a writer that was killed, and the next writer that holds the
// directory's lock removes it.
//
// A temporary file is named ".NAME.zorvane-temporary-" and six letters or
// digits (mkostemp's), a name nobody gives a file of their own. Only a file of
// that name that is a regular file of this user with no other link, and that
// nobody holds, is ever removed: a user's ".zorvane.ini.backup" or
// ".zorvane.ini.OLD001" is never touched, and neither is a temporary file of
// the naming before this one (".NAME." and six letters or digits, the very
// names such files can have).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// Replaces the file at `path` (in `directory`, open as `directoryFd`) with
// the text made of `parts` one after another, with the permission bits
// `mode`. On failure the old file is untouched and the temporary file is gone.
bool ReplaceProfileFile(int directoryFd, const std::string& directory, const std::string& path,
                        const std::vector<std::string_view>& parts, mode_t mode);

// Removes the temporary files of `fileName` in `directory` that no live
// writer holds. The caller holds the directory's lock.
void RemoveStaleTemporaryFiles(const std::string& directory, const std::string& fileName);
