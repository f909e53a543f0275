// LoadParticleImage: a usable pair of bitmap files gives their picture pixel
// for pixel; anything else gives the white spot; the old picture and every
// decoded file are released on every path.
#include "scene/particle_image.h"
#include "scene/saver_settings.h"
#include "tests/support/bmp_writer.h"
#include "tests/texture/allocation_log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <future>
#include <optional>

namespace {

// Red, green, blue and alpha of one pixel of ParticleImage.
struct Rgba {
  std::uint8_t Red, Green, Blue, Alpha;
  bool operator==(const Rgba&) const = default;
};

// Returns pixel (column, row) of ParticleImage.
Rgba ImagePixel(int column, int row) {
  const std::uint8_t* p =
      ParticleImage.Pixels.get() + (static_cast<std::size_t>(row) * ParticleImage.Width + column) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void PrintTo(const Rgba& p, std::ostream* os) {
  *os << "(" << int(p.Red) << "," << int(p.Green) << "," << int(p.Blue) << "," << int(p.Alpha) << ")";
}

// The colour file's stored value (0xRRGGBB) of pixel (c, r) in the fixtures.
std::uint32_t FixtureColour(int c, int r) {
  return static_cast<std::uint32_t>(((c * 41 + r * 13 + 7) & 0xFF) << 16 | ((r * 59 + c * 3 + 1) & 0xFF) << 8 |
                                    ((c * 23 + r * 97 + 11) & 0xFF));
}

// The alpha file's stored byte of pixel (c, r) in the fixtures.
std::uint32_t FixtureAlpha(int c, int r) { return static_cast<std::uint32_t>((c * 29 + r * 67 + 3) & 0xFF); }

// A palette in which entry i shows nothing like grey level i, so that using
// the alpha file's palette would show.
std::vector<std::uint32_t> MisleadingPalette() {
  std::vector<std::uint32_t> palette;
  for (int i = 0; i < 256; ++i) palette.push_back(static_cast<std::uint32_t>(255 - i) * 0x010101u);
  return palette;
}

// A grey-scale palette: entry i is grey level i.
std::vector<std::uint32_t> GreyPalette(int entries) {
  std::vector<std::uint32_t> palette;
  for (int i = 0; i < entries; ++i) palette.push_back(static_cast<std::uint32_t>(i * 255 / (entries - 1)) * 0x010101u);
  return palette;
}

// The bytes of the usual 24-bit colour file of the given size.
std::vector<std::uint8_t> ColourFile(int width, int height) {
  return MakeBmp({.Width = width, .Height = height}, FixtureColour);
}

// The bytes of the usual 8-bit alpha file of the given size.
std::vector<std::uint8_t> AlphaFile(int width, int height) {
  return MakeBmp({.Width = width, .Height = height, .Bits = 8, .Palette = MisleadingPalette()}, FixtureAlpha);
}

// Puts the two paths into the settings record.
void UsePaths(const std::string& colour, const std::string& alpha) {
  std::snprintf(SaverSettings.TextureFileName, SettingsPathSize, "%s", colour.c_str());
  std::snprintf(SaverSettings.AlphaTextureFileName, SettingsPathSize, "%s", alpha.c_str());
}

// Checks that ParticleImage is the generated spot, with its listed values.
void ExpectSpot() {
  ASSERT_EQ(ParticleImage.Width, 32);
  ASSERT_EQ(ParticleImage.Height, 32);
  ASSERT_NE(ParticleImage.Pixels, nullptr);
  int visible = 0;
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 32; ++c) {
      Rgba p = ImagePixel(c, r);
      ASSERT_EQ(p.Red, 255);
      ASSERT_EQ(p.Green, 255);
      ASSERT_EQ(p.Blue, 255);
      visible += p.Alpha > 0;
    }
  EXPECT_EQ(visible, 793);
  const struct {
    int Column, Row, Alpha;
  } listed[] = {
      {16, 16, 255},
      {17, 16, 240},
      {31, 16, 16},
      {16, 31, 16},
      {0, 16, 0},
      {16, 0, 0},
      {0, 0, 0},
      {31, 0, 0},
      {0, 31, 0},
      {31, 31, 0},
      // Off the axes: distance sqrt(2) gives 255 - trunc(22.539...) = 233.
      {17, 17, 233},
      {15, 15, 233},
  };
  for (const auto& spot : listed)
    EXPECT_EQ(ImagePixel(spot.Column, spot.Row).Alpha, spot.Alpha) << "at " << spot.Column << "," << spot.Row;
}

class ParticleImageTest : public ::testing::Test {
 protected:
  std::string m_Dir = MakeTestDirectory();

