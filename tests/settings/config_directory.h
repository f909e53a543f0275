// Test support: a fresh, empty folder for the settings file in each test, and
// whole-file reading and writing for looking at what the profile functions did.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

// Gives each test a scratch folder of its own and an empty folder where the
// program keeps zorvane.ini (m_IniPath). On Linux that is a new, not yet
// created folder of the scratch space that XDG_CONFIG_HOME names; on Windows
// it is the user's application-data folder's Zorvane, which the platform
// gives and which is removed before and after each test (the programs of one
// Wine session share it, and take turns: tests/CMakeLists.txt).
class ConfigDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string m_ScratchDir;  // this test's own directory, which exists
  std::string m_ConfigDir;   // the settings file's folder, created by the first write
  std::string m_IniPath;     // m_ConfigDir/zorvane.ini
};

// The line end of the lines the platform's profile functions write into a
// new file: "\n" for ours on Linux, "\r\n" for Windows' own.
extern const char* const ProfileLineEnd;

// Makes the settings file's folder of a test whose scratch folder is
// `scratchDir` empty and points the program at it; gives its path
// (config_directory_posix.cpp, config_directory_windows.cpp).
std::string EmptySettingsFolder(const std::string& scratchDir);

// The whole content of a file, or "<missing>" when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Writes a file with exactly `text`, creating its directory.
void WriteWholeFile(const std::string& path, std::string_view text);

// The names in a directory, sorted, without "." and "..".
std::string ListDirectory(const std::string& path);

// Runs `body` in a child process and gives its exit status: 0 for true, 1 for
// false, 100 when the child did not end by itself (POSIX only).
int RunInChild(const std::function<bool()>& body);
