// Bitmaps loaded from files for the Browse check: a loadable bitmap gives a
// handle that DeleteObject releases once; anything else gives none.
#include "platform/win32/win32.h"
#include "resources/resource_ids.h"
#include "tests/support/bmp_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

TEST(LoadImage, ABitmapFileLoadsAndIsReleasedOnce) {
  const std::string dir = MakeTestDirectory();
  const std::string path = dir + "/red.bmp";
  BmpForm form;
  form.Width = 4;
  form.Height = 3;
  WriteBytes(path, MakeBmp(form, [](int, int) { return 0xFF0000u; }));
  HANDLE bitmap = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  ASSERT_NE(bitmap, nullptr);
  HANDLE second = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  EXPECT_NE(second, bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(second));
}

TEST(LoadImage, WhatIsNoLoadableBitmapGivesNoHandle) {
  const std::string dir = MakeTestDirectory();
  std::ofstream(dir + "/notes.bmp") << "not a bitmap";
  BmpForm form;
  std::vector<std::uint8_t> cut = MakeBmp(form, [](int, int) { return 0u; });
  cut.resize(cut.size() - 2);  // rows that end before the file does
  WriteBytes(dir + "/cut.bmp", cut);
  for (const std::string& name : {dir + "/notes.bmp", dir + "/cut.bmp", dir + "/missing.bmp", dir}) {
    EXPECT_EQ(LoadImageA(nullptr, name.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr) << name;
  }
  // Only files: the program has no bitmap resources, and other image kinds are not loaded.
  EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCEA(IDI_PROGRAM_ICON), IMAGE_BITMAP, 0, 0, 0), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, (dir + "/notes.bmp").c_str(), 1, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_FALSE(DeleteObject(nullptr));
}
