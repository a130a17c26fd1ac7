// spirelle-render's exports and frame timing: the mesh against the
// stations, the vector frame against the picture, the timing line.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/standin/polygon_fill.h"
#include "platform/testing.h"
#include "support/render_tool_run.h"
#include "tests/support/png_image.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty list, so the caller checks the counts before it
// indexes.
std::vector<std::string> lines(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> all;
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

// Empty fields are dropped, which shifts the later ones, and text that is no number reads as 0;
// the caller therefore leaves out the CSV heading.
std::vector<double> numbers(const std::string& text, char separator) {
  std::vector<double> out;
  std::stringstream s(text);
  for (std::string field; std::getline(s, field, separator);)
    if (!field.empty()) out.push_back(std::strtod(field.c_str(), nullptr));
  return out;
}

using RenderExports = ToolFolder;

// Every vertex is a station's centre or edge, in station order; every face
// is the Panel between two stations, with their normals; nothing else.
TEST_F(RenderExports, ObjIsTheRibbonAsAMesh) {
  const std::string obj = path("ribbon.obj"), csv = path("stations.csv");
  ASSERT_EQ(runTool({"--type", "vortex", "--steps", "7", "--obj", obj, "--stations", csv}).status,
            0);
  std::vector<std::vector<double>> stations;
  // The heading starts with 's'. Each other row holds s, then centre, edge and normal with three
  // coordinates each.
  for (const std::string& l : lines(csv))
    if (!l.empty() && l[0] != 's') stations.push_back(numbers(l, ','));
  ASSERT_EQ(stations.size(), 7u);

  std::vector<std::vector<double>> v, vn;
  std::vector<std::string> faces;
  // The blank in the prefix "v " keeps vertices apart from "vn " normals. Comments, blank lines
  // and the object name are passed over; a statement of any further kind fails the test.
  for (const std::string& l : lines(obj)) {
    if (l.empty() || l[0] == '#' || l.rfind("o ", 0) == 0) continue;
    if (l.rfind("v ", 0) == 0)
      v.push_back(numbers(l.substr(2), ' '));
    else if (l.rfind("vn ", 0) == 0)
      vn.push_back(numbers(l.substr(3), ' '));
    else if (l.rfind("f ", 0) == 0)
      faces.push_back(l);
    else
      ADD_FAILURE() << "not an OBJ statement: " << l;
  }
  // Seven stations give two vertices and one normal each, with six Panels between them. The counts
  // must hold before the loops below index the lists.
  ASSERT_EQ(v.size(), 14u);
  ASSERT_EQ(vn.size(), 7u);
  ASSERT_EQ(faces.size(), 6u);
  // The allowance of 1e-8 * (1 + |b|) is nearly absolute for small coordinates and relative for
  // large ones.
  auto near = [](const std::vector<double>& a, const double* b) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(a[k] - b[k]) > 1e-8 * (1 + std::abs(b[k]))) return false;
    return a.size() == 3;
  };
  for (int i = 0; i < 7; ++i) {
    const double* s = stations[i].data() + 1;  // centre, edge, normal
    EXPECT_TRUE(near(v[2 * i], s)) << "centre of station " << i;
    EXPECT_TRUE(near(v[2 * i + 1], s + 3)) << "edge of station " << i;
    EXPECT_TRUE(near(vn[i], s + 6)) << "normal of station " << i;
  }
  // OBJ counts from 1, so station i has its centre at 2i + 1, its edge at 2i + 2 and its normal at
  // i + 1. The corners go round the Panel: centre, edge, next edge, next centre. The first face is
  // thus f 1//1 2//1 4//2 3//2, where the empty middle field means no texture coordinate.
  for (int i = 0; i < 6; ++i) {
    const int c0 = 2 * i + 1, n0 = i + 1;
    const std::string want = "f " + std::to_string(c0) + "//" + std::to_string(n0) + " " +
                             std::to_string(c0 + 1) + "//" + std::to_string(n0) + " " +
                             std::to_string(c0 + 3) + "//" + std::to_string(n0 + 1) + " " +
                             std::to_string(c0 + 2) + "//" + std::to_string(n0 + 1);
    EXPECT_EQ(faces[i], want);
  }
}

// A ribbon beyond single precision is no mesh: mesh tools would read its
// points as infinite. It is refused, and no file is left.
TEST_F(RenderExports, ObjOfANonFiniteRibbonIsRefused) {
  const std::string obj = path("ribbon.obj");
  // 1e308 still fits in a double, but a float ends near 3.4e38. The status is 1 for a run that
  // failed on its result; a bad argument gives 2, as for --repeat below.
  const ToolRun r = runTool({"--step-size", "1e308", "--steps", "20", "--obj", obj});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("station 1 has a coordinate that a mesh cannot hold"), std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(obj));
}

