// A batch of profile writes: the file it leaves holds exactly the bytes that
// the same writes done one by one leave, whatever the file held before; it
// is written once, and not at all when nothing changes; reads in the batch
// see its writes; a key another process writes in the meantime is kept; a
// batch that cannot be written changes nothing.
#include "platform/profile/profile_text.h"
#include "platform/win32/test_hooks.h"
#include "platform/win32/win32.h"
#include "tests/settings/config_directory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

constexpr const char* Ini = "zorvane.ini";

struct Write {
  const char* Section;
  const char* Key;
  const char* Value;
};

// A store of the saver's keys with other writes among them: keys that are
// there and keys that are not, names in other cases and with blanks, values
// with blanks and line breaks, a key written twice, other sections (one of
// them new) in between, and a key that cannot be written.
const Write Writes[] = {
    {"ZorvaneSaver", "Rotation", "12.500000"},
    {"ZorvaneSaver", "AnimateRotation", "1"},
    {"ZorvaneSaver", "RotationAnimationSpeed", "3"},
    {"ZorvaneSaver", "DeltaAngle", "  spaced value \t"},
    {"Other", "x", "changed"},
    {"ZorvaneSaver", "AnimateDeltaAngle", "0"},
    {"zorvanesaver", "deltaangle", "90.000000"},
    {" ZorvaneSaver ", " NumParticles ", "1000"},
    {"New Section", "first", "1"},
    {"ZorvaneSaver", "[not a key", "refused"},
    {"New Section", "second", "2"},
    {"ZorvaneSaver", "TextureFileName", "two\nlines"},
    {"ZorvaneSaver", "MinParticleSize", ""},
    {"ZorvaneSaver", "Rotation", "0.000000"},
    {"ZorvaneSaver", "AlphaTextureFileName", "defaulta.bmp"},
};

// Other sections of many keys each, and a saver's section of more keys than a
// section's index holds, before the keys that are written.
std::string LargeFile() {
  std::string text = "; a large file\n";
  for (int section = 0; section < 2000; ++section) {
    text += "[Section " + std::to_string(section) + "]\n";
    for (int key = 0; key < 10; ++key) text += "Key" + std::to_string(key) + "=some value of the user's\n";
  }
  text += "[ZorvaneSaver]\n";
  for (int key = 0; key < 5000; ++key) text += "Extra" + std::to_string(key) + "=" + std::to_string(key) + "\n";
  text += "Rotation=1.000000\nNumParticles=50\n[Other]\nx=1\n";
  return text;
}

struct StartCase {
  const char* Behaviour;
  std::string Text;  // "<missing>": no file
};

const StartCase StartCases[] = {
    {"no file", "<missing>"},
    {"an empty file", ""},
    {"other sections only, no final line ending", "[Other]\nx=1\n[Last]\ny=2"},
    {"the keys there with other values", "[ZorvaneSaver]\nRotation=1.0\nDeltaAngle=5\nNumParticles=10\n[Other]\nx=1\n"},
    {"the keys there with these values",
     "[ZorvaneSaver]\nRotation=0.000000\nDeltaAngle=90.000000\nNumParticles=1000\nAnimateRotation=1\n"},
    {"CRLF lines, blanks around names and values",
     "; notes\r\n[Other]\r\nx = 1 \r\n\r\n[ zorvanesaver ]\r\n  ROTATION = 7  \r\nMine=yes\r\n\r\n[Last]\r\nz=1"},
    {"duplicate sections and keys",
     "[ZorvaneSaver]\nRotation=1\nRotation=2\n[Other]\nx=1\n[ZorvaneSaver]\nNumParticles=3\n[Other]\nx=2\n"},
    {"the section last, its header without a line ending", "[Other]\r\nx=1\r\n[ZorvaneSaver]"},
    {"the first line ends in LF, the section's in CRLF", "; LF\n[ZorvaneSaver]\r\nRotation=1\r\n[Other]\r\nx=1\r\n"},
    {"no line feed at all, a CR at the end", "[ZorvaneSaver]\r"},
    {"comments, lines without '=', NUL bytes",
     "junk line\n[ZorvaneSaver]\n;Rotation=commented\nno equals here\nNumParticles=4\0tail\n"s},
    {"a large file", LargeFile()},
};

// Points the profile functions at `configDir` and puts `text` there as the file.
void StartFile(const std::string& configDir, const std::string& text) {
  std::filesystem::remove_all(configDir);
  setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
  if (text != "<missing>") WriteWholeFile(configDir + "/zorvane.ini", text);
}

