// The profile functions over real files: where the file lives, what a read
// gives, and that a write changes the named value and nothing else, or, when
// it cannot be done, nothing at all.
#include "platform/win32/test_hooks.h"
#include "platform/win32/win32.h"
#include "tests/settings/config_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

constexpr const char* Ini = "zorvane.ini";

// Reads a key with a large buffer; "<default>" stands for the default text.
std::string ReadKey(const char* section, const char* key, const char* fileName = Ini) {
  char buffer[4096];
  GetPrivateProfileStringA(section, key, "<default>", buffer, sizeof buffer, fileName);
  return buffer;
}

// The "nobody" account that an unprivileged child runs as, when the tests
// run as root (root may write anywhere, so it cannot see a write refused).
constexpr uid_t Nobody = 65534;

// Drops to "nobody" when running as root; the caller is a child process.
bool BecomeUnprivileged() {
  if (geteuid() != 0) return true;
  return setgid(Nobody) == 0 && setuid(Nobody) == 0;
}

using ProfileFileTest = ConfigDirectoryTest;

struct PlacementCase {
  const char* Behaviour;
  const char* XdgConfigHome;  // nullptr: unset; relative values are made relative to the scratch directory
  const char* ExpectedUnderScratch;
};

const PlacementCase PlacementCases[] = {
    {"XDG_CONFIG_HOME names the directory, made with its parents", "/a/b/xdg", "a/b/xdg/zorvane.ini"},
    {"an empty XDG_CONFIG_HOME means $HOME/.config", "", "home/.config/zorvane.ini"},
    {"an unset XDG_CONFIG_HOME means $HOME/.config", nullptr, "home/.config/zorvane.ini"},
    {"a relative XDG_CONFIG_HOME is not used", "relative/xdg", "home/.config/zorvane.ini"},
};

TEST_F(ProfileFileTest, FileLivesInTheUsersConfigurationDirectory) {
  for (const PlacementCase& c : PlacementCases) {
    std::filesystem::remove_all(m_ScratchDir);
    std::filesystem::create_directories(m_ScratchDir);
    setenv("HOME", (m_ScratchDir + "/home").c_str(), 1);
    if (c.XdgConfigHome == nullptr) {
      unsetenv("XDG_CONFIG_HOME");
    } else if (c.XdgConfigHome[0] == '/') {
      setenv("XDG_CONFIG_HOME", (m_ScratchDir + c.XdgConfigHome).c_str(), 1);
    } else {
      setenv("XDG_CONFIG_HOME", c.XdgConfigHome, 1);
    }
    // A read of a missing file gives the default and creates nothing.
    EXPECT_EQ(ReadKey("S", "k"), "<default>") << c.Behaviour;
    EXPECT_EQ(ListDirectory(m_ScratchDir), "") << c.Behaviour;

    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", Ini)) << c.Behaviour;
    std::string expected = m_ScratchDir + "/" + c.ExpectedUnderScratch;
    EXPECT_EQ(ReadWholeFile(expected), "[S]\nk=v\n") << c.Behaviour;
    EXPECT_EQ(ReadKey("S", "k"), "v") << c.Behaviour;
    struct stat info;
    ASSERT_EQ(stat(std::filesystem::path(expected).parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << c.Behaviour << ": a created configuration directory is private";
  }
}

TEST_F(ProfileFileTest, NoHomeAndNoConfigDirectoryMeansNoFile) {
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", Ini));
  EXPECT_EQ(ReadKey("S", "k"), "<default>");
}

TEST_F(ProfileFileTest, NameThatIsNotABareFileNameReachesNoFile) {
  std::string configDir = m_ConfigDir + "/inner";
  setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
  WriteWholeFile(configDir + "/zorvane.ini", "[S]\nk=inside\n");
  WriteWholeFile(m_ConfigDir + "/outside.ini", "[S]\nk=outside\n");
  WriteWholeFile(configDir + "/sub/x.ini", "[S]\nk=sub\n");
  for (const char* name : {"../outside.ini", "sub/x.ini", "/etc/zorvane.ini", "..", ".", "", "zorvane.ini/"}) {
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "changed", name)) << name;
    EXPECT_EQ(ReadKey("S", "k", name), "<default>") << name;
  }
  EXPECT_EQ(ReadKey("S", "k", nullptr), "<default>");
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "changed", nullptr));
  EXPECT_EQ(ReadWholeFile(m_ConfigDir + "/outside.ini"), "[S]\nk=outside\n");
  EXPECT_EQ(ReadWholeFile(configDir + "/sub/x.ini"), "[S]\nk=sub\n");
  EXPECT_EQ(ReadWholeFile(configDir + "/zorvane.ini"), "[S]\nk=inside\n");
  EXPECT_EQ(ListDirectory(m_ConfigDir), "inner outside.ini");
  EXPECT_EQ(ListDirectory(configDir), "sub zorvane.ini");
}

