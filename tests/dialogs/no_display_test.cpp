// Without an X server no dialog, box or chooser can be made: each reports
// failure at once, the process goes on, and nothing but the platform's one
// line about the display reaches standard error.
#include "platform/module_resources/resource_table.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

INT_PTR CALLBACK NeverCalled(HWND, UINT, WPARAM, LPARAM) {
  ADD_FAILURE() << "a dialog procedure ran without a display";
  return FALSE;
}

}  // namespace

TEST(NoDisplay, DialogsFailQuietlyAndTheProgramGoesOn) {
  unsetenv("DISPLAY");
  const std::string errorsPath = std::string(std::getenv("ZORVANE_SCRATCH")) + "/stderr.txt";
  std::fflush(stderr);
  const int savedError = dup(2);
  ASSERT_NE(std::freopen(errorsPath.c_str(), "w", stderr), nullptr);

  const INT_PTR dialog = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_CONFIG_DIALOG), nullptr, NeverCalled, 0);
  const int box = MessageBoxA(nullptr, "text", nullptr, MB_OK);
  char file[260] = "";
  OPENFILENAMEA request{};
  request.lStructSize = sizeof request;
  request.lpstrFile = file;
  request.nMaxFile = sizeof file;
  const BOOL chosen = GetOpenFileNameA(&request);
  const INT_PTR again = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_CONFIG_DIALOG), nullptr, NeverCalled, 0);

  std::fflush(stderr);
  dup2(savedError, 2);
  close(savedError);
  EXPECT_EQ(dialog, -1);
  EXPECT_EQ(again, -1);
  EXPECT_EQ(box, 0);
  EXPECT_FALSE(chosen);
  std::ifstream in(errorsPath);
  std::stringstream errors;
  errors << in.rdbuf();
  const std::string text = errors.str();
  // At most the one line that says the display cannot be opened.
  EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 1) << text;
  if (!text.empty()) {
    EXPECT_NE(text.find("cannot open display"), std::string::npos) << text;
  }
}
