// A write outlives a power cut once it has returned: the temporary file is
// flushed to disk before the rename, and the directory after it, since the
// new name is only on disk once the directory is. This program's own fsync
// stands in for the C library's, notes what each call flushed and what the
// settings file held at that moment, and calls the real one.
#include "platform/win32/win32.h"
#include "tests/settings/config_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

struct Flush {
  bool Directory;
  ino_t Inode;
  std::string FileThen;  // the settings file's text when the flush was asked for
};

// The flushes asked for while a settings file is watched.
struct FlushWatch {
  std::string File;  // none while empty
  std::vector<Flush> Flushes;
};
FlushWatch g_Watch;

}  // namespace

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  struct stat info;
  if (!g_Watch.File.empty() && fstat(fd, &info) == 0) {
    g_Watch.Flushes.push_back({S_ISDIR(info.st_mode), info.st_ino, ReadWholeFile(g_Watch.File)});
  }
  return real(fd);
}

namespace {

using ProfileDurabilityTest = ConfigDirectoryTest;

TEST_F(ProfileDurabilityTest, TheDirectoryIsFlushedAfterTheRename) {
  for (const char* before : {"<missing>", "[ZorvaneSaver]\nRotation=1.000000\n"}) {
    std::filesystem::remove_all(m_ConfigDir);
    if (std::string(before) != "<missing>") WriteWholeFile(m_IniPath, before);
    g_Watch.Flushes.clear();
    g_Watch.File = m_IniPath;
    BOOL written = WritePrivateProfileStringA("ZorvaneSaver", "Rotation", "2.000000", "zorvane.ini");
    g_Watch.File.clear();
    ASSERT_TRUE(written);
    const std::string after = ReadWholeFile(m_IniPath);
    struct stat directory;
    ASSERT_EQ(stat(m_ConfigDir.c_str(), &directory), 0);

    bool fileFlushedBeforeRename = false;
    bool directoryFlushedAfterRename = false;
    for (const Flush& flush : g_Watch.Flushes) {
      if (!flush.Directory && flush.FileThen == before) fileFlushedBeforeRename = true;
      if (flush.Directory && flush.Inode == directory.st_ino && flush.FileThen == after) {
        directoryFlushedAfterRename = true;
      }
    }
    EXPECT_TRUE(fileFlushedBeforeRename) << before;
    EXPECT_TRUE(directoryFlushedAfterRename) << before << ": " << g_Watch.Flushes.size() << " flushes";
  }
}

}  // namespace