TEST_F(ProfileFileTest, ReadGivesTheValueTheDefaultOrEmptyText) {
  WriteWholeFile(m_IniPath, "[ZorvaneSaver]\nEmpty=\nBlank=   \nRotation = 12.5 \n[Other]\nOnly=1\n");
  char buffer[260];
  struct Case {
    const char* Section;
    const char* Key;
    const char* Default;
    const char* Expected;
  };
  const Case cases[] = {
      {"ZorvaneSaver", "Rotation", "0.0", "12.5"},   {"zorvanesaver", "ROTATION", "0.0", "12.5"},
      {"ZorvaneSaver", "Empty", "dflt", ""},         {"ZorvaneSaver", "Blank", "dflt", ""},
      {"ZorvaneSaver", "Missing", "dflt", "dflt"},   {"ZorvaneSaver", "Only", "dflt", "dflt"},
      {"NoSuchSection", "Rotation", "dflt", "dflt"}, {"ZorvaneSaver", "Missing", nullptr, ""},
  };
  for (const Case& c : cases) {
    std::memset(buffer, 'x', sizeof buffer);
    DWORD copied = GetPrivateProfileStringA(c.Section, c.Key, c.Default, buffer, sizeof buffer, Ini);
    EXPECT_STREQ(buffer, c.Expected) << c.Section << "." << c.Key;
    EXPECT_EQ(copied, std::strlen(c.Expected)) << c.Section << "." << c.Key;
  }
}

TEST_F(ProfileFileTest, ReadCutsALongValueToTheBuffer) {
  std::string value(300, 'p');
  WriteWholeFile(m_IniPath, "[S]\nk=" + value + "\n");
  char buffer[260];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, sizeof buffer, Ini), 259u);
  EXPECT_EQ(std::string(buffer), value.substr(0, 259));

  // The default text is cut the same way.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetPrivateProfileStringA("S", "missing", value.c_str(), buffer, 4, Ini), 3u);
  EXPECT_STREQ(buffer, "ppp");

  // A buffer of one byte holds only the terminator; none is not written.
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, 1, Ini), 0u);
  EXPECT_STREQ(buffer, "");
  buffer[0] = 'x';
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, 0, Ini), 0u);
  EXPECT_EQ(buffer[0], 'x');
}

TEST_F(ProfileFileTest, WriteKeepsEveryOtherByteOfTheFile) {
  // Comments, blank lines, other sections, unknown keys, CRLF, odd spacing,
  // junk bytes, a megabyte line and no final line ending.
  std::string longLine(1 << 20, 'm');
  std::string before =
      "; the user's own notes\r\n\r\n[Other]\r\nRotation = other's\r\n"
      "\x01\xff junk\0 with NUL\r\n"s +
      "[ZorvaneSaver]\r\n  rotation =  1.0  \r\nMyOwnKey=yes\r\n\r\n; next\r\n[Last]\r\nlong=" + longLine;
  WriteWholeFile(m_IniPath, before);

  EXPECT_TRUE(WritePrivateProfileStringA("ZorvaneSaver", "Rotation", "2.500000", Ini));
  EXPECT_TRUE(WritePrivateProfileStringA("ZorvaneSaver", "NumParticles", "1000", Ini));
  EXPECT_TRUE(WritePrivateProfileStringA("Added", "Key", "x", Ini));
  std::string expected =
      "; the user's own notes\r\n\r\n[Other]\r\nRotation = other's\r\n"
      "\x01\xff junk\0 with NUL\r\n"s +
      "[ZorvaneSaver]\r\n  rotation =  2.500000  \r\nMyOwnKey=yes\r\nNumParticles=1000\r\n"
      "\r\n; next\r\n[Last]\r\nlong=" +
      longLine + "\r\n[Added]\r\nKey=x";
  EXPECT_TRUE(ReadWholeFile(m_IniPath) == expected) << "the file's text changed beyond the written values";
  EXPECT_EQ(ReadKey("Other", "Rotation"), "other's");
  EXPECT_EQ(ReadKey("ZorvaneSaver", "Rotation"), "2.500000");
  EXPECT_TRUE(ReadKey("Last", "long") == longLine.substr(0, 4095)) << "a read of the long line is cut to the buffer";
  EXPECT_EQ(ListDirectory(m_ConfigDir), "zorvane.ini") << "no temporary file stays behind";
}