std::string ReadKey(const char* section, const char* key) {
  char buffer[512];
  GetPrivateProfileStringA(section, key, "<default>", buffer, sizeof buffer, Ini);
  return buffer;
}

int g_TemporariesMade = 0;
void CountTemporary(const char*) { ++g_TemporariesMade; }

using ProfileWriteBatchTest = ConfigDirectoryTest;

// What the text turns into, and what each key reads, when the writes change
// the whole text one after another.
struct Reference {
  std::string Text;
  std::vector<BOOL> Results;
  std::vector<std::string> ReadsAfterEach;  // the key just written
  std::vector<std::string> ReadsAtTheEnd;
};

std::string ReadFromText(const std::string& text, const Write& w) {
  std::optional<ProfileValueSpan> span = FindProfileValue(text, w.Section, w.Key);
  return span ? text.substr(span->Begin, span->End - span->Begin) : "<default>";
}

Reference ApplyToWholeText(const std::string& start) {
  Reference reference;
  reference.Text = start == "<missing>" ? "" : start;
  for (const Write& w : Writes) {
    reference.Results.push_back(SetProfileValue(reference.Text, w.Section, w.Key, w.Value) ? TRUE : FALSE);
    reference.ReadsAfterEach.push_back(ReadFromText(reference.Text, w));
  }
  for (const Write& w : Writes) reference.ReadsAtTheEnd.push_back(ReadFromText(reference.Text, w));
  return reference;
}

// The same writes, one by one and in one batch, leave the bytes that they
// leave applied to the whole text in turn.
TEST_F(ProfileWriteBatchTest, ABatchLeavesTheBytesOfTheSameWritesDoneOneByOne) {
  for (const StartCase& c : StartCases) {
    const Reference expected = ApplyToWholeText(c.Text);
    for (bool batched : {false, true}) {
      const std::string how = std::string(c.Behaviour) + (batched ? ", in a batch" : ", one by one");
      StartFile(m_ConfigDir, c.Text);
      g_TemporariesMade = 0;
      TestHookProfileTemporaryCreated(CountTemporary);
      if (batched) {
        ASSERT_TRUE(BeginProfileWriteBatch(Ini));
      }
      for (std::size_t i = 0; i < std::size(Writes); ++i) {
        const Write& w = Writes[i];
        EXPECT_EQ(WritePrivateProfileStringA(w.Section, w.Key, w.Value, Ini), expected.Results[i]) << how << " " << i;
        EXPECT_EQ(ReadKey(w.Section, w.Key), expected.ReadsAfterEach[i]) << how << ": the read after write " << i;
      }
      if (batched) {
        EXPECT_EQ(ReadWholeFile(m_IniPath), c.Text) << how << ": nothing written before the end";
        EXPECT_TRUE(EndProfileWriteBatch(Ini)) << how;
        EXPECT_EQ(g_TemporariesMade, 1) << how << ": the file is written once";
      }
      TestHookProfileTemporaryCreated(nullptr);
      EXPECT_EQ(ReadWholeFile(m_IniPath), expected.Text) << how;
      EXPECT_EQ(ListDirectory(m_ConfigDir), "zorvane.ini") << how;
      for (std::size_t i = 0; i < std::size(Writes); ++i) {
        EXPECT_EQ(ReadKey(Writes[i].Section, Writes[i].Key), expected.ReadsAtTheEnd[i]) << how << ": after the end";
      }
    }
  }
}

