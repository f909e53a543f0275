// The file-open dialog's filter list in the file chooser's own form.
#include "platform/dialogs/file_chooser_filter.h"

#include <gtest/gtest.h>

#include <string>

TEST(FileChooserFilter, PlatformListsBecomeTabSeparatedPatternsInParentheses) {
  struct Case {
    std::string PlatformList;  // with its NULs
    std::string Expected;
  };
  using namespace std::string_literals;
  const Case cases[] = {
      // The Browse buttons' filter, after '|' has become NUL.
      {"Windows Bitmaps (*.bmp)\0*.bmp\0All Files (*.*)\0*.*\0\0"s, "Windows Bitmaps (*.bmp)\tAll Files (*)"},
      // Several patterns become alternatives; a description without its own
      // parentheses gets them.
      {"Text\0*.txt;*.log\0\0"s, "Text ({*.txt,*.log})"},
      {"Pictures\0 *.png ; *.gif \0\0"s, "Pictures ({*.png,*.gif})"},
      // A list that stops after a description lists every file for it.
      {"Only\0\0"s, "Only (*)"},
      {"\0\0"s, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileChooserFilter(c.PlatformList.c_str()), c.Expected);
  }
  EXPECT_EQ(FileChooserFilter(nullptr), "");
}