TEST_F(ProfileFileTest, ValueWithLineBreaksCannotAddLines) {
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "first\n[Evil]\r\nk=injected", Ini));
  EXPECT_EQ(ReadWholeFile(m_IniPath), "[S]\nk=first\n");
  EXPECT_EQ(ReadKey("Evil", "k"), "<default>");
}

TEST_F(ProfileFileTest, BinaryJunkIsReadAndWrittenAroundWithoutLoss) {
  std::string junk;
  unsigned state = 12345;
  for (int i = 0; i < 100000; ++i) {
    state = state * 1103515245u + 12345u;
    junk.push_back(static_cast<char>(state >> 16));
  }
  WriteWholeFile(m_IniPath, junk);
  std::string junkValue = ReadKey("ZorvaneSaver", "Rotation");  // whatever it finds, without a crash
  EXPECT_TRUE(WritePrivateProfileStringA("Zorvane Fresh", "Key", "value", Ini));
  EXPECT_EQ(ReadKey("Zorvane Fresh", "Key"), "value");
  std::string after = ReadWholeFile(m_IniPath);
  ASSERT_GE(after.size(), junk.size());
  EXPECT_TRUE(after.compare(0, junk.size(), junk) == 0) << "the junk before the new section changed";
  EXPECT_EQ(ReadKey("ZorvaneSaver", "Rotation"), junkValue);
}

TEST_F(ProfileFileTest, WriteKeepsTheFilesPermissionsAndSymbolicLink) {
  WriteWholeFile(m_IniPath, "[S]\nk=1\n");
  chmod(m_IniPath.c_str(), 0640);
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "2", Ini));
  struct stat info;
  ASSERT_EQ(stat(m_IniPath.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // A dotfiles manager's link stays a link; the file it points to changes.
  std::string target = m_ScratchDir + "/dotfiles/zorvane.ini";
  WriteWholeFile(target, "[S]\nk=linked\n");
  std::filesystem::remove(m_IniPath);
  std::filesystem::create_symlink(target, m_IniPath);
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "3", Ini));
  EXPECT_TRUE(std::filesystem::is_symlink(m_IniPath));
  EXPECT_EQ(ReadWholeFile(target), "[S]\nk=3\n");
  EXPECT_EQ(ListDirectory(m_ScratchDir + "/dotfiles"), "zorvane.ini");
}

TEST_F(ProfileFileTest, SomethingElseInTheFilesPlaceIsLeftAlone) {
  std::filesystem::create_directories(m_IniPath);  // a directory named zorvane.ini
  EXPECT_EQ(ReadKey("S", "k"), "<default>");
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", Ini));
  EXPECT_TRUE(std::filesystem::is_directory(m_IniPath));
  std::filesystem::remove(m_IniPath);

  // A FIFO would block a plain open for reading; neither call may hang on it.
  ASSERT_EQ(mkfifo(m_IniPath.c_str(), 0600), 0);
  EXPECT_EQ(ReadKey("S", "k"), "<default>");
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", Ini));
  EXPECT_EQ(ListDirectory(m_ConfigDir), "zorvane.ini");
}

TEST_F(ProfileFileTest, FullDiskLeavesTheOldFileWhole) {
  const std::string before = "[ZorvaneSaver]\nRotation=1.000000\nNumParticles=1000\n[Other]\nx=1\n";
  WriteWholeFile(m_IniPath, before);
  // NOTE: a file size limit makes writes fail as a full disk does, without a
  // disk of our own to fill.
  int status = RunInChild([] {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    return WritePrivateProfileStringA("ZorvaneSaver", "Rotation", "2.000000", Ini) == FALSE;
  });
  EXPECT_EQ(status, 0) << "the failed write must report FALSE";
  EXPECT_EQ(ReadWholeFile(m_IniPath), before);
  EXPECT_EQ(ListDirectory(m_ConfigDir), "zorvane.ini") << "the temporary file is removed";
}

