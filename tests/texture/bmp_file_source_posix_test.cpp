// The bitmap reader's POSIX file source: nothing but a regular file is read
// (a folder, a missing or unreadable file and a device are refused, a FIFO at
// once without waiting for a writer), and a huge sparse file is read only
// where its header points.
#include "platform/bitmap/bmp_decoder.h"
#include "tests/support/bmp_writer.h"
#include "tests/texture/bmp_file_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <future>
#include <vector>

namespace {

TEST_F(BmpFile, NothingButARegularFileIsRead) {
  DecodedBitmap bitmap;
  ASSERT_EQ(mkdir(Path("folder.bmp").c_str(), 0755), 0);
  EXPECT_FALSE(DecodeBitmapFile(Path("folder.bmp").c_str(), bitmap));
  EXPECT_FALSE(DecodeBitmapFile(Path("missing.bmp").c_str(), bitmap));
  EXPECT_FALSE(DecodeBitmapFile("", bitmap));
  EXPECT_FALSE(DecodeBitmapFile(nullptr, bitmap));
  EXPECT_FALSE(DecodeBitmapFile("/dev/zero", bitmap));
  std::vector<std::uint8_t> bytes = MakeBmp({.Width = 1, .Height = 1}, PatternColour);
  WriteBytes(Path("locked.bmp"), bytes);
  if (geteuid() != 0) {  // root reads a file whatever its mode
    chmod(Path("locked.bmp").c_str(), 0);
    EXPECT_FALSE(DecodeBitmapFile(Path("locked.bmp").c_str(), bitmap));
  }
}

TEST_F(BmpFile, AFifoWithNoWriterFailsAtOnce) {
  std::string fifo = Path("pipe.bmp");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  auto decoding = std::async(std::launch::async, [&] {
    DecodedBitmap bitmap;
    return DecodeBitmapFile(fifo.c_str(), bitmap);
  });
  bool finished = decoding.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!finished) {
    // Give the blocked reader a writer so the test can end.
    int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
  }
  EXPECT_TRUE(finished) << "decoding a FIFO blocked";
  EXPECT_FALSE(decoding.get());
}

TEST_F(BmpFile, AHugeSparseFileIsReadOnlyWhereTheHeaderPoints) {
  // 64 GiB, almost all hole; the lying header claims 96 GiB of rows.
  ExpectALargeFileReadOnlyWhereItsHeaderPoints(
      [](const std::string& path) { return truncate(path.c_str(), off_t{1} << 36) == 0; }, 1u << 15);
}

}  // namespace
