// The settings file on our own profile functions (Linux): a store keeps every
// other byte of the file, replaces the file once or not at all, and writes
// and reads numbers with a point whatever the user's locale.
#include "platform/win32/test_hooks.h"
#include "platform/win32/win32.h"
#include "scene/saver_settings.h"
#include "settings/settings_file.h"
#include "tests/settings/config_directory.h"
#include "tests/settings/settings_file_fixture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using SettingsFileTest = ConfigDirectoryTest;

TEST_F(SettingsFileTest, StoreKeepsOtherSectionsUnknownKeysCommentsAndLineEndings) {
  // The stored keys that the file lacks go between these two parts.
  const std::string head =
      "; the user's notes\r\n"
      "[Other]\r\n"
      "Rotation = not ours\r\n"
      "\r\n"
      "[ZorvaneSaver]\r\n"
      "NumParticles = 50\r\n"
      "MyOwnKey=yes\r\n";
  const std::string tail =
      "\r\n"
      "[Last]\r\n"
      "x=1";
  WriteWholeFile(m_IniPath, head + tail);
  ClearRecord();
  LoadSettingsFromFile();
  EXPECT_EQ(SaverSettings.NumParticles, 50);
  StoreSettingsToFile();
  // The defaults' lines but the header and NumParticles, in CRLF.
  const std::string defaults = DefaultsText();
  std::string ours;
  std::size_t at = defaults.find('\n') + 1;
  for (std::size_t end; (end = defaults.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = defaults.substr(at, end - at);
    if (line.rfind("NumParticles=", 0) != 0) ours += line + "\r\n";
  }
  const std::string expected = head + ours + tail;
  EXPECT_EQ(ReadWholeFile(m_IniPath), expected);
  EXPECT_EQ(StoredValue("Rotation"), "0.000000");
  EXPECT_EQ(StoredValue("TextureFileName"), "default.bmp");
}

// A float as a store writes it.
std::string FormatFloatForTest(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

int g_TemporariesMade = 0;
void CountTemporary(const char*) { ++g_TemporariesMade; }

// A store writes the file once, however many of its keys change (a saver run
// changes three; a first run adds twenty), and not at all when none does.
TEST_F(SettingsFileTest, AStoreReplacesTheFileOnceOrNotAtAll) {
  struct StoreCase {
    const char* Behaviour;
    void (*Change)();
    int Temporaries;
  };
  const StoreCase cases[] = {
      {"no file yet: twenty keys added", [] {}, 1},
      {"nothing changed", [] {}, 0},
      {"a saver run moved the three angles",
       [] {
         SaverSettings.Rotation += 1.0f;
         SaverSettings.DeltaAngle += 0.25f;
         SaverSettings.CameraAngle += 0.5f;
       },
       1},
      {"every value changed",
       [] {
         for (const SettingsKey& key : SettingsKeys) {
           if (key.Kind == SettingKind::Int) *static_cast<int*>(key.Field) += 1;
           if (key.Kind == SettingKind::Flag) *static_cast<bool*>(key.Field) = !*static_cast<bool*>(key.Field);
         }
       },
       1},
  };
  ClearRecord();
  LoadSettingsFromFile();
  for (const StoreCase& c : cases) {
    c.Change();
    const std::string before = ReadWholeFile(m_IniPath);
    g_TemporariesMade = 0;
    TestHookProfileTemporaryCreated(CountTemporary);
    StoreSettingsToFile();
    TestHookProfileTemporaryCreated(nullptr);
    EXPECT_EQ(g_TemporariesMade, c.Temporaries) << c.Behaviour;
    EXPECT_EQ(ReadWholeFile(m_IniPath) != before, c.Temporaries == 1) << c.Behaviour;
    EXPECT_EQ(StoredValue("Rotation"), FormatFloatForTest(SaverSettings.Rotation)) << c.Behaviour;
  }
}

// Makes a German locale (comma as decimal separator) in the scratch space, as
// the user's environment might have it.
bool MakeCommaLocale(const std::string& directory) {
  std::string command = "localedef -i de_DE -f UTF-8 '" + directory + "/de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  setenv("LOCPATH", directory.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST_F(SettingsFileTest, UsersCommaLocaleChangesNeitherWhatIsWrittenNorWhatIsRead) {
  if (!MakeCommaLocale(m_ScratchDir)) GTEST_SKIP() << "no German locale can be made here (localedef, locales)";
  char probe[32];
  std::snprintf(probe, sizeof probe, "%f", 0.5);
  bool commaLocale = std::string(probe) == "0,500000";
  WriteWholeFile(m_IniPath, "[ZorvaneSaver]\nRotation=12.75\nMinParticleSize=0.5\nDeltaAngle=90\n");
  ClearRecord();
  LoadSettingsFromFile();
  float rotation = SaverSettings.Rotation;
  float size = SaverSettings.MinParticleSize;
  StoreSettingsToFile();
  std::string written = ReadWholeFile(m_IniPath);
  std::setlocale(LC_ALL, "C");
  ASSERT_TRUE(commaLocale) << "the locale made must write a comma: " << probe;
  EXPECT_EQ(rotation, 12.75f);
  EXPECT_EQ(size, 0.5f);
  EXPECT_NE(written.find("\nRotation=12.750000\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\nMinParticleSize=0.500000\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\nDeltaAngle=89.999998\n"), std::string::npos) << written;
  EXPECT_EQ(written.find(','), std::string::npos) << written;
}

}  // namespace
