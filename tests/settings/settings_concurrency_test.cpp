// Two processes of the program store their settings at the same time, over
// and over (a preview and the configuration dialog can run together): the
// file is never torn, and no key is ever lost. A process that holds the
// directory's lock and never lets go delays a store by about a second.
#include "scene/saver_settings.h"
#include "settings/settings_file.h"
#include "tests/settings/config_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>

namespace {

constexpr int Stores = 150;

// Gives every field a value that tells which process wrote it, in which round.
void FillRecord(int process, int round) {
  for (const SettingsKey& key : SettingsKeys) {
    switch (key.Kind) {
      case SettingKind::Float:
        *static_cast<float*>(key.Field) = static_cast<float>(process * 1000 + round) + 0.5f;
        break;
      case SettingKind::Int:
        *static_cast<int*>(key.Field) = process * 100000 + round;
        break;
      case SettingKind::Flag:
        *static_cast<bool*>(key.Field) = (process + round) % 2 != 0;
        break;
      case SettingKind::Path:
        std::snprintf(static_cast<char*>(key.Field), SettingsPathSize, "p%d-round%d.bmp", process, round);
        break;
    }
  }
}

// Forks a process that stores its record `Stores` times.
pid_t StartStoringProcess(int process) {
  pid_t child = fork();
  if (child == 0) {
    for (int round = 0; round < Stores; ++round) {
      FillRecord(process, round);
      StoreSettingsToFile();
    }
    _exit(0);
  }
  return child;
}

// The key=value pairs of a settings file's text, or an error when the text is
// not a whole file (a line cut short, a line that is no key of ours, a key
// twice).
bool ParseWholeFile(const std::string& text, std::map<std::string, std::string>& values, std::string& error) {
  std::set<std::string> known;
  for (const SettingsKey& key : SettingsKeys) known.insert(key.Name);
  if (text.empty() || text.back() != '\n') {
    error = "the file does not end with a whole line";
    return false;
  }
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  if (line != "[ZorvaneSaver]") {
    error = "first line: " + line;
    return false;
  }
  while (std::getline(lines, line)) {
    std::size_t equals = line.find('=');
    std::string key = line.substr(0, equals);
    if (equals == std::string::npos || known.count(key) == 0 || !values.emplace(key, line.substr(equals + 1)).second) {
      error = "line: " + line;
      return false;
    }
  }
  return true;
}

// What a store of the record that `process` had in its last round writes.
std::map<std::string, std::string> LastStoredValues(int process, const std::string& directory) {
  setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
  FillRecord(process, Stores - 1);
  StoreSettingsToFile();
  std::map<std::string, std::string> values;
  std::string error;
  EXPECT_TRUE(ParseWholeFile(ReadWholeFile(directory + "/zorvane.ini"), values, error)) << error;
  return values;
}

using SettingsConcurrencyTest = ConfigDirectoryTest;

TEST_F(SettingsConcurrencyTest, TwoProcessesStoringTogetherNeverTearTheFileNorLoseAKey) {
  pid_t first = StartStoringProcess(1);
  pid_t second = StartStoringProcess(2);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);

  // Watch the file while both store: every state of it is a whole file, and
  // once it has all twenty keys it never has fewer.
  int running = 2;
  int snapshots = 0;
  bool complete = false;
  int firstStatus = -1;
  int secondStatus = -1;
  while (running > 0) {
    std::string text = ReadWholeFile(m_IniPath);
    if (text != "<missing>") {
      std::map<std::string, std::string> values;
      std::string error;
      ASSERT_TRUE(ParseWholeFile(text, values, error)) << error << "\n" << text;
      if (complete) {
        ASSERT_EQ(values.size(), 20u) << "a key was lost:\n" << text;
      }
      complete = complete || values.size() == 20u;
      ++snapshots;
    }
    for (auto [pid, status] : {std::pair{first, &firstStatus}, std::pair{second, &secondStatus}}) {
      if (*status == -1 && waitpid(pid, status, WNOHANG) == pid) --running;
    }
  }
  EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
  EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0);
  EXPECT_GT(snapshots, 0);

  // Each key holds what one of the two wrote last: no write was undone by
  // the other process writing a file it had read before.
  std::map<std::string, std::string> final;
  std::string error;
  ASSERT_TRUE(ParseWholeFile(ReadWholeFile(m_IniPath), final, error)) << error;
  ASSERT_EQ(final.size(), 20u);
  auto lastOfFirst = LastStoredValues(1, m_ScratchDir + "/expected1");
  auto lastOfSecond = LastStoredValues(2, m_ScratchDir + "/expected2");
  for (const SettingsKey& key : SettingsKeys) {
    const std::string& value = final[key.Name];
    EXPECT_TRUE(value == lastOfFirst[key.Name] || value == lastOfSecond[key.Name])
        << key.Name << "=" << value << " is neither " << lastOfFirst[key.Name] << " nor " << lastOfSecond[key.Name];
  }
}

// Reads what is left in a pipe once its writer has ended.
std::string ReadPipe(int fd) {
  std::string text;
  char chunk[512];
  for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(got));
  return text;
}

// A process stopped (as by SIGSTOP) in the middle of a store, holding the
// configuration directory's lock: a store of the whole record goes ahead
// without the lock after about a second, writes a whole file with every
// value, and says so in one line on standard error.
TEST_F(SettingsConcurrencyTest, AStoppedHolderOfTheLockDelaysAStoreByAboutASecond) {
  WriteWholeFile(m_IniPath, "[ZorvaneSaver]\nNumParticles=5\n");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  if (holder == 0) {
    int directory = open(m_ConfigDir.c_str(), O_RDONLY | O_DIRECTORY);
    char byte = directory >= 0 && flock(directory, LOCK_EX) == 0 ? 'y' : 'n';
    (void)!write(ready[1], &byte, 1);
    raise(SIGSTOP);
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  close(ready[0]);

  int errors[2];
  ASSERT_EQ(pipe(errors), 0);
  auto start = std::chrono::steady_clock::now();
  pid_t storer = fork();
  if (storer == 0) {
    dup2(errors[1], STDERR_FILENO);
    FillRecord(1, 0);
    StoreSettingsToFile();
    _exit(0);
  }
  close(errors[1]);
  int status = -1;
  while (waitpid(storer, &status, WNOHANG) == 0 &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    usleep(10 * 1000);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (status == -1) {
    kill(storer, SIGKILL);
    waitpid(storer, &status, 0);
  }
  std::string said = ReadPipe(errors[0]);
  close(errors[0]);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the store did not end in 20 s";
  EXPECT_GE(seconds, 0.9) << "the store waited for the lock first";
  EXPECT_LT(seconds, 4.0) << "the store ended about a second after it began";
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find(m_ConfigDir), std::string::npos) << said;

  std::map<std::string, std::string> values;
  std::string error;
  ASSERT_TRUE(ParseWholeFile(ReadWholeFile(m_IniPath), values, error)) << error;
  // The same record stored where no lock is held.
  FillRecord(1, 0);
  setenv("XDG_CONFIG_HOME", (m_ScratchDir + "/expected0").c_str(), 1);
  StoreSettingsToFile();
  std::map<std::string, std::string> firstRound;
  ASSERT_TRUE(ParseWholeFile(ReadWholeFile(m_ScratchDir + "/expected0/zorvane.ini"), firstRound, error)) << error;
  EXPECT_EQ(values, firstRound) << "every value of the record is in the file";
}

}  // namespace
