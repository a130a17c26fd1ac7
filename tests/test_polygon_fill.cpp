// The stand-in's polygon rasteriser against pixels drawn by the real GDI
// (tests/fixtures/gdi_polygons.png, remade by scripts/make-gdi-reference).

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/standin/polygon_fill.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/support/png_image.h"

namespace {

// Draws the polygons and polylines listed in a text fixture and compares them pixel by pixel with
// a reference picture. That picture holds the cases as tiles in the order of the list, 20 to a
// row, so case 45 is in column 5 of row 2 and the two fixtures must stay in step. The cases are
// drawn first straight into a pixel buffer, then through the window calls Polygon, LineTo and
// Polyline. The remaining tests check the clip rectangle and coordinates at the limits of LONG,
// where no reference is needed.
constexpr int kTilesPerRow = 20;
// White has a zero top byte while the other two have 0xff there, so comparisons with the reference
// first set that byte.
constexpr std::uint32_t kWhite = 0xffffffu, kFill = 0xff804020u, kBlack = 0xff000000u;

// One line of the text fixture: mode, width, height and number of points, followed by the points
// as x y pairs.
struct Case {
  int mode = 0;  // 0 brush and pen, 1 brush only, 2 open polyline, 3 WINDING
  // A tile's place is worked out from the case's own size, and the windows take the size of the
  // first case, so all the cases need the same size.
  int width = 0, height = 0;
  std::vector<POINT> points;
};

// A file that cannot be opened gives an empty list and no error, so a caller has to check for that
// or its loop would pass without drawing anything.
std::vector<Case> readCases() {
  std::ifstream in(SPIRELLE_FIXTURES "/gdi_polygons.txt");
  std::vector<Case> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    Case c;
    int n = 0;
    s >> c.mode >> c.width >> c.height >> n;
    // Sized before reading, so that the loop below takes exactly as many pairs as the line
    // announced.
    c.points.resize(n);
    for (POINT& p : c.points) s >> p.x >> p.y;
    cases.push_back(c);
  }
  return cases;
}

std::vector<std::uint32_t> draw(const Case& c, const RECT& clip) {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(c.width) * c.height, kWhite);
  // The buffer and its row width describe the whole picture, while the last four values limit
  // where drawing may happen. The clip therefore cuts pixels off without moving the origin.
  const standin::PixelSurface surface{pixels.data(), c.width,    clip.left,
                                      clip.top,      clip.right, clip.bottom};
  const int n = static_cast<int>(c.points.size());
  if (c.mode == 2) {
    // An open line of n points has n - 1 segments; the last point is not joined to the first. With
    // fewer than two points nothing is drawn.
    for (int i = 0; i + 1 < n; ++i)
      standin::drawLineSegment(surface, c.points[i], c.points[i + 1], kBlack);
  } else {
    // Mode 1 leaves out the outline and mode 3 chooses the winding rule; the modes that come here
    // are all filled.
    standin::drawPolygon(surface, c.points.data(), n,
                         {true, kFill, c.mode != 1, kBlack, c.mode == 3});
  }
  return pixels;
}

// ox and oy are the top left corner of the case's tile in the reference, while ours starts at 0.
std::string describe(const Case& c, const std::vector<std::uint32_t>& ours,
                     const standin::Image& ref, int ox, int oy) {
  std::string text = "points:";
  for (const POINT& p : c.points)
    text += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  text += "\n'.' white, 'o' fill, '#' outline; capitals where GDI differs\n";
  auto glyph = [](std::uint32_t v) {
    v |= 0xff000000u;
    // Any colour other than white and black prints as 'o', so a wrong shade of fill is counted as
    // a difference by the caller but shows no capital here.
    return v == (kWhite | 0xff000000u) ? '.' : v == kBlack ? '#' : 'o';
  };
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const char a = glyph(ours[y * c.width + x]), b = glyph(ref.pixel(ox + x, oy + y));
      // The capital tells what GDI has at that place: W white, O fill, H outline. An outline pixel
      // of ours where the reference is white prints as 'W'.
      text += a == b ? a : (b == '.' ? 'W' : b == 'o' ? 'O' : 'H');
    }
    text += '\n';
  }
  return text;
}

