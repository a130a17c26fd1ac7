// spirelle-render's pictures for slides: outlines off, a transparent
// background, JPEG, animated GIF frames against the frames the window would
// show, and the names and options it refuses.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/save_picture.h"
#include "output/gif_writer.h"
#include "output/jpeg_writer.h"
#include "state/program_state.h"
#include "support/png_image.h"
#include "support/render_tool_run.h"

namespace {

namespace fs = std::filesystem;
using SlideOutputs = ToolFolder;

// Pixels are compared as whole packed values, top byte included, so these match only a pixel whose
// alpha byte agrees as well as its colour.
constexpr std::uint32_t white = standin::rgbPixel(255, 255, 255);
constexpr std::uint32_t black = standin::rgbPixel(0, 0, 0);

// Exact matches only, with no tolerance: a shade one step from white counts as drawn.
std::size_t count(const standin::Image& image, std::uint32_t colour) {
  std::size_t n = 0;
  for (std::uint32_t p : image.pixels) n += p == colour;
  return n;
}

// Pixels where two pictures of one size differ.
std::size_t differing(const standin::Image& a, const standin::Image& b) {
  // The added 1 keeps the result above 0 even when both pixel lists are empty, and returning here
  // keeps the loop from indexing past the shorter list. An empty picture against 320x240 gives
  // 76801.
  if (a.width != b.width || a.height != b.height) return a.pixels.size() + b.pixels.size() + 1;
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

// 17 significant digits read back to the same double, so the tool turns by the very angle computed
// here. The longest such text is 24 characters and fits the buffer.
std::string number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

TEST_F(SlideOutputs, WithoutOutlinesTheRibbonCoversTheSamePixelsAndNoneIsBlack) {
  ASSERT_EQ(runTool({"--steps", "400", "--output", path("on.png")}).status, 0);
  ASSERT_EQ(runTool({"--steps", "400", "--outlines", "off", "--output", path("off.png")}).status, 0);
  const standin::Image on = testsupport::readPng(path("on.png"));
  const standin::Image off = testsupport::readPng(path("off.png"));
  ASSERT_FALSE(on.isNull());
  ASSERT_FALSE(off.isNull());
  EXPECT_GT(count(on, black), 1000u);  // at fine steps the outlines are most of the ribbon
  EXPECT_EQ(count(off, black), 0u);    // pretty grey never reaches black
  // The same pixels are ribbon: no gap opens between the Panels.
  std::size_t background = 0;
  // Only background or not is compared, since a pixel that is outline in one picture is shaded
  // ribbon in the other. ASSERT stops at the first mismatch, so a failure names one pixel instead
  // of thousands.
  for (std::size_t i = 0; i < on.pixels.size(); ++i) {
    ASSERT_EQ(on.pixels[i] == white, off.pixels[i] == white) << "pixel " << i;
    background += on.pixels[i] == white;
  }
  EXPECT_GT(background, on.pixels.size() / 2);

  // The drawing says the same.
  ASSERT_EQ(runTool({"--outlines", "off", "--svg", path("off.svg")}).status, 0);
  const std::string svg = slurp(path("off.svg"));
  // A missing black stroke would also be true of an empty drawing, so the next check asks for
  // polygons too.
  EXPECT_EQ(svg.find("stroke=\"#000000\""), std::string::npos);
  EXPECT_NE(svg.find("<polygon"), std::string::npos);
}

TEST_F(SlideOutputs, ATransparentBackgroundIsTransparentExactlyWhereTheWhiteOneShows) {
  for (const char* colours : {"--two-colour", "--fast-shading"}) {
    ASSERT_EQ(runTool({colours, "--output", path("white.png")}).status, 0);
    ASSERT_EQ(runTool({colours, "--background", "transparent", "--output", path("clear.png")})
                  .status,
              0);
    const standin::Image opaque = testsupport::readPng(path("white.png"));
    const standin::Image clear = testsupport::readPngWithAlpha(path("clear.png"));
    ASSERT_EQ(clear.pixels.size(), opaque.pixels.size());
    std::size_t transparent = 0;
    for (std::size_t i = 0; i < clear.pixels.size(); ++i) {
      // Alpha is the top byte, and only its two extremes are accepted: a half-transparent edge
      // pixel would fail.
      const std::uint32_t alpha = clear.pixels[i] >> 24;
      ASSERT_TRUE(alpha == 0 || alpha == 255) << i;
      if (alpha == 0) {
        ++transparent;
        ASSERT_EQ(opaque.pixels[i], white) << i;
      } else {
        // The whole value is compared, so this also needs readPng to give 255 in the top byte of
        // every pixel reached here.
        ASSERT_EQ(clear.pixels[i], opaque.pixels[i]) << i;
      }
    }
    EXPECT_GT(transparent, clear.pixels.size() / 2) << colours;
  }
  // No rect element at all may appear, so a rect drawn for some other purpose would fail here as
  // well.
  ASSERT_EQ(runTool({"--background", "transparent", "--svg", path("clear.svg")}).status, 0);
  EXPECT_EQ(slurp(path("clear.svg")).find("<rect"), std::string::npos);
}

TEST_F(SlideOutputs, AJpegNameGetsARealJpegOfThePicture) {
  ASSERT_EQ(runTool({"--type", "helix", "--output", path("frame.png")}).status, 0);
  // The second name has the other spelling in capitals: the format must be chosen from the
  // extension whatever its case.
  for (const char* name : {"slide.jpg", "SLIDE.JPEG"}) {
    ASSERT_EQ(runTool({"--type", "helix", "--output", path(name)}).status, 0) << name;
    const std::string bytes = slurp(path(name));
    ASSERT_GT(bytes.size(), 4u);
    // A JPEG opens with the start-of-image marker FF D8 and then the FF of the next marker, so a
    // PNG merely named .jpg fails.
    EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF") << name;
    const standin::Image png = testsupport::readPng(path("frame.png"));
    const standin::Image jpeg = testsupport::readPng(path(name));
    ASSERT_EQ(jpeg.width, png.width);
    ASSERT_EQ(jpeg.height, png.height);
    // Sums the absolute differences of the three colour bytes, leaving out alpha. At up to 765 a
    // pixel, a 32-bit sum could overflow from about 2.8 million pixels.
    long long error = 0;
    for (std::size_t i = 0; i < png.pixels.size(); ++i)
      for (int shift : {0, 8, 16})
        error += std::abs(static_cast<int>((png.pixels[i] >> shift) & 0xFF) -
                          static_cast<int>((jpeg.pixels[i] >> shift) & 0xFF));
    // Quality 95, as documented, comes within 0.05 of the picture on average
    // in each colour here; quality 60 is 0.4 away, 80 about 0.2.
    EXPECT_LT(static_cast<double>(error) / (3.0 * png.pixels.size()), 0.12) << name;
  }
}

// Past 715,827,882 pixels the JPEG encoder's offsets would overflow: the
// size is refused with the limit named, before anything is drawn or
// started, and the old file stays alone.
TEST_F(SlideOutputs, AJpegPastTheEncodersLimitIsRefusedAndNothingIsLeft) {
  // The first size is 715,830,025 pixels, 2,143 over the limit. 32767x21847 is one row too many,
  // as 21846 rows make exactly 715,827,882, and the last size is the same with its sides swapped.
  const char* const sizes[] = {"26755x26755", "27000x27000", "32767x21847", "32767x32767",
                               "21847x32767"};
  // The temporary stream closes at the end of this statement, so the old text is on disk before
  // the tool runs.
  std::ofstream(path("big.jpg")) << "old";
  for (const char* size : sizes) {
    const ToolRun r = runTool({"--size", size, "--output", path("big.jpg")});
    EXPECT_EQ(r.status, 1) << size;
    EXPECT_EQ(r.err.rfind("spirelle-render: cannot write " + path("big.jpg") +
                              ": a JPEG picture holds at most 715,827,882 pixels",
                          0),
              0u)
        << r.err;
    EXPECT_EQ(slurp(path("big.jpg")), "old");
    // One entry means only the old file: a temporary left beside it would make two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << size;
  }
  // The writer itself (Save Picture's) refuses without gathering a row.
  OutputFile file;
  ASSERT_TRUE(file.open(path("writer.jpg")));
  // The row callback fails the test if it is ever called, so the size has to be refused before the
  // first row is asked for.
  EXPECT_FALSE(writeJpeg(file, 26755, 26755, [](int, unsigned char*) { FAIL(); }));
  EXPECT_EQ(file.problem(), "cannot write " + path("writer.jpg") +
                                ": a JPEG picture holds at most 715,827,882 pixels (26754 x 26754, "
                                "for one), not 26755 x 26755 (715,830,025 pixels)");
  // The opened output must be dropped before the last count, which again expects big.jpg alone.
  file.discard();
  std::string why;
  EXPECT_TRUE(jpegHolds(32767, 21846, why)) << "715,827,882 pixels exactly";
  EXPECT_TRUE(jpegHolds(26754, 26754, why));
  // A width past 32767 is held to the same pixel count: 65535 x 10923 is 715,838,805, and one row
  // fewer would fit.
  EXPECT_FALSE(jpegHolds(65535, 10923, why));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// Frame k of a tumbling animation at 10 frames a second is the window after
// k frame steps of a tenth of a second: the start view turned k times, as
// k --rotate options turn it.
TEST_F(SlideOutputs, TumblingFramesAreTheFramesTheWindowShows) {
  const std::vector<std::string> scene{"--type", "vortex", "--two-colour", "--size", "320x240"};
  std::vector<std::string> animate = scene;
  animate.insert(animate.end(), {"--animate", "1", "--fps", "10", "--output", path("turn.gif")});
  ASSERT_EQ(runTool(animate).status, 0);
  std::vector<int> delays;
  const std::vector<standin::Image> frames = testsupport::readGifFrames(path("turn.gif"), &delays);
  ASSERT_EQ(frames.size(), 10u);
  // The reader gives delays in milliseconds: 100 for each frame at 10 frames a second.
  EXPECT_EQ(delays, std::vector<int>(10, 100));
  const std::string turn = "0," + number(0.1 * tumbleRate) + ",0";
  for (int k : {0, 1, 5, 9}) {
    std::vector<std::string> still = scene;
    // The turn is repeated k times, not given once as k times the angle, so that rounding builds
    // up as it does from frame to frame. A single turn could differ in some pixels.
    for (int i = 0; i < k; ++i) still.insert(still.end(), {"--rotate", turn});
    still.insert(still.end(), {"--output", path("still.png")});
    ASSERT_EQ(runTool(still).status, 0);
    EXPECT_EQ(differing(frames[static_cast<std::size_t>(k)],
                        testsupport::readPng(path("still.png"))),
              0u)
        << "frame " << k;
  }
  // If turning had no effect in either the GIF or the stills, the loop above would still pass;
  // this shows that the picture moves.
  EXPECT_NE(differing(frames[0], frames[5]), 0u);
}

TEST_F(SlideOutputs, AGrowingCurveEndsAsTheWholeRibbon) {
  ASSERT_EQ(runTool({"--size", "320x240", "--animate", "1", "--animation", "grow", "--output",
                     path("grow.gif")})
                .status,
            0);
  // The frame rides at its end: the last frame has it at the last station.
  ASSERT_EQ(runTool({"--size", "320x240", "--keys", "f", "--at", "1e9", "--output",
                     path("whole.png")})
                .status,
            0);
  const std::vector<standin::Image> frames = testsupport::readGifFrames(path("grow.gif"));
  // No --fps is given, so one second at the default rate makes 25 frames.
  ASSERT_EQ(frames.size(), 25u);
  EXPECT_EQ(differing(frames.back(), testsupport::readPng(path("whole.png"))), 0u);
  std::size_t previous = 0;
  for (const standin::Image& f : frames) {
    // Everything not white counts as drawn. The count may stay level between frames, as new ribbon
    // can fall on pixels already covered, but it must not shrink.
    const std::size_t drawn = f.pixels.size() - count(f, white);
    EXPECT_GE(drawn, previous);
    previous = drawn;
  }
  // After the loop, previous holds the last frame's count, and the first frame must show less than
  // a twentieth of it.
  EXPECT_LT(frames.front().pixels.size() - count(frames.front(), white), previous / 20);
}

TEST_F(SlideOutputs, AFrameWithMoreColoursThanAGifHoldsIsRefusedAndNothingIsLeft) {
  // 0.1 seconds at 10 frames a second is a single frame, so the refusal has to name frame 1.
  const ToolRun r = runTool({"--two-colour", "--steps", "4000", "--size", "320x240", "--animate",
                             "0.1", "--fps", "10", "--output", path("many.gif")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("frame 1 has more than the 256 colours a GIF frame can hold"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_empty(dir));
}

// An animation that would run for hours is refused at once, with its
// figures, and leaves nothing (no temporary either).
TEST_F(SlideOutputs, AnAnimationOfMorePixelsThanTheBoundIsRefusedWithItsFigures) {
  // 600 seconds at 50 frames a second give the 30000 frames of the message, and the total pixel
  // count needs 64 bits.
  const ToolRun r = runTool({"--size", "32767x32767", "--animate", "600", "--fps", "50",
                             "--output", path("huge.gif")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "spirelle-render: the animation would be 30000 frames of 32767 x 32767 pixels, "
            "32210288670000 pixels in all, more than the 17179869184 (2^34) an animation "
            "may have\n");
  EXPECT_TRUE(fs::is_empty(dir));
}

// The bound is on all frames together: 2^34 pixels exactly go ahead, one
// frame more does not (the figures alone; drawing them takes minutes).
TEST(AnimationBound, TheBoundHoldsAllFramesTogether) {
  // 4096 x 4096 is 2^24 pixels, so 1024 frames reach 2^34 exactly. 16 frames of 32767 x 32767 stay
  // 1,048,560 pixels below it and 17 pass it. The last case shows that many frames alone are no
  // reason to refuse.
  const struct {
    int width, height, frames;
    bool refused;
  } cases[] = {
      {4096, 4096, 1024, false},
      {4096, 4096, 1025, true},
      {32767, 32767, 16, false},
      {32767, 32767, 17, true},
      {2, 2, 100000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    // An empty string means that the animation may go ahead; otherwise the text is the refusal.
    EXPECT_EQ(!animationTooLarge(c.width, c.height, c.frames).empty(), c.refused);
  }
}

TEST_F(SlideOutputs, NamesAndOptionsThatCannotGoTogetherAreRefusedBeforeAnythingIsWritten) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--output", "film.mp4"}, "no video encoder is built in"},
      {{"--output", "film.WebM"}, "no video encoder is built in"},
      {{"--output", "slide.bmp"}, ".bmp is not written; the formats are PNG"},
      {{"--animate", "8", "--output", "turn.png"}, "--output must name a .gif file"},
      {{"--animate", "0", "--output", "turn.gif"}, "above 0"},
      {{"--animate", "8", "--fps", "5", "--output", "turn.gif"}, "from 10 to 50"},
      {{"--fps", "25", "--output", "still.gif"}, "--fps: goes with --animate"},
      {{"--animation", "spin", "--output", "a.gif"}, "not turn or grow"},
      {{"--background", "transparent", "--output", "slide.jpg"}, "only PNG and SVG"},
      {{"--background", "grey", "--output", "slide.png"}, "not white, black or transparent"},
      {{"--outlines", "no", "--output", "slide.png"}, "not on or off"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // An argument with a dot is taken for a file name and moved into the test's folder, so an
    // option value such as 0.1 in the table would be turned into a path.
    for (std::string& a : args)
      if (a.find('.') != std::string::npos) a = path(a);
    const ToolRun r = runTool(args);
    // Options refused as given exit with 2, while the pictures refused for their size or colours
    // in the tests above exit with 1.
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST(GifFrameDelay, TheFramesStartTimesAddUpToKOverFps) {
  int total = 0;
  // A frame at 30 a second lasts 3.33 hundredths, which a whole delay cannot hold, so the delays
  // must vary to reach 100 in all: a steady 3 would give 90.
  for (int k = 0; k < 30; ++k) total += gifFrameDelay(k, 30);
  EXPECT_EQ(total, 100);
  EXPECT_EQ(gifFrameDelay(0, 25), 4);
  EXPECT_EQ(gifFrameDelay(7, 10), 10);
}

}  // namespace
