// One frame drawn headless into a 200 x 160 window, checked at pixels whose
// colour follows from the geometry. With the start-up view one world unit at
// z = 0 is about 23 pixels and the view-space origin is pixel (100, 80).

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "render/canvas.h"
#include "support/canvas_window.h"

namespace {

// Half the square root of 3, which gives the two tilted normals below unit length: 0.25 + 0.75 =
// 1. The shade is 255 * (1 + normal . light) / 2, truncated: a dot product of 0.5 gives 191.25, so
// 191, and -0.5 gives 63.75, so 63.
const double root3 = std::sqrt(0.75);
const Vector3 up{0, 1, 0};
const Vector3 halfUp{0, 0.5, root3};     // shade 191 under the light from above
const Vector3 halfDown{0, -0.5, root3};  // shade 63

// A vertical cross-section at x, z: centre below, edge above.
RibbonStation across(double x, double z, Vector3 normal) {
  return RibbonStation({x, -1, z}, {x, 1, z}, normal);
}

// A Ribbon and a Ladder for it, as the builder would make them.
struct Strip {
  // The order of declaration matters: stations is initialised first, and the other two take their
  // sizes from it. corners holds four points per Panel.
  std::vector<RibbonStation> stations;
  std::vector<Vector3> corners;
  std::vector<Panel> panels;
  explicit Strip(std::vector<RibbonStation> s)
      : stations(std::move(s)),
        corners(4 * std::max<std::size_t>(stations.size(), 2) - 4),
        panels(std::max<std::size_t>(stations.size(), 2) - 1) {
    // Each Panel points at its own block of four corners. A copied Strip would still point into
    // the corners of the first, so render() takes a reference. A single station still gets one
    // Panel record, though n() - 1 leaves none to draw.
    for (std::size_t i = 0; i < panels.size(); ++i) panels[i].corners = &corners[4 * i];
  }
  int n() const { return static_cast<int>(stations.size()); }
};

class Frames : public CanvasWindow {
 protected:
  void SetUp() override {
    // The canvas is created on the window, so the base class goes first here and last in TearDown.
    CanvasWindow::SetUp();
    canvas.create(window);
    viewer.resize(96, 96, width, height);
  }
  void TearDown() override {
    canvas.destroy();
    CanvasWindow::TearDown();
  }
  // Changes the strip: the Panels get their shade and centre and are sorted farthest first, so
  // panels[0] need not be the first along the ribbon afterwards.
  void render(Strip& strip, Vector3 light = up) {
    canvas.renderFrame(viewer, light, strip.stations.data(), strip.panels.data(), strip.n());
  }
  COLORREF grey(int shade) const { return canvas.ramps[0][shade]; }