TEST(PolygonFill, DrawsExactlyTheReferencePixels) {
  const std::vector<Case> cases = readCases();
  const standin::Image ref = testsupport::readPng(SPIRELLE_FIXTURES "/gdi_polygons.png");
  ASSERT_FALSE(cases.empty());
  ASSERT_FALSE(ref.isNull());
  int failures = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const int ox = static_cast<int>(i % kTilesPerRow) * c.width;
    const int oy = static_cast<int>(i / kTilesPerRow) * c.height;
    const std::vector<std::uint32_t> ours = draw(c, RECT{0, 0, c.width, c.height});
    int differing = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        differing += (ours[y * c.width + x] | 0xff000000u) != ref.pixel(ox + x, oy + y);
    // && counts only cases that differ, and the text is limited to the first three, so a broken
    // rasteriser does not flood the output while the total stays right.
    if (differing != 0 && ++failures <= 3)
      ADD_FAILURE() << "case " << i << ": " << differing << " pixels differ\n"
                    << describe(c, ours, ref, ox, oy);
  }
  EXPECT_EQ(failures, 0);
}

// The same pixels reach a window through the device context calls the
// program makes: a solid brush, a one-pixel black pen, Polygon.
TEST(PolygonFill, PolygonCallDrawsTheReferencePixels) {
  const std::vector<Case> cases = readCases();
  const standin::Image ref = testsupport::readPng(SPIRELLE_FIXTURES "/gdi_polygons.png");
  ASSERT_FALSE(ref.isNull());
  standin::resetWindows();
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "PolygonFill";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "PolygonFill", "", 0, 0, 0, cases[0].width, cases[0].height,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  HDC dc = GetDC(window);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  // 128, 64, 32 is 0x80, 0x40, 0x20, the same colour as kFill, so the one reference picture serves
  // here too.
  HBRUSH brush = CreateSolidBrush(RGB(128, 64, 32));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  int failures = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // Only mode 0 matches the state of this device context, with both a brush and a pen and the
    // default fill mode. i still counts the skipped cases, because they have tiles as well.
    if (c.mode != 0) continue;
    HGDIOBJ old = SelectObject(dc, white);
    // PATCOPY paints with the selected brush, so white has to be selected first; this wipes out
    // the previous case.
    PatBlt(dc, 0, 0, c.width, c.height, PATCOPY);
    SelectObject(dc, brush);
    Polygon(dc, c.points.data(), static_cast<int>(c.points.size()));
    SelectObject(dc, old);
    const standin::Image shown = standin::clientImage(window);
    const int ox = static_cast<int>(i % kTilesPerRow) * c.width;
    const int oy = static_cast<int>(i / kTilesPerRow) * c.height;
    // The size is compared first, and a mismatch keeps the loops below from reading pixels outside
    // the window's picture.
    bool same = shown.width == c.width && shown.height == c.height;
    for (int y = 0; same && y < c.height; ++y)
      for (int x = 0; same && x < c.width; ++x)
        same = shown.pixel(x, y) == ref.pixel(ox + x, oy + y);
    if (!same && ++failures <= 3) ADD_FAILURE() << "case " << i << " differs";
  }
  EXPECT_EQ(failures, 0);

  // Points at the ends of LONG: the whole window filled, nothing overflows.
  constexpr LONG lo = std::numeric_limits<LONG>::min(), hi = std::numeric_limits<LONG>::max();
  // The sides are 4294967295 long, more than a 32-bit LONG can hold, so a plain subtraction of two
  // corners would overflow.
  const POINT cover[] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
  HGDIOBJ old = SelectObject(dc, brush);
  EXPECT_TRUE(Polygon(dc, cover, 4));
  SelectObject(dc, old);
  const standin::Image shown = standin::clientImage(window);
  EXPECT_EQ(shown.pixel(0, 0), standin::rgbPixel(128, 64, 32));
  EXPECT_EQ(shown.pixel(shown.width - 1, shown.height - 1), standin::rgbPixel(128, 64, 32));

  // GDI does not delete an object properly while it is selected, so the old pen goes back before
  // the new one is deleted.
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(white);
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