// The signal disposition of SIGXFSZ, as a comparable value.
void* FileSizeSignalDisposition() {
  struct sigaction current {};
  sigaction(SIGXFSZ, nullptr, &current);
  return reinterpret_cast<void*>(current.sa_handler);
}

void RecordFileSizeSignal(int) {}

struct FileSizeLimitCase {
  const char* Behaviour;
  bool ExistingFile;
  rlim_t Limit;              // bytes a file may hold
  void (*Disposition)(int);  // what SIGXFSZ does before and after the write
};

const FileSizeLimitCase FileSizeLimitCases[] = {
    {"a fresh file under a limit of 0 bytes", false, 0, SIG_DFL},
    {"an existing file under a limit of 0 bytes", true, 0, SIG_DFL},
    {"an existing file that the write would grow past the limit", true, 40, SIG_DFL},
    {"a handler of the program's own is given back", true, 0, RecordFileSizeSignal},
};

// A file-size limit (or a quota that acts the same way) makes the write fail
// as a full disk does: the signal the limit raises ends nothing, the old file
// stays whole, no temporary file stays, and the signal's disposition is what
// it was before, also for programs that the process runs afterwards.
TEST_F(ProfileFileTest, FileSizeLimitFailsTheWriteAndNothingMore) {
  const std::string before = "[ZorvaneSaver]\nRotation=1.000000\nNumParticles=1000\n";
  for (const FileSizeLimitCase& c : FileSizeLimitCases) {
    std::filesystem::remove_all(m_ConfigDir);
    if (c.ExistingFile) WriteWholeFile(m_IniPath, before);
    const FileSizeLimitCase* current = &c;
    int status = RunInChild([current] {
      std::signal(SIGXFSZ, current->Disposition);
      struct rlimit limit = {current->Limit, current->Limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
      BOOL written = WritePrivateProfileStringA("ZorvaneSaver", "Rotation", "2.000000 and a longer text", Ini);
      return written == FALSE && FileSizeSignalDisposition() == reinterpret_cast<void*>(current->Disposition);
    });
    EXPECT_EQ(status, 0) << c.Behaviour << ": the write reports FALSE, the process lives on (100: it was killed)";
    EXPECT_EQ(ReadWholeFile(m_IniPath), c.ExistingFile ? before : "<missing>") << c.Behaviour;
    EXPECT_EQ(ListDirectory(m_ConfigDir), c.ExistingFile ? "zorvane.ini" : "") << c.Behaviour << ": no temporary file";
  }
}

// A process that creates a file by name, locks it (as a writer locks its
// temporary file while it writes) and waits; Kill ends it the hard way.
class FileLockHolder {
 public:
  explicit FileLockHolder(const std::string& path) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    m_Pid = fork();
    if (m_Pid == 0) {
      int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
      bool locked = fd >= 0 && flock(fd, LOCK_EX) == 0 && write(fd, "[ZorvaneSav", 11) == 11;
      char byte = locked ? 'y' : 'n';
      (void)!write(ready[1], &byte, 1);
      for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y') << path;
    close(ready[0]);
  }
  ~FileLockHolder() { Kill(); }
  void Kill() {
    if (m_Pid <= 0) return;
    kill(m_Pid, SIGKILL);
    waitpid(m_Pid, nullptr, 0);
    m_Pid = -1;
  }

 private:
  pid_t m_Pid = -1;
};

// Leaves what a writer killed in the middle of its write leaves (kill -9, a
// power cut): its temporary file, held by nobody. Gives the file's name.
std::string LeaveTemporaryOfKilledWriter(const std::string& configDir) {
  const std::string before = ListDirectory(configDir);
  pid_t writer = fork();
  if (writer == 0) {
    TestHookProfileTemporaryCreated([](const char*) { raise(SIGKILL); });
    WritePrivateProfileStringA("S", "k", "never written", Ini);
    _exit(0);
  }
  int status = 0;
  waitpid(writer, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  for (const auto& entry : std::filesystem::directory_iterator(configDir)) {
    std::string name = entry.path().filename().string();
    if (before.find(name) == std::string::npos) return name;
  }
  ADD_FAILURE() << "the killed writer left no temporary file";
  return "";
}

// Temporary files of writers that were killed stay behind; the next write
// that holds the directory's lock removes them, but never one that a live
// writer holds, nor any file that is not unmistakably a temporary file of
// ours: a user's own files named like the file, and temporary files of the
// naming before (whose names users' files can have), stay.
TEST_F(ProfileFileTest, WriteRemovesTheTemporaryFilesOfKilledWritersOnly) {
  WriteWholeFile(m_IniPath, "[S]\nk=1\n");
  const std::string killed1 = LeaveTemporaryOfKilledWriter(m_ConfigDir);
  const std::string killed2 = LeaveTemporaryOfKilledWriter(m_ConfigDir);
  ASSERT_NE(killed1, killed2);
  const std::string ours = ".zorvane.ini.zorvane-temporary-";
  FileLockHolder live(m_ConfigDir + "/" + ours + "L1veAa");
  // Files of the user's, some with names of our naming before, and names
  // that are not quite ours.
  const std::vector<std::string> usersFiles = {".other.ini.abcdef",   ".zorvane.ini.2024ab", ".zorvane.ini.OLD001",
                                               ".zorvane.ini.backup", ".zorvane.ini.bak",    ".zorvane.ini.Kd83Js",
                                               "zorvane.ini.abcdef",  ours + "abc1234",      ours + "ab-def"};
  for (const std::string& name : usersFiles) WriteWholeFile(m_ConfigDir + "/" + name, "mine");
  std::vector<std::string> kept = usersFiles;
  {
    // A temporary file of the naming before, of a writer killed then.
    FileLockHolder killedBefore(m_ConfigDir + "/.zorvane.ini.000000");
  }
  kept.push_back(".zorvane.ini.000000");
  // Our name on what no writer of ours makes: a directory, a link, a file
  // with a second name elsewhere, another account's file.
  std::filesystem::create_directory(m_ConfigDir + "/" + ours + "D1rect");
  WriteWholeFile(m_ScratchDir + "/elsewhere", "linked");
  std::filesystem::create_symlink(m_ScratchDir + "/elsewhere", m_ConfigDir + "/" + ours + "Link00");
  WriteWholeFile(m_ScratchDir + "/hard", "hard");
  ASSERT_EQ(link((m_ScratchDir + "/hard").c_str(), (m_ConfigDir + "/" + ours + "Hard00").c_str()), 0);
  kept.insert(kept.end(), {ours + "D1rect", ours + "Link00", ours + "Hard00", "zorvane.ini"});
  if (geteuid() == 0) {
    WriteWholeFile(m_ConfigDir + "/" + ours + "Other0", "nobody's");
    ASSERT_EQ(chown((m_ConfigDir + "/" + ours + "Other0").c_str(), Nobody, Nobody), 0);
    kept.push_back(ours + "Other0");
  }
  auto listOf = [](std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : " ") + name;
    return list;
  };

  std::vector<std::string> keptWithLive = kept;
  keptWithLive.push_back(ours + "L1veAa");
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "2", Ini));
  EXPECT_EQ(ReadWholeFile(m_IniPath), "[S]\nk=2\n");
  EXPECT_EQ(ListDirectory(m_ConfigDir), listOf(keptWithLive))
      << "the killed writers' files " << killed1 << " and " << killed2 << " go, the rest stays";
  EXPECT_EQ(ReadWholeFile(m_ScratchDir + "/elsewhere"), "linked");
  EXPECT_EQ(ReadWholeFile(m_ScratchDir + "/hard"), "hard");

  live.Kill();
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "3", Ini));
  EXPECT_EQ(ListDirectory(m_ConfigDir), listOf(kept)) << "once its writer is gone, the held temporary file goes too";
  for (const std::string& name : usersFiles) EXPECT_EQ(ReadWholeFile(m_ConfigDir + "/" + name), "mine") << name;
}