// The SVG's polygons, drawn back onto a white surface by the stand-in's
// rasteriser, give the PNG pixel for pixel: same Panels, same order, same
// colours, same geometry.
TEST_F(RenderExports, SvgRedrawnGivesThePicture) {
  const std::string svg = path("frame.svg"), png = path("frame.png");
  for (const char* colours : {"--fast-shading", "--two-colour"}) {
    ASSERT_EQ(runTool({"--type", "ruffle", "--size", "160x120", colours, "--rotate", "0.4,0.9,0",
                       "--svg", svg, "--output", png})
                  .status,
              0);
    const standin::Image picture = testsupport::readPng(png);
    ASSERT_EQ(picture.width, 160);

    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    ASSERT_EQ(s.rfind("<?xml", 0), 0u);
    EXPECT_NE(s.find("viewBox=\"0 0 160 120\""), std::string::npos);
    EXPECT_NE(s.find("</svg>"), std::string::npos);

    // Opaque white, because whole pixel values are compared and the background that no polygon
    // touches must match too.
    standin::Image redrawn{160, 120, std::vector<std::uint32_t>(160 * 120, 0xFFFFFFFFu)};
    // The surface draws straight into redrawn.pixels, so that vector must not be resized while
    // polygons are drawn.
    const standin::PixelSurface surface{redrawn.pixels.data(), 160, 0, 0, 160, 120};
    // The delimiter re is needed because the pattern itself contains a closing bracket followed by
    // a quote, which would end a plain raw string. The minus signs are allowed for Panels that
    // reach past the left or top of the picture.
    const std::regex polygon(
        R"re(<polygon points="(-?\d+),(-?\d+) (-?\d+),(-?\d+) (-?\d+),(-?\d+) (-?\d+),(-?\d+)" fill="#([0-9a-f]{6})"/>)re");
    int drawn = 0;
    // Matches come in file order, which must be the painting order, since later polygons cover
    // earlier ones.
    for (auto m = std::sregex_iterator(s.begin(), s.end(), polygon); m != std::sregex_iterator();
         ++m, ++drawn) {
      POINT p[4];
      for (int k = 0; k < 4; ++k)
        p[k] = POINT{std::stoi((*m)[1 + 2 * k]), std::stoi((*m)[2 + 2 * k])};
      // The file gives only red, green and blue, so opaque alpha is added to match the picture's
      // pixels.
      const std::uint32_t fill = 0xff000000u | std::stoul((*m)[9], nullptr, 16);
      standin::drawPolygon(surface, p, 4, {true, fill, true, 0xff000000u, false});
    }
    // Without this, an SVG with no polygons beside a blank picture would pass.
    EXPECT_GT(drawn, 10) << colours;
    int differing = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x) differing += redrawn.pixel(x, y) != picture.pixel(x, y);
    EXPECT_EQ(differing, 0) << colours;
  }
}

// An SVG renderer of its own (rsvg-convert) shows the same picture; it may
// place an outline's pixels differently, so differences must lie within one
// pixel of an outline.
TEST_F(RenderExports, SvgRendersAsThePictureOutsideOutlines) {
  if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "rsvg-convert is not installed (scripts/install-deps installs it)";
  const std::string svg = path("frame.svg"), png = path("frame.png"), back = path("back.png");
  ASSERT_EQ(runTool({"--type", "vortex", "--size", "200x150", "--two-colour", "--rotate",
                     "0.4,0.7,0", "--svg", svg, "--output", png})
                .status,
            0);
  ASSERT_EQ(std::system(("rsvg-convert '" + svg + "' -o '" + back + "'").c_str()), 0);
  const standin::Image a = testsupport::readPng(png);
  const standin::Image b = testsupport::readPng(back);
  ASSERT_FALSE(a.isNull());
  ASSERT_EQ(b.width, a.width);
  ASSERT_EQ(b.height, a.height);
  using standin::blueOf, standin::greenOf, standin::redOf;
  int differing = 0, awayFromOutlines = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const std::uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(redOf(p) - redOf(q)) <= 8 && std::abs(greenOf(p) - greenOf(q)) <= 8 &&
          std::abs(blueOf(p) - blueOf(q)) <= 8)
        continue;
      ++differing;
      // Looks for black in the 3 x 3 block around the pixel, in the tool's own PNG rather than the
      // converted one; valid() keeps the search inside the image at its borders.
      bool outline = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          outline = outline || (a.valid(x + dx, y + dy) &&
                                a.pixel(x + dx, y + dy) == standin::rgbPixel(0, 0, 0));
      awayFromOutlines += !outline;
    }
  EXPECT_EQ(awayFromOutlines, 0) << differing << " pixels differ";
}

TEST_F(RenderExports, RepeatPrintsOneLineOfFrameTimes) {
  int status = 0;
  const std::string text = printedBy("--steps 30 --size 64x48 --repeat 5", status);
  EXPECT_EQ(status, 0);
  std::smatch m;
  // regex_match must cover the whole output, so an extra line fails. The times depend on the
  // machine, and only their order is checked.
  ASSERT_TRUE(std::regex_match(
      text, m,
      std::regex(
          R"(frame: median ([0-9.]+) ms, min ([0-9.]+) ms, max ([0-9.]+) ms over 5 frames\n)")))
      << text;
  const double median = std::stod(m[1]), low = std::stod(m[2]), high = std::stod(m[3]);
  EXPECT_LE(low, median);
  EXPECT_LE(median, high);

  // Zero, a word and a negative number are all refused as arguments, before any frame time could
  // be reported.
  for (const char* bad : {"0", "x", "-3"}) {
    const ToolRun r = runTool({"--repeat", bad});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_EQ(r.err.rfind("spirelle-render: --repeat", 0), 0u) << r.err;
  }
}

}  // namespace
