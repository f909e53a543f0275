// The profile file's text as last read, and when it is read again
// (profile_snapshot.h; the layer's notes: platform/README.md).
#include "platform/profile/profile_snapshot.h"

#include "platform/profile/file_descriptor.h"

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// File times come from a clock that ticks every few milliseconds: a change
// made within one tick after a read can leave every time as it was. A file
// whose change time is older than this (many ticks) when it is read cannot
// look the same after any later change.
constexpr long long RecentChangeNanoseconds = 100'000'000;

struct FileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
  timespec Changed{};
};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool SameIdentity(const FileIdentity& a, const FileIdentity& b) {
  return a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size && SameTime(a.Modified, b.Modified) &&
         SameTime(a.Changed, b.Changed);
}

long long Nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

struct SnapshotCache {
  ProfileFileSnapshot Snapshot;
  std::string Path;
  FileIdentity Identity;
  bool Reusable = false;  // the text may stand for the file while its identity holds

  void Reset(bool releaseMemory) {
    Reusable = false;
    Path.clear();
    Snapshot.Clear(releaseMemory);
  }
};

// NOTE: never destroyed, so the store at process exit, which runs in the
// static objects' destructors, finds it whatever their order.
SnapshotCache& Cache() {
  static SnapshotCache* cache = new SnapshotCache;
  return *cache;
}

}  // namespace

const ProfileSectionIndex& ProfileFileSnapshot::Section(std::string_view section) const {
  std::string name = ProfileNameKey(section);
  auto index = m_Sections.find(name);
  if (index == m_Sections.end()) index = m_Sections.emplace(name, ProfileSectionIndex(m_Text, section)).first;
  return index->second;
}

std::optional<ProfileValueSpan> ProfileFileSnapshot::Find(std::string_view section, std::string_view key) const {
  return Section(section).Find(m_Text, key);
}

const ProfileFileSnapshot& ReadProfileFile(const std::string& path) {
  SnapshotCache& cache = Cache();
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // NOTE: O_NONBLOCK so that a FIFO in the file's place cannot hang the open.
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  const int openError = errno;
  struct stat info;
  bool regular = file.Get() >= 0 && fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode);
  FileIdentity identity;
  if (regular) {
    identity = {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    if (cache.Reusable && cache.Path == path && SameIdentity(cache.Identity, identity)) return cache.Snapshot;
  }

  cache.Reset(false);
  ProfileFileSnapshot& snapshot = cache.Snapshot;
  cache.Path = path;
  if (file.Get() < 0) {
    snapshot.m_State =
        (openError == ENOENT) ? ProfileFileSnapshot::FileState::Missing : ProfileFileSnapshot::FileState::Unreadable;
    return snapshot;
  }
  snapshot.m_State = ProfileFileSnapshot::FileState::Unreadable;
  if (!regular) return snapshot;
  snapshot.m_Mode = info.st_mode & 07777;
  std::string& text = snapshot.m_Text;
  if (info.st_size > 0) text.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[65536];
  for (;;) {
    ssize_t got = read(file.Get(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      text.clear();
      return snapshot;
    }
    if (got == 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  snapshot.m_State = ProfileFileSnapshot::FileState::Read;
  cache.Identity = identity;
  cache.Reusable = static_cast<off_t>(text.size()) == info.st_size &&
                   Nanoseconds(info.st_ctim) + RecentChangeNanoseconds < Nanoseconds(now);
  return snapshot;
}

void ProfileFileSnapshot::Clear(bool releaseMemory) {
  m_State = FileState::Missing;
  m_Text.clear();
  if (releaseMemory) m_Text.shrink_to_fit();
  m_Mode = 0600;
  m_Sections.clear();
}

void ForgetProfileFile() { Cache().Reset(true); }