  // Returns the path of a file in this test's directory.
  std::string Path(const std::string& name) const { return m_Dir + "/" + name; }

  // Writes a file in this test's directory and returns its path.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    WriteBytes(Path(name), bytes);
    return Path(name);
  }

  // Loads the pair and checks that nothing but the new picture stays
  // allocated (the old one and the decoded files are released).
  bool LoadCounted() {
    StartAllocationLog();
    bool loaded = LoadParticleImage();
    AllocationLog log = StopAllocationLog();
    m_LastLog = log;
    EXPECT_EQ(log.Allocations - log.Releases, m_HadImage ? 0 : 1) << "blocks left allocated";
    m_HadImage = true;
    return loaded;
  }

  AllocationLog m_LastLog;
  bool m_HadImage = ParticleImage.Pixels != nullptr;
};

TEST_F(ParticleImageTest, BeforeTheFirstLoadThereIsNoPicture) {
  // Only while no earlier test of this program has loaded a picture.
  if (!m_HadImage) {
    EXPECT_EQ(ParticleImage.Width, 0);
    EXPECT_EQ(ParticleImage.Height, 0);
  }
  UsePaths(Path("none.bmp"), Path("none-a.bmp"));
  EXPECT_FALSE(LoadCounted());
  ExpectSpot();
}

TEST_F(ParticleImageTest, AValidPairGivesItsPixelsWithoutShearForEveryRowPadding) {
  // Widths 1 to 7 cover every padding of both files (24-bit rows pad 0-3
  // bytes, 8-bit rows 0-3 bytes) and the padding is junk.
  for (int width = 1; width <= 7; ++width)
    for (int height : {1, 3}) {
      SCOPED_TRACE(::testing::Message() << width << " x " << height);
      UsePaths(Write("c.bmp", ColourFile(width, height)), Write("a.bmp", AlphaFile(width, height)));
      ASSERT_TRUE(LoadCounted());
      ASSERT_EQ(ParticleImage.Width, width);
      ASSERT_EQ(ParticleImage.Height, height);
      for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
          std::uint32_t rgb = FixtureColour(c, r);
          Rgba expected{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb),
                        std::uint8_t(FixtureAlpha(c, r))};
          ASSERT_EQ(ImagePixel(c, r), expected) << "pixel " << c << "," << r;
        }
    }
}

TEST_F(ParticleImageTest, RowsFollowTheOrderTheFilesStoreThem) {
  // First stored row red, second green, in both row orders; the alpha file
  // stores 10 then 20. The image's first row is the first stored row.
  auto colour = [](int, int r) { return r == 0 ? 0xFF0000u : 0x00FF00u; };
  auto alpha = [](int, int r) { return r == 0 ? 10u : 20u; };
  const struct {
    const char* Name;
    int ColourHeight, AlphaHeight;
  } orders[] = {{"both bottom-up", 2, 2}, {"both top-down", -2, -2}, {"top-down colour, bottom-up alpha", -2, 2}};
  for (const auto& order : orders) {
    SCOPED_TRACE(order.Name);
    UsePaths(Write("c.bmp", MakeBmp({.Width = 3, .Height = order.ColourHeight}, colour)),
             Write("a.bmp",
                   MakeBmp({.Width = 3, .Height = order.AlphaHeight, .Bits = 8, .Palette = GreyPalette(256)}, alpha)));
    ASSERT_TRUE(LoadCounted());
    EXPECT_EQ(ImagePixel(2, 0), (Rgba{255, 0, 0, 10}));
    EXPECT_EQ(ImagePixel(0, 1), (Rgba{0, 255, 0, 20}));
  }
}

struct PairCase {
  const char* Name;
  std::optional<std::vector<std::uint8_t>> Colour;  // none: the file does not exist
  std::optional<std::vector<std::uint8_t>> Alpha;
  bool Loads;
  Rgba FirstPixel;  // pixel (0, 0) when it loads
};

// Returns `bytes` with the 32-bit field at `offset` replaced.
std::vector<std::uint8_t> With32(std::vector<std::uint8_t> bytes, std::size_t offset, std::uint32_t v) {
  Poke32(bytes, offset, v);
  return bytes;
}

