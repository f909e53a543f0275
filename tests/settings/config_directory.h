// Test support: a fresh, empty configuration directory for each test, and
// whole-file reading and writing for looking at what the profile functions did.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

// Points XDG_CONFIG_HOME at a new, not yet created directory of the test's
// scratch space; the settings file is IniPath in it.
class ConfigDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string ScratchDir;  // this test's own directory, which exists
  std::string ConfigDir;   // $XDG_CONFIG_HOME, created by the first write
  std::string IniPath;     // ConfigDir/zorvane.ini
};

// The whole content of a file, or "<missing>" when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Writes a file with exactly `text`, creating its directory.
void WriteWholeFile(const std::string& path, std::string_view text);

// The names in a directory, sorted, without "." and "..".
std::string ListDirectory(const std::string& path);

// Runs `body` in a child process and gives its exit status: 0 for true, 1 for
// false, 100 when the child did not end by itself.
int RunInChild(const std::function<bool()>& body);
