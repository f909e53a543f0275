// The bitmap reader's POSIX file source: nothing but a regular file is read
// (a folder, a missing or unreadable file and a device are refused, a FIFO at
// once without waiting for a writer), and a huge sparse file is read only
// where its header points.
#include "platform/bitmap/bmp_decoder.h"
#include "tests/texture/allocation_log.h"
#include "tests/texture/bmp_file_fixture.h"
#include "tests/support/bmp_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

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
    if (writer >= 0)
      close(writer);
  }
  EXPECT_TRUE(finished) << "decoding a FIFO blocked";
  EXPECT_FALSE(decoding.get());
}

TEST_F(BmpFile, AHugeSparseFileIsReadOnlyWhereTheHeaderPoints) {
  // A valid 4 × 4 picture at the start of a 64 GiB file that is almost all hole.
  std::vector<std::uint8_t> bytes = MakeBmp({.Width = 4, .Height = 4}, PatternColour);
  WriteBytes(Path("sparse.bmp"), bytes);
  ASSERT_EQ(truncate(Path("sparse.bmp").c_str(), off_t{1} << 36), 0);
  DecodedBitmap bitmap;
  StartAllocationLog();
  bool decoded = DecodeBitmapFile(Path("sparse.bmp").c_str(), bitmap);
  AllocationLog log = StopAllocationLog();
  ASSERT_TRUE(decoded);
  EXPECT_EQ(Packed(BitmapPixelColour(bitmap, 3, 3)), PatternColour(3, 3));
  EXPECT_LE(log.LargestRequest, 4096u);

  // The same file claiming rows of more than the file's 64 GiB.
  Poke32(bytes, WidthField, 1 << 20);
  Poke32(bytes, HeightField, 1 << 15);
  std::string lying = Path("sparse-lying.bmp");
  WriteBytes(lying, bytes);
  ASSERT_EQ(truncate(lying.c_str(), off_t{1} << 36), 0);
  StartAllocationLog();
  decoded = DecodeBitmapFile(lying.c_str(), bitmap);
  log = StopAllocationLog();
  EXPECT_FALSE(decoded);
  EXPECT_LE(log.LargestRequest, 4096u);
}

}  // namespace
