// The batches of profile writes open in this process (BeginProfileWriteBatch
// in win32.h): per file name, the writes recorded in order, for the end of
// the batch to apply all at once. Batches of one name nest; the outermost
// end closes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ProfileWrite {
  std::string Section;
  std::string Key;
  std::string Value;
};

// Opens a batch for `fileName`, or one level more of the open one.
void OpenProfileWriteBatch(std::string_view fileName);

// Records a write when a batch for `fileName` is open; false when none is.
bool RecordBatchedWrite(std::string_view fileName, ProfileWrite write);

// The last write recorded for `key` in `section` of `fileName`, names
// compared as the file's reader compares them; nullptr when there is none.
// Valid until the next call of these functions.
const ProfileWrite* FindBatchedWrite(std::string_view fileName, std::string_view section, std::string_view key);

enum class BatchClose { NotOpen, StillOpen, Closed };

// Ends one level of the batch for `fileName`; when that closes it, `writes`
// receives what it recorded, in order.
BatchClose CloseProfileWriteBatch(std::string_view fileName, std::vector<ProfileWrite>& writes);
