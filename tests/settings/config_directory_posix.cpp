// The settings file's folder on Linux: XDG_CONFIG_HOME, a folder of the
// test's scratch space that the first write creates; children by fork.
#include "tests/settings/config_directory.h"

#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

const char* const ProfileLineEnd = "\n";

std::string EmptySettingsFolder(const std::string& scratchDir) {
  std::string folder = scratchDir + "/config";
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  return folder;
}

int RunInChild(const std::function<bool()>& body) {
  pid_t child = fork();
  if (child == 0) _exit(body() ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}