TEST_F(ProfileWriteBatchTest, ABatchThatChangesNothingWritesNothing) {
  const std::string text = "[ZorvaneSaver]\nRotation=1.000000\nNumParticles=50\n[Other]\nx=1\n";
  WriteWholeFile(m_IniPath, text);
  struct stat before;
  ASSERT_EQ(stat(m_IniPath.c_str(), &before), 0);
  g_TemporariesMade = 0;
  TestHookProfileTemporaryCreated(CountTemporary);
  ASSERT_TRUE(BeginProfileWriteBatch(Ini));
  // Changed and changed back, written as it is: the same text.
  EXPECT_TRUE(WritePrivateProfileStringA("ZorvaneSaver", "Rotation", "2.000000", Ini));
  EXPECT_TRUE(WritePrivateProfileStringA("Other", "x", "1", Ini));
  EXPECT_TRUE(WritePrivateProfileStringA("ZorvaneSaver", "Rotation", "1.000000", Ini));
  EXPECT_TRUE(WritePrivateProfileStringA("ZorvaneSaver", "NumParticles", "50", Ini));
  EXPECT_TRUE(EndProfileWriteBatch(Ini));
  TestHookProfileTemporaryCreated(nullptr);
  EXPECT_EQ(g_TemporariesMade, 0);
  struct stat after;
  ASSERT_EQ(stat(m_IniPath.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was not replaced";
  EXPECT_EQ(ReadWholeFile(m_IniPath), text);
}

TEST_F(ProfileWriteBatchTest, BatchesNestAndOnlyAnOpenBatchEnds) {
  EXPECT_FALSE(EndProfileWriteBatch(Ini)) << "no batch is open";
  EXPECT_FALSE(BeginProfileWriteBatch("../outside.ini"));
  ASSERT_TRUE(BeginProfileWriteBatch(Ini));
  ASSERT_TRUE(BeginProfileWriteBatch(Ini));
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", Ini));
  // Another file's writes are not held back.
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "w", "other.ini"));
  EXPECT_EQ(ReadWholeFile(m_ConfigDir + "/other.ini"), "[S]\nk=w\n");
  EXPECT_TRUE(EndProfileWriteBatch(Ini));
  EXPECT_EQ(ReadWholeFile(m_IniPath), "<missing>") << "the inner end writes nothing";
  EXPECT_EQ(ReadKey("S", "k"), "v");
  EXPECT_TRUE(EndProfileWriteBatch(Ini));
  EXPECT_EQ(ReadWholeFile(m_IniPath), "[S]\nk=v\n");
  EXPECT_FALSE(EndProfileWriteBatch(Ini));
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "x", Ini));
  EXPECT_EQ(ReadWholeFile(m_IniPath), "[S]\nk=x\n") << "after the batch, a write is written at once";
}

// Another process writes to the file while the batch is open: its keys stay,
// and where both wrote a key, the batch's end is the later write.
TEST_F(ProfileWriteBatchTest, KeysAnotherProcessWritesDuringTheBatchAreKept) {
  WriteWholeFile(m_IniPath, "[ZorvaneSaver]\nRotation=1\nNumParticles=5\n");
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t other = fork();
  if (other == 0) {
    char byte;
    bool written = read(go[0], &byte, 1) == 1 && WritePrivateProfileStringA("ZorvaneSaver", "NumParticles", "7", Ini) &&
                   WritePrivateProfileStringA("ZorvaneSaver", "Rotation", "other's", Ini) &&
                   WritePrivateProfileStringA("Dialog", "Width", "300", Ini);
    _exit(written ? 0 : 1);
  }
  close(go[0]);
  ASSERT_TRUE(BeginProfileWriteBatch(Ini));
  EXPECT_TRUE(WritePrivateProfileStringA("ZorvaneSaver", "Rotation", "2", Ini));
  EXPECT_TRUE(WritePrivateProfileStringA("ZorvaneSaver", "CameraAngle", "3", Ini));
  ASSERT_EQ(write(go[1], "g", 1), 1);
  close(go[1]);
  int status = 0;
  waitpid(other, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadWholeFile(m_IniPath), "[ZorvaneSaver]\nRotation=other's\nNumParticles=7\n[Dialog]\nWidth=300\n");
  EXPECT_TRUE(EndProfileWriteBatch(Ini));
  EXPECT_EQ(ReadWholeFile(m_IniPath),
            "[ZorvaneSaver]\nRotation=2\nNumParticles=7\nCameraAngle=3\n[Dialog]\nWidth=300\n");
}

// A file-size limit (as a full disk or quota): the end reports FALSE and the
// old file, or no file, is what stays, with no temporary file.
TEST_F(ProfileWriteBatchTest, ABatchThatCannotBeWrittenChangesNothing) {
  const std::string before = "[ZorvaneSaver]\nRotation=1.000000\n; kept\n";
  for (bool existing : {false, true}) {
    std::filesystem::remove_all(m_ConfigDir);
    if (existing) WriteWholeFile(m_IniPath, before);
    int status = RunInChild([] {
      struct rlimit limit = {16, 16};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || !BeginProfileWriteBatch(Ini)) return false;
      WritePrivateProfileStringA("ZorvaneSaver", "Rotation", "2.000000", Ini);
      WritePrivateProfileStringA("ZorvaneSaver", "NumParticles", "1000", Ini);
      return EndProfileWriteBatch(Ini) == FALSE;
    });
    EXPECT_EQ(status, 0) << "existing file " << existing << ": the end reports FALSE (100: the process was killed)";
    EXPECT_EQ(ReadWholeFile(m_IniPath), existing ? before : "<missing>");
    EXPECT_EQ(ListDirectory(m_ConfigDir), existing ? "zorvane.ini" : "");
  }
}

}  // namespace