// What happens to a writer's temporary file between its creation and its
// lock, when another process that removes stale temporary files gets there
// first.
struct TemporaryRaceCase {
  const char* Behaviour;
  bool PutAnotherFileInItsPlace;
};

const TemporaryRaceCase TemporaryRaceCases[] = {
    {"the fresh temporary file is removed", false},
    {"the fresh temporary file is removed and another file takes its name", true},
};

struct TemporaryRace {
  std::vector<std::string> Seen;  // the temporary files made, in order
  bool PutAnotherFile = false;
};
TemporaryRace g_Race;

// Plays the process that removed the temporary file before it was locked.
void RemoveFreshTemporary(const char* path) {
  g_Race.Seen.push_back(path);
  if (g_Race.Seen.size() > 1) return;
  unlink(path);
  if (g_Race.PutAnotherFile) WriteWholeFile(path, "another's");
}

TEST_F(ProfileFileTest, WriterWhoseTemporaryFileWasTakenAwayStartsOver) {
  for (const TemporaryRaceCase& c : TemporaryRaceCases) {
    std::filesystem::remove_all(m_ConfigDir);
    WriteWholeFile(m_IniPath, "[S]\nk=1\n");
    g_Race.Seen.clear();
    g_Race.PutAnotherFile = c.PutAnotherFileInItsPlace;
    TestHookProfileTemporaryCreated(RemoveFreshTemporary);
    BOOL written = WritePrivateProfileStringA("S", "k", "2", Ini);
    TestHookProfileTemporaryCreated(nullptr);
    EXPECT_TRUE(written) << c.Behaviour;
    EXPECT_EQ(g_Race.Seen.size(), 2u) << c.Behaviour << ": a second temporary file";
    EXPECT_EQ(ReadWholeFile(m_IniPath), "[S]\nk=2\n") << c.Behaviour;
    if (c.PutAnotherFileInItsPlace) {
      ASSERT_FALSE(g_Race.Seen.empty());
      EXPECT_EQ(ReadWholeFile(g_Race.Seen[0]), "another's") << c.Behaviour << ": the other file is not touched";
      EXPECT_EQ(ListDirectory(m_ConfigDir), std::filesystem::path(g_Race.Seen[0]).filename().string() + " zorvane.ini");
    } else {
      EXPECT_EQ(ListDirectory(m_ConfigDir), "zorvane.ini") << c.Behaviour;
    }
  }
}