TEST_F(ParticleImageTest, EachPairGivesItsPictureOrTheSpot) {
  auto solid = [](std::uint32_t v) { return [v](int, int) { return v; }; };
  const std::vector<PairCase> cases = {
      {"equal widths, different heights", ColourFile(5, 3), AlphaFile(5, 4), false, {}},
      {"equal heights, different widths", ColourFile(5, 3), AlphaFile(6, 3), false, {}},
      {"a top-down file of the same size as a bottom-up one", ColourFile(5, -3), AlphaFile(5, 3), true, {7, 1, 11, 3}},
      {"no colour file", std::nullopt, AlphaFile(5, 3), false, {}},
      {"no alpha file", ColourFile(5, 3), std::nullopt, false, {}},
      {"the colour file is empty", std::vector<std::uint8_t>{}, AlphaFile(5, 3), false, {}},
      {"the alpha file is not a bitmap", ColourFile(2, 2), std::vector<std::uint8_t>(200, 'x'), false, {}},
      {"swapped: an 8-bit colour file and a 24-bit alpha file",
       AlphaFile(5, 3),
       ColourFile(5, 3),
       true,
       // Palette entry 3 of the misleading palette is grey 252; the alpha is the grey of (7, 1, 11).
       {252, 252, 252, 6}},
      {"a 32-bit colour file",
       MakeBmp({.Width = 2, .Height = 2, .Bits = 32}, solid(0xFF102030)),
       AlphaFile(2, 2),
       true,
       {0x10, 0x20, 0x30, 3}},
      {"a 16-bit colour file",
       MakeBmp({.Width = 2, .Height = 2, .Bits = 16}, solid(0x7C1F)),
       AlphaFile(2, 2),
       true,
       {255, 0, 255, 3}},
      {"a 1-bit colour file",
       MakeBmp({.Width = 9, .Height = 2, .Bits = 1, .Palette = {0x000000, 0x406080}}, solid(1)),
       AlphaFile(9, 2),
       true,
       {0x40, 0x60, 0x80, 3}},
      {"a 4-bit grey alpha file",
       ColourFile(3, 2),
       MakeBmp({.Width = 3, .Height = 2, .Bits = 4, .Palette = GreyPalette(16)}, solid(5)),
       true,
       {7, 1, 11, 85}},
      {"a run-length compressed colour file", With32(AlphaFile(4, 2), 30, 1), AlphaFile(4, 2), false, {}},
      {"the longest side taken",
       MakeBmp({.Width = 16384, .Height = 1, .Bits = 1, .Palette = {0, 0xFFFFFF}}, solid(1)),
       MakeBmp({.Width = 16384, .Height = 1, .Bits = 8}, solid(200)),
       true,
       {255, 255, 255, 200}},
      {"one pixel beyond the longest side",
       MakeBmp({.Width = 16385, .Height = 1, .Bits = 1, .Palette = {0, 0xFFFFFF}}, solid(1)),
       MakeBmp({.Width = 16385, .Height = 1, .Bits = 8}, solid(200)),
       false,
       {}},
  };
  for (const PairCase& test : cases) {
    SCOPED_TRACE(test.Name);
    std::remove(Path("c.bmp").c_str());
    std::remove(Path("a.bmp").c_str());
    if (test.Colour) Write("c.bmp", *test.Colour);
    if (test.Alpha) Write("a.bmp", *test.Alpha);
    UsePaths(Path("c.bmp"), Path("a.bmp"));
    bool loaded = LoadCounted();
    EXPECT_EQ(loaded, test.Loads);
    if (test.Loads)
      EXPECT_EQ(ImagePixel(0, 0), test.FirstPixel);
    else
      ExpectSpot();
  }
}

