// The open batches of profile writes, per file name
// (profile_write_batch.h; the layer's notes: platform/README.md).
#include "platform/profile/profile_write_batch.h"

#include "platform/profile/profile_text.h"

#include <algorithm>

namespace {

struct RecordedWrite {
  ProfileWrite Write;
  std::string SectionName;  // as ProfileNameKey gives them
  std::string KeyName;
};

// One entry per file name, with exact byte comparison, unlike the section and key names, which
// match without regard to ASCII case.
struct WriteBatch {
  std::string FileName;
  int Depth = 0;
  std::vector<RecordedWrite> Writes;
};

struct BatchTable {
  std::vector<WriteBatch> Open;
};

// NOTE: never destroyed, like the file's snapshot: the store at process exit
// runs in the static objects' destructors.
BatchTable& Batches() {
  static BatchTable* table = new BatchTable;
  return *table;
}

// The pointer goes into the table's vector, so it holds only until a batch is added or erased.
WriteBatch* FindBatch(std::string_view fileName) {
  std::vector<WriteBatch>& open = Batches().Open;
  auto batch = std::find_if(open.begin(), open.end(), [&](const WriteBatch& b) { return b.FileName == fileName; });
  return batch == open.end() ? nullptr : &*batch;
}

}  // namespace

// Opens of the same name nest: a second one only raises Depth and adds to the same list of writes.
void OpenProfileWriteBatch(std::string_view fileName) {
  WriteBatch* batch = FindBatch(fileName);
  if (batch == nullptr) batch = &Batches().Open.emplace_back(WriteBatch{std::string(fileName), 0, {}});
  ++batch->Depth;
}

bool RecordBatchedWrite(std::string_view fileName, ProfileWrite write) {
  WriteBatch* batch = FindBatch(fileName);
  if (batch == nullptr) return false;
  // Both names are taken before the write is moved from below.
  std::string sectionName = ProfileNameKey(write.Section);
  std::string keyName = ProfileNameKey(write.Key);
  batch->Writes.push_back({std::move(write), std::move(sectionName), std::move(keyName)});
  return true;
}

const ProfileWrite* FindBatchedWrite(std::string_view fileName, std::string_view section, std::string_view key) {
  const WriteBatch* batch = FindBatch(fileName);
  if (batch == nullptr) return nullptr;
  const std::string sectionName = ProfileNameKey(section);
  const std::string keyName = ProfileNameKey(key);
  // Newest first, so of two writes to one key the later is found. The result points into the batch
  // and is invalid once another write is recorded or the batch closes.
  for (auto write = batch->Writes.rbegin(); write != batch->Writes.rend(); ++write) {
    if (write->SectionName == sectionName && write->KeyName == keyName) return &write->Write;
  }
  return nullptr;
}

BatchClose CloseProfileWriteBatch(std::string_view fileName, std::vector<ProfileWrite>& writes) {
  WriteBatch* batch = FindBatch(fileName);
  if (batch == nullptr) return BatchClose::NotOpen;
  // After two opens, the first close leaves Depth at 1 and `writes` untouched; the second reaches
  // 0 and hands everything over.
  if (--batch->Depth > 0) return BatchClose::StillOpen;
  writes.clear();
  // Repeated writes to a key are all kept, in recorded order.
  for (RecordedWrite& recorded : batch->Writes) writes.push_back(std::move(recorded.Write));
  std::vector<WriteBatch>& open = Batches().Open;
  // Erased last, since `batch` points into this vector; its offset from the start gives the
  // iterator.
  open.erase(open.begin() + (batch - open.data()));
  return BatchClose::Closed;
}