// The open polylines reach a window through MoveToEx and LineTo, and through
// Polyline, with GDI's pixels; LineTo leaves the current position at its end.
TEST(PolygonFill, LineCallsDrawTheReferencePixels) {
  const std::vector<Case> cases = readCases();
  const standin::Image ref = testsupport::readPng(SPIRELLE_FIXTURES "/gdi_polygons.png");
  ASSERT_FALSE(ref.isNull());
  standin::resetWindows();
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "LineCalls";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "LineCalls", "", 0, 0, 0, cases[0].width, cases[0].height,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  HDC dc = GetDC(window);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // White stays selected for the whole test: line calls use only the pen, and PatBlt needs the
  // brush to clear each case.
  HGDIOBJ oldBrush = SelectObject(dc, white);
  int lines = 0, failures = 0;
  // Two rounds over the same cases: the first draws with MoveToEx and LineTo, the second with
  // Polyline.
  for (int call = 0; call < 2; ++call)
    for (size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      if (c.mode != 2) continue;
      ++lines;
      PatBlt(dc, 0, 0, c.width, c.height, PATCOPY);
      if (call == 0) {
        MoveToEx(dc, c.points[0].x, c.points[0].y, nullptr);
        for (size_t k = 1; k < c.points.size(); ++k) LineTo(dc, c.points[k].x, c.points[k].y);
        POINT at{};
        // MoveToEx hands back the position it replaces, which is how the end of the last LineTo is
        // read. Moving to 0, 0 disturbs nothing, as each case in this round sets its own start.
        MoveToEx(dc, 0, 0, &at);
        EXPECT_EQ(at.x, c.points.back().x);
        EXPECT_EQ(at.y, c.points.back().y);
      } else {
        EXPECT_TRUE(Polyline(dc, c.points.data(), static_cast<int>(c.points.size())));
      }
      const standin::Image shown = standin::clientImage(window);
      const int ox = static_cast<int>(i % kTilesPerRow) * c.width;
      const int oy = static_cast<int>(i / kTilesPerRow) * c.height;
      bool same = true;
      for (int y = 0; same && y < c.height; ++y)
        for (int x = 0; same && x < c.width; ++x)
          same = shown.pixel(x, y) == ref.pixel(ox + x, oy + y);
      if (!same && ++failures <= 3)
        ADD_FAILURE() << (call ? "Polyline" : "LineTo") << ", case " << i << " differs";
    }
  // Without this, a fixture with no open polylines would pass with nothing drawn.
  EXPECT_GT(lines, 0);
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(Polyline(dc, nullptr, 2));
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  DeleteObject(white);
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

// A drawable rectangle inside the surface cuts the drawing without moving it.
TEST(PolygonFill, ClipRectangleCutsWithoutMovingPixels) {
  // The right and bottom edges are outside, so columns 7 to 32 and rows 5 to 28 may be drawn.
  const RECT clip{7, 5, 33, 29};
  int failures = 0;
  for (const Case& c : readCases()) {
    const std::vector<std::uint32_t> whole = draw(c, RECT{0, 0, c.width, c.height});
    const std::vector<std::uint32_t> cut = draw(c, clip);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        // Inside the clip the pixel must equal that of the unclipped drawing at the same place;
        // outside it must still be the white the buffer began with.
        const std::uint32_t want = in ? whole[y * c.width + x] : kWhite;
        failures += cut[y * c.width + x] != want;
      }
  }
  EXPECT_EQ(failures, 0);
}

// Points at the ends of the coordinate range must neither overflow nor reach
// outside the surface.
TEST(PolygonFill, ExtremeCoordinatesStayOnTheSurface) {
  constexpr LONG lo = std::numeric_limits<LONG>::min(), hi = std::numeric_limits<LONG>::max();
  const POINT cover[] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
  // A thin, slightly sloping band that enters and leaves far outside the surface, so its long
  // edges must be followed across the full range of LONG to land on the right rows.
  const POINT across[] = {{lo, 3}, {hi, 4}, {hi, 5}, {lo, 4}};
  // The buffer has 144 pixels but the surface is told of 8 rows of 16, which is 128. Pixels 128 to
  // 143 lie directly behind it and show a write past the last row.
  std::vector<std::uint32_t> pixels(16 * 8 + 16, kWhite);  // one guard row
  const standin::PixelSurface surface{pixels.data(), 16, 0, 0, 16, 8};

  standin::drawPolygon(surface, cover, 4, {true, kFill, true, kBlack, false});
  // The outline is switched on but lies far outside the surface, so each visible pixel must be
  // fill, with no black at the borders.
  for (int i = 0; i < 16 * 8; ++i) ASSERT_EQ(pixels[i], kFill) << "pixel " << i;

  std::fill(pixels.begin(), pixels.end(), kWhite);
  // Fill is off here, so any black pixel comes from the outline alone.
  standin::drawPolygon(surface, across, 4, {false, 0, true, kBlack, false});
  int black = 0;
  for (int i = 0; i < 16 * 8; ++i) black += pixels[i] == kBlack;
  // Only that something was drawn is required, since there is no reference for this shape; a
  // rasteriser that dropped such long edges would leave 0.
  EXPECT_GT(black, 0);
  for (int i = 16 * 8; i < 16 * 9; ++i) EXPECT_EQ(pixels[i], kWhite) << "guard pixel " << i;
}

}  // namespace