  Canvas canvas;
  Viewer viewer{4.0};
};

TEST_F(Frames, APanelIsFilledInItsRampColourAtItsShadeAndOutlined) {
  const struct {
    Vector3 normal, light;
    int shade;
  } cases[] = {
      {up, up, 255},      {{0, -1, 0}, up, 0}, {{1, 0, 0}, up, 127},         {halfUp, up, 191},
      {halfDown, up, 63}, {up, {0, -1, 0}, 0}, {{0, 1.0000001, 0}, up, 255},  // a normal a hair too
                                                                              // long still fits the
                                                                              // byte
  };
  for (const auto& c : cases) {
    Strip strip({across(-1, 0, c.normal), across(1, 0, c.normal)});
    render(strip, c.light);
    EXPECT_EQ(strip.panels[0].shade, c.shade);
    EXPECT_EQ(shown(100, 80), grey(c.shade)) << "shade " << c.shade;
    // x = -1 projects to 100 - 23.09 = 76.91, which puts the outline on column 76.
    EXPECT_EQ(shown(76, 80), RGB(0, 0, 0)) << "outline";
    EXPECT_EQ(shown(74, 80), RGB(255, 255, 255));
  }
  // grey() reads the canvas's own ramp, so the checks above would agree with any ramp; this one
  // fixes an entry.
  EXPECT_EQ(grey(191), RGB(207, 207, 207));
}

TEST_F(Frames, OfTwoOverlappingPanelsTheNearerIsPaintedLast) {
  // The ribbon folds back on itself: both Panels cover the middle of the
  // window, one at a mean z of 0.75, the other at 0.25.
  const struct {
    // A Panel takes the normal of its first station. In the second case the nearer Panel starts at
    // the halfDown station, hence 63; the normal of the last station plays no part.
    std::vector<RibbonStation> stations;
    int nearerShade;
  } cases[] = {
      {{across(1, 1, halfUp), across(-1, 0.5, halfDown), across(1, 0, up)}, 191},
      {{across(1, 0, halfUp), across(-1, 0.5, halfDown), across(1, 1, up)}, 63},
  };
  for (const auto& c : cases) {
    Strip strip(c.stations);
    render(strip);
    EXPECT_LT(strip.panels[0].centre.z, strip.panels[1].centre.z) << "farthest first";
    EXPECT_EQ(shown(100, 80), grey(c.nearerShade));
  }
}

TEST_F(Frames, PanelsThatCannotBeProjectedOrLieAllOutsideAreSkipped) {
  const Vector3 side{1, 0, 0};  // shade 127
  // A Panel is dropped whole when one corner is rejected, here z = 7 behind the eye at 6, or when
  // all four are outside, even if it would cover the middle. One corner inside is enough to draw
  // it.
  const struct {
    const char* what;
    RibbonStation first, second;
    int x, y;
    bool drawn;
  } cases[] = {
      {"one corner behind the eye", RibbonStation({-1, -1, 0}, {-1, 1, 0}, side),
       RibbonStation({1, -1, 7}, {1, 1, 0}, side), 88, 68, false},
      {"all four outside, spanning the middle", RibbonStation({-10, -10, 0}, {-10, 10, 0}, side),
       RibbonStation({10, -10, 0}, {10, 10, 0}, side), 100, 80, false},
      {"one corner inside", RibbonStation({0, 0, 0}, {-10, 10, 0}, side),
       RibbonStation({10, -10, 0}, {10, 10, 0}, side), 169, 57, true},
  };
  for (const auto& c : cases) {
    Strip strip({c.first, c.second});
    render(strip);
    EXPECT_EQ(shown(c.x, c.y), c.drawn ? grey(127) : RGB(255, 255, 255)) << c.what;
  }
}

TEST_F(Frames, TwoColourModeShowsTheFrontYellowAndTheBackMagenta) {
  Strip strip({across(-1, 0, {0, 0, 1}), across(1, 0, {0, 0, 1})});  // faces the eye
  canvas.twoColour = true;
  render(strip);
  EXPECT_EQ(shown(100, 80), RGB(127, 127, 0));
  // Seen from behind: the same shade in magenta.
  viewer.orientation = Basis({-1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  render(strip);
  // The half turn about the vertical axis keeps the normal at a right angle to the light, so the
  // shade stays at 127.5 truncated.
  EXPECT_EQ(strip.panels[0].shade, 127);
  EXPECT_EQ(shown(100, 80), RGB(127, 0, 127));
  canvas.twoColour = false;
  render(strip);
  EXPECT_EQ(shown(100, 80), grey(127));
}

TEST_F(Frames, TheCopyCoversTheViewersWindowSizeAndAFrameStartsClean) {
  Strip panel({across(-1, 0, up), across(1, 0, up)});
  render(panel);
  viewer.resize(96, 96, 100, 60);  // smaller than the window itself
  fillClient(RGB(0, 0, 255));
  Strip single({across(0, 0, up)});  // one station: no Panel
  render(single);
  EXPECT_EQ(shown(0, 0), RGB(255, 255, 255));
  // The first Panel covered this pixel: it reached from about (76, 56) to (123, 103).
  EXPECT_EQ(shown(99, 59), RGB(255, 255, 255)) << "the last frame's Panel is gone";
  EXPECT_EQ(shown(100, 30), RGB(0, 0, 255));
  EXPECT_EQ(shown(50, 60), RGB(0, 0, 255));
}

TEST_F(Frames, APaintRequestShowsTheLastFrame) {
  Strip strip({across(-1, 0, halfUp), across(1, 0, halfUp)});
  render(strip);
  fillClient(RGB(0, 0, 255));
  standin::invalidate(window, nullptr, false);
  // Nothing is rendered again here: the picture comes back from what the canvas kept.
  canvas.paint();
  EXPECT_EQ(shown(100, 80), grey(191));
  EXPECT_EQ(shown(5, 5), RGB(255, 255, 255));
}

TEST_F(Frames, StationsThatAreNotNumbersNeitherBreakTheSortNorReachTheSurface) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<RibbonStation> stations;
  // Stations 3, 10, 17, 24, 31 and 38 are broken. None is at an end and no two are neighbours, so
  // they spoil 12 of the 39 Panels.
  for (int i = 0; i < 40; ++i) {
    const double x = -2 + 0.1 * i;
    stations.push_back(i % 7 == 3 ? RibbonStation({nan, nan, nan}, {nan, nan, nan}, {nan, 0, 0})
                                  : across(x, std::sin(i * 1.7), halfUp));
  }
  Strip strip(stations);
  std::set<Vector3*> blocks;
  for (Panel& p : strip.panels) blocks.insert(p.corners);
  render(strip);

  const int panels = strip.n() - 1;
  std::set<Vector3*> after;
  int i = 0;
  for (; i < panels && std::isnan(strip.panels[i].centre.z); ++i) {
    after.insert(strip.panels[i].corners);
    // Only a Panel that starts at a broken station has a NaN normal, and its shade must be 0; the
    // Panel before it has a finite normal but a NaN centre.
    if (std::isnan(strip.panels[i].normal.x)) {
      EXPECT_EQ(strip.panels[i].shade, 0);
    }
  }
  EXPECT_EQ(i, 2 * 6) << "every Panel next to a broken station counts as farthest";
  for (; i < panels; ++i) {
    after.insert(strip.panels[i].corners);
    ASSERT_FALSE(std::isnan(strip.panels[i].centre.z));
    if (i + 1 < panels) {
      EXPECT_LE(strip.panels[i].centre.z, strip.panels[i + 1].centre.z);
    }
  }
  EXPECT_EQ(after, blocks) << "records move whole, with their corner blocks";
  const standin::Image image = standin::clientImage(window);
  int drawn = 0;
  // The mask leaves out the alpha byte; 0xCFCFCF is the ramp's colour for shade 191, that of
  // halfUp.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) drawn += (image.pixel(x, y) & 0xFFFFFF) == 0xCFCFCF;
  EXPECT_GT(drawn, 100) << "the finite Panels are drawn, in grey 207";
}

// Long Ladders of depths in a scrambled order, with and without equal
// depths: the Panels end in the order std::sort by depth gives the frame,
// ties included, and the frame shows each Panel's polygon drawn in that
// order. Each Panel is known by its normal's x, its station's number.
TEST_F(Frames, LongLaddersEndInTheOrderOfASortByDepthTiesIncluded) {
  struct Case {
    const char* what;
    int stations;
    double (*depth)(int station);
    bool grid = false;  // small Panels in rows across the window, or strips side by side
  };
  const Case cases[] = {
      {"all depths differ, of both signs and many sizes", 3000,
       [](int i) { return std::ldexp(std::sin(i * 12.9898) * 43758.5453, i % 40 - 20); }},
      {"few depths, most of them shared", 3000, [](int i) { return double((i * 7919) % 5) - 2; }},
      {"one depth shared by a few", 600,
       [](int i) { return i % 50 == 0 ? 0.5 : std::cos(i * 3.1) * 3; }},
      // Long enough to be carried and filled in parts on the drawing threads.
      {"all depths differ, in parts", 40000, [](int i) { return std::sin(i * 12.9898) * 0.9; },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<RibbonStation> stations;
    for (int i = 0; i < c.stations; ++i) {
      const double x = c.grid ? (i % 100) * 0.08 - 4 : 0.001 * i;
      const double y = c.grid ? (i / 100) * 0.02 - 4 : -1;
      const double h = c.grid ? 0.3 : 2;
      // Shades that differ from one Panel to the next.
      stations.push_back(RibbonStation({x, y, c.depth(i)}, {x, y + h, c.depth(i)},
                                       {1e-6 * i, std::cos(i * 0.7), std::sin(i * 0.7)}));
    }
    Strip strip(stations);
    render(strip);
    // What the frame sorts: each Panel's depth in view space, in order.
    std::vector<std::pair<double, int>> expected;
    for (int i = 0; i + 1 < strip.n(); ++i) {
      const Vector3 a = viewer.toView(stations[i].centre), b = viewer.toView(stations[i].edge);
      const Vector3 d = viewer.toView(stations[i + 1].edge),
                    e = viewer.toView(stations[i + 1].centre);
      expected.emplace_back(scale(0.25, add(add(add(a, b), d), e)).z, i);
    }
    std::sort(expected.begin(), expected.end(),
              [](const auto& l, const auto& r) { return l.first < r.first; });
    const standin::Image frame = standin::clientImage(window);
    fillClient(RGB(255, 255, 255));
    HDC dc = GetDC(window);
    HPEN pen = CreatePen(PS_SOLID, 1, canvas.outlineColour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    for (int k = 0; k + 1 < strip.n(); ++k) {
      POINT points[4];
      COLORREF fill = 0;
      if (!canvas.panelPolygon(viewer, strip.panels[static_cast<std::size_t>(k)], points, fill))
        continue;
      HBRUSH brush = CreateSolidBrush(fill);
      HGDIOBJ oldBrush = SelectObject(dc, brush);
      Polygon(dc, points, 4);
      SelectObject(dc, oldBrush);
      DeleteObject(brush);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    ReleaseDC(window, dc);
    const standin::Image drawn = standin::clientImage(window);
    int differ = 0;
    for (std::size_t p = 0; p < frame.pixels.size(); ++p)
      differ += frame.pixels[p] != drawn.pixels[p];
    EXPECT_EQ(differ, 0) << "pixels unlike the Panels' polygons drawn in order";
    int out = 0;
    for (std::size_t k = 0; k < expected.size() && out < 5; ++k) {
      const int got = static_cast<int>(std::lround(strip.panels[k].normal.x * 1e6));
      if (got != expected[k].second) {
        ADD_FAILURE() << "place " << k << " holds Panel " << got << ", not " << expected[k].second;
        ++out;
      }
    }
  }
}

}  // namespace
