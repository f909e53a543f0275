// Replacing a profile file whole: the new text goes to a temporary file in
// the same directory, which is flushed to disk and renamed over the old one,
// so a crash, a full disk, a file-size limit or another writer leaves either
// the old file or the new one.
#pragma once

#include <string>

#include <sys/types.h>

// Replaces the file at `path` (in `directory`) with `text`, with the
// permission bits `mode`. On failure the old file is untouched and the
// temporary file is gone.
bool ReplaceProfileFile(const std::string& directory, const std::string& path, const std::string& text, mode_t mode);
