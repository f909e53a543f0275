// The bitmap reader's Windows file source: nothing but a file on a disk is
// read (a folder, a missing file, a device, a file another program holds
// without sharing, and a named pipe are refused, the pipe at once without
// waiting for its server to write), a file a writer holds and shares is read,
// and a file of 8 GiB (a size past 32 bits) is read only where its header
// points.
#include "platform/bitmap/bmp_decoder.h"
#include "platform/win32/win32.h"
#include "tests/support/bmp_writer.h"
#include "tests/texture/bmp_file_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <string>

namespace {

// Makes `path` `size` bytes long with SetEndOfFile; the bytes past what was
// written are zero and take no room on Wine's (Unix) files.
bool ExtendFile(const std::string& path, std::int64_t size) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end{};
  end.QuadPart = size;
  const bool extended = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return extended;
}

TEST_F(BmpFile, NothingButADiskFileIsRead) {
  DecodedBitmap bitmap;
  ASSERT_TRUE(CreateDirectoryA(Path("folder.bmp").c_str(), nullptr));
  EXPECT_FALSE(DecodeBitmapFile(Path("folder.bmp").c_str(), bitmap));
  EXPECT_FALSE(DecodeBitmapFile(Path("missing.bmp").c_str(), bitmap));
  EXPECT_FALSE(DecodeBitmapFile("", bitmap));
  EXPECT_FALSE(DecodeBitmapFile(nullptr, bitmap));
  EXPECT_FALSE(DecodeBitmapFile("NUL", bitmap)) << "a device";

  // A file that another handle holds without sharing it, then the same file
  // once that handle is closed.
  const std::string held = Path("held.bmp");
  WriteBytes(held, MakeBmp({.Width = 2, .Height = 2}, PatternColour));
  HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DecodeBitmapFile(held.c_str(), bitmap)) << "a file held without sharing";
  CloseHandle(holder);
  ASSERT_TRUE(DecodeBitmapFile(held.c_str(), bitmap));
  EXPECT_EQ(Packed(BitmapPixelColour(bitmap, 1, 1)), PatternColour(1, 1));

  // A file that a writer holds open, sharing it (a paint program saving it),
  // is read.
  HANDLE writer = CreateFileA(held.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(DecodeBitmapFile(held.c_str(), bitmap)) << "a file a writer holds, sharing it";
  CloseHandle(writer);
}

TEST_F(BmpFile, ANamedPipeIsRefusedAtOnce) {
  const std::string name = "\\\\.\\pipe\\zorvane-bmp-" + std::to_string(GetCurrentProcessId());
  HANDLE server =
      CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  auto decoding = std::async(std::launch::async, [&] {
    DecodedBitmap bitmap;
    return DecodeBitmapFile(name.c_str(), bitmap);
  });
  const bool finished = decoding.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // A reader blocked on the pipe ends when its server goes.
  CloseHandle(server);
  EXPECT_TRUE(finished) << "decoding a named pipe waited for its server";
  EXPECT_FALSE(decoding.get());
}

TEST_F(BmpFile, AFileOfMoreThanFourGibibytesIsReadOnlyWhereTheHeaderPoints) {
  // 8 GiB; the lying header claims 48 GiB of rows.
  ExpectALargeFileReadOnlyWhereItsHeaderPoints(
      [](const std::string& path) { return ExtendFile(path, std::int64_t{1} << 33); }, 1u << 14);
}

}  // namespace
