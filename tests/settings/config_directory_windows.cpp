// The settings file's folder on Windows: Zorvane in the user's
// application-data folder (%APPDATA%), where the program keeps a bare
// zorvane.ini; the platform names it, so it is emptied rather than moved.
#include "tests/settings/config_directory.h"

#include <cstdlib>
#include <filesystem>

const char* const ProfileLineEnd = "\r\n";

std::string EmptySettingsFolder(const std::string&) {
  const char* appData = std::getenv("APPDATA");
  if (appData == nullptr || *appData == '\0') return std::string();
  std::string folder = std::string(appData) + "\\Zorvane";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return folder;
}
