// The settings tests' scratch configuration folder (config_directory.h).
#include "tests/settings/config_directory.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

void ConfigDirectoryTest::SetUp() {
  const char* scratch = std::getenv("ZORVANE_SCRATCH");
  // Building a std::string from a null pointer is undefined, so SetUp must stop here when the
  // variable is unset.
  ASSERT_NE(scratch, nullptr) << "tests run through run-isolated.sh";
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterised tests carry slashes in their names, which would nest folders: "All/Load.Reads/0"
  // becomes "All_Load.Reads_0".
  std::replace(name.begin(), name.end(), '/', '_');
  m_ScratchDir = std::string(scratch) + "/" + name;
  std::filesystem::remove_all(m_ScratchDir);
  std::filesystem::create_directories(m_ScratchDir);
  m_ConfigDir = EmptySettingsFolder(m_ScratchDir);
  ASSERT_FALSE(m_ConfigDir.empty()) << "no folder for the settings file";
  m_IniPath = m_ConfigDir + "/zorvane.ini";
}

// TearDown also runs after a failed SetUp, when the paths may still be empty; the error_code
// overloads keep a failed removal from throwing.
void ConfigDirectoryTest::TearDown() {
  std::error_code ignored;
  std::filesystem::remove_all(m_ConfigDir, ignored);
  std::filesystem::remove_all(m_ScratchDir, ignored);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The marker tells a file that cannot be opened from an empty one, which gives an empty string.
  if (!in) return "<missing>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteWholeFile(const std::string& path, std::string_view text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  std::error_code error;
  // A folder that cannot be opened gives an end iterator, hence an empty list, just as an empty
  // folder does.
  for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string list;
  for (const auto& name : names) list += (list.empty() ? "" : " ") + name;
  return list;
}
