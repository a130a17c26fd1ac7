// The judge of the two-platform frame comparison must excuse outline steps and
// nothing else.

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "e2e/frame_compare.h"
#include "platform/standin/polygon_fill.h"

namespace {

constexpr double outlineBound = 0.02;
constexpr std::uint32_t white = standin::rgbPixel(255, 255, 255);
constexpr std::uint32_t black = standin::rgbPixel(0, 0, 0);
constexpr std::uint32_t grey = standin::rgbPixel(120, 120, 120);

using Quad = std::array<POINT, 4>;
const Quad quad{{{10, 8}, {50, 12}, {44, 40}, {6, 30}}};

// Takes the quad by value, so the shared constant stays as it is for the other cases.
Quad moved(Quad q, int dx) {
  for (POINT& p : q) p.x += dx;
  return q;
}

struct Picture {
  standin::Image image{64, 48, std::vector<std::uint32_t>(64 * 48, white)};

  void polygon(const Quad& q, std::uint32_t fill = grey, bool filled = true) {
    // The stride and clip are fixed at 64 by 48, so polygon() must not be called once a test has
    // replaced the image with a smaller one; set() follows the image's own width.
    const standin::PixelSurface surface{image.pixels.data(), 64, 0, 0, 64, 48};
    standin::drawPolygon(surface, q.data(), 4, {filled, fill, true, black, false});
  }
  void set(int x, int y, std::uint32_t pixel) {
    // There is no bounds check: x and y must lie inside the image.
    image.pixels[static_cast<std::size_t>(y) * image.width + x] = pixel;
  }
};

standin::Image frame(const std::function<void(Picture&)>& draw) {
  Picture p;
  draw(p);
  return p.image;
}

// The same picture with the outline of its left edge one pixel further in,
// on every other row: a rasteriser that steps the edge elsewhere.
standin::Image stepped(standin::Image image) {
  // Edits go to the copy in p while the scan reads the original, so a pixel already moved cannot
  // affect what is read next.
  Picture p{image};
  for (int y = 0; y < image.height; y += 2) {
    for (int x = 0; x + 1 < image.width; ++x) {
      if ((image.pixel(x, y) & 0xffffff) != 0) continue;
      // A row that opens with two or more black pixels is left alone. Otherwise black, grey
      // becomes grey, black, which changes two pixels in that row.
      if ((image.pixel(x + 1, y) & 0xffffff) != 0) {
        p.set(x + 1, y, image.pixel(x, y));
        p.set(x, y, grey);
      }
      break;
    }
  }
  return p.image;
}

TEST(FrameCompare, ExcusesOutlineStepsOnly) {
  const standin::Image reference = frame([](Picture& p) { p.polygon(quad); });
  EXPECT_TRUE(compareFrames(reference, stepped(reference), nullptr).agree(outlineBound));
  // Guards the check above: if stepped() changed nothing, agreement would prove nothing. At two
  // pixels a row, ten differences need at least five stepped rows.
  EXPECT_GE(compareFrames(reference, stepped(reference), nullptr).differing, 10);
  struct Case {
    const char* what;
    std::function<void(Picture&)> draw;
    bool agree;
  };
  const Case cases[] = {
      {"same picture", [](Picture& p) { p.polygon(quad); }, true},
      {"fill one shade off", [](Picture& p) { p.polygon(quad, standin::rgbPixel(121, 121, 121)); },
       false},
      {"picture moved by two pixels", [](Picture& p) { p.polygon(moved(quad, 2)); }, false},
      {"Panel missing", [](Picture&) {}, false},
      {"one interior pixel wrong",
       [](Picture& p) {
         p.polygon(quad);
         p.set(28, 24, standin::rgbPixel(200, 0, 0));
       },
       false},
      {"outline two pixels wide",
       [](Picture& p) {
         p.polygon(quad);
         // Unfilled, so only a second outline lands one pixel to the right and the fill inside is
         // kept.
         p.polygon(moved(quad, 1), grey, false);
       },
       false},
  };
  for (const Case& c : cases) {
    const FrameDifference d = compareFrames(reference, frame(c.draw), nullptr);
    EXPECT_EQ(d.agree(outlineBound), c.agree)
        << c.what << ": colour mismatches " << d.colourMismatch << ", stray " << d.strayOutline
        << ", outline " << d.outlineA << "/" << d.outlineB;
  }
}

TEST(FrameCompare, ClippedOutlineMayRunOnAtTheBorder) {
  Picture a, b;
  a.image = b.image = standin::Image{16, 16, std::vector<std::uint32_t>(16 * 16, white)};
  for (int x = 0; x < 8; ++x) a.set(x, 0, black);
  for (int x = 0; x < 6; ++x) b.set(x, 0, black);
  // Pixels 6 and 7 differ. Pixel 6 touches the end of b's line at 5 and is excused; pixel 7 is two
  // away, and counts as border stray because it lies in row 0.
  FrameDifference d = compareFrames(a.image, b.image, nullptr);
  EXPECT_EQ(d.strayOutline, 0);
  EXPECT_EQ(d.borderStray, 1);
  EXPECT_EQ(d.differing, 2);

  // The same away from the border is a fault.
  a.image = b.image = standin::Image{16, 16, std::vector<std::uint32_t>(16 * 16, white)};
  for (int x = 2; x < 10; ++x) a.set(x, 8, black);
  for (int x = 2; x < 8; ++x) b.set(x, 8, black);
  // Pixel 8 touches b's end at 7, while pixel 9 is two away and now counts as a stray outline.
  d = compareFrames(a.image, b.image, nullptr);
  EXPECT_EQ(d.strayOutline, 1);
}

}  // namespace