// Bytes this process has read from files so far (read system calls).
long long BytesReadSoFar() {
  std::string io = ReadWholeFile("/proc/self/io");
  std::size_t at = io.find("rchar:");
  return at == std::string::npos ? -1 : std::atoll(io.c_str() + at + 6);
}

// File times are taken from a clock that ticks every few milliseconds; a file
// whose last change is older than that can be told apart from any later one.
void LetTheFileAge() { usleep(300 * 1000); }

// The twenty keys of the settings are read one by one: a large file that does
// not change between the reads is read from disk once, not twenty times.
TEST_F(ProfileFileTest, ConsecutiveReadsOfAnUnchangedFileReadItOnce) {
  std::string text;
  const std::string comment = "; " + std::string(76, 'c') + "\n";
  while (text.size() < (8u << 20)) text += comment;
  text += "[Other]\nk0=other\n[ZorvaneSaver]\n";
  for (int i = 0; i < 20; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i * 7) + "\n";
  WriteWholeFile(m_IniPath, text);
  LetTheFileAge();

  long long before = BytesReadSoFar();
  ASSERT_GE(before, 0);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(ReadKey("ZorvaneSaver", ("k" + std::to_string(i)).c_str()), std::to_string(i * 7));
  }
  EXPECT_EQ(ReadKey("other", "K0"), "other");
  long long read = BytesReadSoFar() - before;
  EXPECT_LT(read, 2 * static_cast<long long>(text.size()))
      << read << " bytes read for 21 keys of a file of " << text.size();
}

struct FileChangeCase {
  const char* Behaviour;
  std::function<void(const std::string& path)> Change;  // turns k=1 into k=2 of the same length
};

// Opens a file for writing in place, without truncating it.
void OverwriteInPlace(const std::string& path, const std::string& text) {
  int fd = open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
  close(fd);
}