TEST_F(ParticleImageTest, HostileFilesGiveTheSpotWithoutHangingOrHugeAllocations) {
  std::string alpha = Write("a.bmp", AlphaFile(4, 4));
  ASSERT_EQ(mkdir(Path("folder.bmp").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(Path("pipe.bmp").c_str(), 0644), 0);
  // Offsets in a file with the 40-byte header.
  const std::size_t width = 18, height = 22;
  std::string overflow = Write("overflow.bmp", With32(With32(ColourFile(4, 4), width, 0x7FFFFFFF), height, 0x7FFFFFFF));
  std::string tiny = Write("tiny.bmp", With32(With32(ColourFile(4, 4), width, 16000), height, 16000));
  // 20000 × 20000 at 24 bits needs 1.2 GB of rows, and the sparse file has them.
  std::string sparse = Write("sparse.bmp", With32(With32(ColourFile(4, 4), width, 20000), height, 20000));
  ASSERT_EQ(truncate(sparse.c_str(), off_t{2} << 30), 0);
  const struct {
    const char* Name;
    std::string Colour, Alpha;
  } cases[] = {
      {"a directory", Path("folder.bmp"), alpha},
      {"a FIFO with no writer as the colour file", Path("pipe.bmp"), alpha},
      {"a FIFO with no writer as the alpha file", Write("c.bmp", ColourFile(4, 4)), Path("pipe.bmp")},
      {"a width and height whose product overflows", overflow, alpha},
      {"a large size in a tiny file", tiny, alpha},
      {"a size beyond the longest side in a huge sparse file", sparse, alpha},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Name);
    UsePaths(test.Colour, test.Alpha);
    auto loading = std::async(std::launch::async, [this] { return LoadCounted(); });
    bool finished = loading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!finished) {
      int writer = open(Path("pipe.bmp").c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) close(writer);
    }
    ASSERT_TRUE(finished) << "loading blocked";
    EXPECT_FALSE(loading.get());
    EXPECT_LE(m_LastLog.LargestRequest, 64u * 1024);
    ExpectSpot();
  }
}

// Returns the number of open events an inotify descriptor has queued.
int CountOpenEvents(int watcher) {
  int opens = 0;
  alignas(inotify_event) char buffer[4096];
  ssize_t got;
  while ((got = read(watcher, buffer, sizeof buffer)) > 0)
    for (char* p = buffer; p < buffer + got; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
      opens += (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) != 0;
  return opens;
}

TEST_F(ParticleImageTest, TheAlphaFileIsNotOpenedWhenTheColourFileFails) {
  std::string alpha = Write("a.bmp", AlphaFile(3, 3));
  std::string colour = Write("c.bmp", ColourFile(3, 3));
  int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watcher, 0);
  ASSERT_GE(inotify_add_watch(watcher, alpha.c_str(), IN_OPEN), 0);

  // The watch sees the alpha file opened when the colour file is good...
  UsePaths(colour, alpha);
  EXPECT_TRUE(LoadCounted());
  EXPECT_EQ(CountOpenEvents(watcher), 1);
  // ...and sees nothing when the colour file is missing or not a bitmap.
  UsePaths(Path("missing.bmp"), alpha);
  EXPECT_FALSE(LoadCounted());
  EXPECT_EQ(CountOpenEvents(watcher), 0);
  UsePaths(Write("bad.bmp", std::vector<std::uint8_t>(100, 0)), alpha);
  EXPECT_FALSE(LoadCounted());
  EXPECT_EQ(CountOpenEvents(watcher), 0);
  close(watcher);
}

TEST_F(ParticleImageTest, ASecondLoadReleasesTheFirstPictureBeforeBuildingAnother) {
  UsePaths(Write("c.bmp", ColourFile(5, 3)), Write("a.bmp", AlphaFile(5, 3)));
  ASSERT_TRUE(LoadParticleImage());
  const void* first = ParticleImage.Pixels.get();
  for (bool filesStillThere : {true, false}) {
    SCOPED_TRACE(filesStillThere ? "the same pair again" : "the spot after the pair");
    if (!filesStillThere) UsePaths(Path("gone.bmp"), Path("gone-a.bmp"));
    StartAllocationLog(first);
    bool loaded = LoadParticleImage();
    AllocationLog log = StopAllocationLog();
    EXPECT_EQ(loaded, filesStillThere);
    EXPECT_TRUE(log.WatchedReleased);
    EXPECT_EQ(log.AllocationsWhileWatched, 0) << "something was allocated while the old picture was still held";
    EXPECT_EQ(log.Allocations - log.Releases, 0);
    first = ParticleImage.Pixels.get();
  }
  ExpectSpot();
}

TEST_F(ParticleImageTest, ARelativeNameIsFoundFromTheCurrentDirectory) {
  Write("c.bmp", ColourFile(2, 2));
  Write("a.bmp", AlphaFile(2, 2));
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(m_Dir.c_str()), 0);
  UsePaths("c.bmp", "a.bmp");
  bool loaded = LoadCounted();
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(ParticleImage.Width, 2);
}

}  // namespace
