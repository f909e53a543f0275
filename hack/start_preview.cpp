// The exec of the saver's preview (start_preview.h).
#include "hack/start_preview.h"

#include "settings/hand_over_words.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// Replaces the calling process with the saver, so it returns only when execv fails, after printing
// the reason. The argv pointers borrow from the strings in arguments, which must outlive the call,
// and end with the null execv requires.
void ExecPreview(const std::string& saver, unsigned long window, const std::vector<std::string>& words) {
  const std::vector<std::string> arguments = PreviewArguments(window, words);
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(saver.c_str(), argv.data());
  std::fprintf(stderr, "zorvane-hack: cannot run %s: %s\n", saver.c_str(), std::strerror(errno));
}