const FileChangeCase FileChangeCases[] = {
    {"rewritten in place, same size", [](const std::string& path) { OverwriteInPlace(path, "[S]\nk=2\n"); }},
    {"rewritten in place with its modification time put back",
     [](const std::string& path) {
       struct stat info;
       ASSERT_EQ(stat(path.c_str(), &info), 0);
       OverwriteInPlace(path, "[S]\nk=2\n");
       struct timespec times[2] = {info.st_atim, info.st_mtim};
       ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
     }},
    {"replaced by another file of the same size",
     [](const std::string& path) {
       WriteWholeFile(path + ".new", "[S]\nk=2\n");
       ASSERT_EQ(rename((path + ".new").c_str(), path.c_str()), 0);
     }},
    {"cut and written longer", [](const std::string& path) { WriteWholeFile(path, "[S]\nk=2\nj=3\n"); }},
    {"written by this process", [](const std::string&) { WritePrivateProfileStringA("S", "k", "2", Ini); }},
};

// A file that changed between two reads, by whatever means, is read again.
TEST_F(ProfileFileTest, AChangedFileIsReadAgain) {
  for (const FileChangeCase& c : FileChangeCases) {
    WriteWholeFile(m_IniPath, "[S]\nk=1\n");
    LetTheFileAge();
    EXPECT_EQ(ReadKey("S", "k"), "1") << c.Behaviour;
    EXPECT_EQ(ReadKey("S", "k"), "1") << c.Behaviour;
    c.Change(m_IniPath);
    EXPECT_EQ(ReadKey("S", "k"), "2") << c.Behaviour;
  }
}

// A file rewritten in place right after it was read can carry the same times
// as before (the clock has not ticked yet): such a file is always read again.
TEST_F(ProfileFileTest, AFileRewrittenWithinOneClockTickIsReadAgain) {
  WriteWholeFile(m_IniPath, "[S]\nk=00\n");
  for (int i = 1; i < 200; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "[S]\nk=%02d\n", i % 100);
    OverwriteInPlace(m_IniPath, text);
    ASSERT_EQ(ReadKey("S", "k"), std::string(text + 6, 2)) << "round " << i;
  }
}

// A directory tree that an unprivileged child can reach: the scratch space
// belongs to the test's user alone.
class UnprivilegedProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zorvane-profile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Root = pattern;
    chmod(m_Root.c_str(), 0755);
    m_ConfigDir = m_Root + "/config";
    m_IniPath = m_ConfigDir + "/zorvane.ini";
    setenv("XDG_CONFIG_HOME", m_ConfigDir.c_str(), 1);
  }
  void TearDown() override {
    chmod(m_ConfigDir.c_str(), 0755);
    std::error_code ignored;
    std::filesystem::remove_all(m_Root, ignored);
  }
  // Hands a path to the child's user when the tests run as root.
  void GiveToChild(const std::string& path) {
    if (geteuid() == 0) {
      ASSERT_EQ(chown(path.c_str(), Nobody, Nobody), 0);
    }
  }
  std::string m_Root;
  std::string m_ConfigDir;
  std::string m_IniPath;
};

TEST_F(UnprivilegedProfileTest, ReadOnlyDirectoryLeavesTheOldFileWhole) {
  const std::string before = "[ZorvaneSaver]\nRotation=1.000000\n; kept\n";
  WriteWholeFile(m_IniPath, before);
  GiveToChild(m_IniPath);  // the file itself is writable, its directory is not
  chmod(m_ConfigDir.c_str(), 0555);
  int status = RunInChild([] {
    return BecomeUnprivileged() && WritePrivateProfileStringA("ZorvaneSaver", "Rotation", "2.000000", Ini) == FALSE &&
           ReadKey("ZorvaneSaver", "Rotation") == "1.000000";
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadWholeFile(m_IniPath), before);
  EXPECT_EQ(ListDirectory(m_ConfigDir), "zorvane.ini");
}

TEST_F(UnprivilegedProfileTest, ReadOnlyFileIsNotReplaced) {
  const std::string before = "[ZorvaneSaver]\nRotation=1.000000\n";
  WriteWholeFile(m_IniPath, before);
  GiveToChild(m_ConfigDir);  // the directory is writable, the file is not
  GiveToChild(m_IniPath);
  chmod(m_IniPath.c_str(), 0444);
  int status = RunInChild([] {
    return BecomeUnprivileged() && WritePrivateProfileStringA("ZorvaneSaver", "Rotation", "2.000000", Ini) == FALSE;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadWholeFile(m_IniPath), before);
  EXPECT_EQ(ListDirectory(m_ConfigDir), "zorvane.ini");
}

}  // namespace
