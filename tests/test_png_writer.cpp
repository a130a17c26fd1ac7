// The PNG encoder, read back by another PNG reader: every pixel as it was
// written, for the shapes of picture that reach each of its paths, in chunks
// whose checksums are right.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "output/png_writer.h"
#include "tests/support/png_image.h"

namespace {

namespace fs = std::filesystem;

// The colour of pixel (x, y) in each kind of test picture.
using Pattern = std::uint32_t (*)(int x, int y);

std::uint32_t flat(int, int) {
  return 0xFFFFFF;
}
std::uint32_t bands(int x, int y) {
  return (x / 7 + y / 5) % 2 ? 0xFFFF00 : 0x202020;
}
std::uint32_t gradient(int x, int y) {
  return static_cast<std::uint32_t>(((x * 3) & 255) << 16 | ((y * 5) & 255) << 8 | ((x + y) & 255));
}
std::uint32_t noise(int x, int y) {
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h & 0xFFFFFF;
}

class PngWriter : public testing::Test {
 protected:
  void SetUp() override {
    file = (fs::temp_directory_path() /
            ("spirelle-png-" + std::to_string(::getpid()) + "-" +
             testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
               .string();
  }
  void TearDown() override { fs::remove(file); }

  bool write(int w, int h, Pattern p) {
    OutputFile out;
    if (!out.open(file)) return false;
    const bool ok = writePng(out, w, h, [w, p](int y, unsigned char* rgb) {
      for (int x = 0; x < w; ++x) {
        const std::uint32_t c = p(x, y);
        rgb[3 * x] = static_cast<unsigned char>(c >> 16);
        rgb[3 * x + 1] = static_cast<unsigned char>(c >> 8);
        rgb[3 * x + 2] = static_cast<unsigned char>(c);
      }
    });
    return ok && out.commit();
  }

  // Pixels that differ from the pattern; -1 when the file is not read at all.
  long long differences(int w, int h, Pattern p) const {
    const standin::Image image = testsupport::readPng(file);
    if (image.isNull() || image.width != w || image.height != h) return -1;
    long long wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) wrong += (image.pixel(x, y) & 0xFFFFFF) != p(x, y);
    return wrong;
  }

  // The chunks one after the other to IEND, each with its right CRC (a
  // reader need not look at them).
  bool chunksAreWhole() const {
    std::ifstream in(file, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto word = [&](std::size_t at) {
      return std::uint32_t(std::uint8_t(s[at])) << 24 |
             std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
             std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint8_t(s[at + 3]);
    };
    std::size_t at = 8;
    std::string last;
    while (at + 12 <= s.size()) {
      const std::uint32_t n = word(at);
      if (at + 12 + std::uint64_t(n) > s.size()) return false;
      std::uint32_t c = 0xFFFFFFFFu;
      for (std::size_t i = at + 4; i < at + 8 + n; ++i) {
        c ^= std::uint8_t(s[i]);
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      }
      if ((c ^ 0xFFFFFFFFu) != word(at + 8 + n)) return false;
      last = s.substr(at + 4, 4);
      at += 12 + n;
    }
    return at == s.size() && last == "IEND";
  }

  std::string file;
};

TEST_F(PngWriter, EveryPixelComesBackAsItWasWritten) {
  const struct {
    int w, h;
    Pattern pattern;
    const char* name;
  } cases[] = {
      {1, 1, noise, "one pixel"},
      {2, 3, gradient, "tiny"},
      {640, 480, flat, "flat: long matches at distance 1"},
      {333, 77, bands, "bands: matches a row back"},
      {257, 129, gradient, "gradient: every filter type"},
      {200, 150, noise, "noise: literals only"},
      {12000, 3, noise, "rows wider than the 32 KiB window"},
      {11000, 4, bands, "wide rows with matches across the window's end"},
      {3, 20000, gradient, "many short rows: the stream passes 32 KiB often"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(write(c.w, c.h, c.pattern)) << c.name;
    EXPECT_EQ(differences(c.w, c.h, c.pattern), 0) << c.name;
    EXPECT_TRUE(chunksAreWhole()) << c.name;
  }
}

TEST_F(PngWriter, FlatPicturesCompress) {
  ASSERT_TRUE(write(2000, 2000, flat));
  // Fixed Huffman codes take 13 bits for the longest match, 258 bytes: 76 KB
  // at best for these 12 MB.
  EXPECT_LT(fs::file_size(file), 90000u);
}

TEST_F(PngWriter, APictureWithoutPixelsIsRefusedWithItsSize) {
  OutputFile out;
  ASSERT_TRUE(out.open(file));
  EXPECT_FALSE(writePng(out, 0, 5, [](int, unsigned char*) {}));
  EXPECT_EQ(out.problem(), "cannot write " + file + ": a picture of 0 x 5 pixels has no pixels");
  EXPECT_FALSE(out.commit());
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(PngWriter, AFailedWriteStopsTheEncoder) {
  OutputFile out;
  ASSERT_TRUE(out.open(file));
  failFileStep(FileStep::write, 100000);
  int rows = 0;
  EXPECT_FALSE(writePng(out, 4000, 4000, [&rows](int, unsigned char* rgb) {
    ++rows;
    for (int i = 0; i < 12000; ++i) rgb[i] = static_cast<unsigned char>(i * 7 + rows);
  }));
  EXPECT_LT(rows, 4000) << "it went on to the last row after the disk was full";
  EXPECT_FALSE(out.commit());
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
