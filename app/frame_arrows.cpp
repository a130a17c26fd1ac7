// The moving frame at s* over the ribbon in the main window: the point and
// the arrows T, N and B with their letters, drawn after the panels so that
// nothing covers them.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/lesson.h"
#include "app/program_context.h"
#include "curve/curve_state.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"

const COLORREF frameArrowColours[3] = {RGB(220, 0, 0), RGB(0, 150, 0), RGB(0, 0, 230)};

namespace {

// On black (View > Dark Background) the blue is lightened to show.
const COLORREF darkArrowColours[3] = {RGB(255, 60, 60), RGB(40, 210, 40), RGB(90, 150, 255)};
const COLORREF* arrowColoursNow() {
  return program().window.darkBackground ? darkArrowColours : frameArrowColours;
}
constexpr const char* arrowNames[3] = {"T", "N", "B"};
// On the rotation-minimising ribbon the arrows are the frame it is built on.
constexpr const char* bishopArrowNames[3] = {"T", "M", "T x M"};
const char* const* arrowNamesNow() {
  return program().curve.frame == RibbonFrame::frenet ? arrowNames : bishopArrowNames;
}

// The frame the ribbon's edge follows at the station: T, N, B, or on the
// rotation-minimising ribbon T, M and T x M, read off the station itself
// (its edge is along M, its normal T x M).
void ribbonAxes(int station, StationFrame& f) {
  if (program().curve.frame == RibbonFrame::frenet || !program().built.ribbon ||
      !program().built.ladder || station < 0 || station > program().built.ladder->length)
    return;
  const RibbonStation& st = program().built.ribbon[station];
  const Vector3 across = subtract(st.edge, st.centre);
  const double l = length(across);
  if (!(l > 0.0)) return;
  f.N = scale(1.0 / l, across);
  f.B = st.normal;
}

// The frame's arrows are drawn for an 800 x 600 window at 96 dpi and grow
// from there (textScale).
constexpr int arrowsBaseWidth = 800, arrowsBaseHeight = 600;

void shaft(HDC dc, POINT from, POINT to, int width) {
  // `width` pixels wide: the line and its neighbours across.
  const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
  for (int d = 0; d < width; ++d) {
    const int dx = steep ? d : 0, dy = steep ? 0 : d;
    MoveToEx(dc, from.x + dx, from.y + dy, nullptr);
    LineTo(dc, to.x + dx, to.y + dy);
  }
}

}  // namespace

// A share of the view's extent, so that they look the same on every curve.
double frameArrowLength(const Viewer& viewer) {
  return 0.2 * viewer.extent;
}

bool frameArrowPoints(const Viewer& viewer, int station, POINT points[4]) {
  StationFrame f;
  if (!stationFrame(station, f)) return false;
  ribbonAxes(station, f);
  const double l = frameArrowLength(viewer);
  const Vector3 ends[4] = {f.point, add(f.point, scale(l, f.T)), add(f.point, scale(l, f.N)),
                           add(f.point, scale(l, f.B))};
  for (int k = 0; k < 4; ++k) {
    const Vector3 v = viewer.toView(ends[k]);
    int x = 0, y = 0;
    if (viewer.project(v.x, v.y, v.z, x, y) == ClipCode::rejected) return false;
    points[k] = POINT{x, y};
  }
  return true;
}

namespace {

// What the arrows are made of in window points: the shafts from the point to
// the tips, the heads (a small triangle back from each tip along its shaft)
// and where each letter stands, a little beyond its tip; and the sizes, which
// grow with the window and the text size.
struct ArrowShapes {
  POINT point{0, 0};
  POINT tip[3]{};
  bool hasHead[3]{};
  POINT head[3][3]{};
  POINT letter[3]{};
  int shaftWidth = 2;
  int fontHeight = 14;
  int pointSide = 5;
};

bool arrowShapes(const Viewer& viewer, ArrowShapes& a) {
  if (!frameShown()) return false;
  POINT p[4];
  if (!frameArrowPoints(viewer, currentStation(), p)) return false;
  const double scale =
      textScale(viewer.windowWidth, viewer.windowHeight, arrowsBaseWidth, arrowsBaseHeight);
  const auto px = [scale](double pixels) { return scaled(scale, pixels); };
  a.shaftWidth = std::max(2, px(2));
  a.fontHeight = px(14);
  a.pointSide = px(5) | 1;
  a.point = p[0];
  for (int k = 0; k < 3; ++k) {
    const POINT tip = p[k + 1];
    a.tip[k] = tip;
    const double dx = tip.x - p[0].x, dy = tip.y - p[0].y;
    const double len = std::sqrt(dx * dx + dy * dy);
    a.hasHead[k] = len >= 1.0;
    if (a.hasHead[k]) {
      const double ux = dx / len, uy = dy / len, size = std::fmin(px(9), len * 0.5);
      a.head[k][0] = tip;
      a.head[k][1] = {tip.x - static_cast<LONG>(std::lround(size * ux - 0.5 * size * uy)),
                      tip.y - static_cast<LONG>(std::lround(size * uy + 0.5 * size * ux))};
      a.head[k][2] = {tip.x - static_cast<LONG>(std::lround(size * ux + 0.5 * size * uy)),
                      tip.y - static_cast<LONG>(std::lround(size * uy - 0.5 * size * ux))};
    }
    const double ox = len >= 1.0 ? dx / len : 0.0, oy = len >= 1.0 ? dy / len : -1.0;
    a.letter[k] = {tip.x + static_cast<LONG>(std::lround(px(12) * ox)),
                   tip.y + static_cast<LONG>(std::lround(px(12) * oy)) + px(5)};
  }
  return true;
}

std::string svgColour(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

}  // namespace

void drawFrameArrows(HDC dc, const Viewer& viewer) {
  drawGivenCurve(dc, viewer);
  drawOsculatingCircle(dc, viewer);
  ArrowShapes a;
  if (!arrowShapes(viewer, a)) return;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  HFONT font =
      CreateFontA(-a.fontHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "");
  HGDIOBJ oldFont = SelectObject(dc, font);
  const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  const COLORREF* colours = arrowColoursNow();
  for (int k = 0; k < 3; ++k) {
    HPEN pen = CreatePen(PS_SOLID, 1, colours[k]);
    HBRUSH brush = CreateSolidBrush(colours[k]);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    shaft(dc, a.point, a.tip[k], a.shaftWidth);
    if (a.hasHead[k]) Polygon(dc, a.head[k], 3);
    SetTextColor(dc, colours[k]);
    TextOutA(dc, a.letter[k].x, a.letter[k].y, arrowNamesNow()[k],
             static_cast<int>(std::strlen(arrowNamesNow()[k])));
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  }
  // The point itself, a square in the outlines' colour.
  HBRUSH point =
      CreateSolidBrush(program().window.darkBackground ? RGB(255, 255, 255) : RGB(0, 0, 0));
  HGDIOBJ oldBrush = SelectObject(dc, point);
  PatBlt(dc, a.point.x - a.pointSide / 2, a.point.y - a.pointSide / 2, a.pointSide, a.pointSide,
         PATCOPY);
  SelectObject(dc, oldBrush);
  DeleteObject(point);
  SetTextAlign(dc, oldAlign);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SetBkMode(dc, oldMode);
}

std::string frameArrowsSvg(const Viewer& viewer) {
  ArrowShapes a;
  if (!arrowShapes(viewer, a)) return std::string();
  char line[256];
  std::snprintf(line, sizeof line,
                "<g stroke-width=\"%d\" font-family=\"sans-serif\" font-weight=\"bold\" "
                "font-size=\"%d\" text-anchor=\"middle\">\n",
                a.shaftWidth, a.fontHeight);
  std::string out = line;
  const COLORREF* colours = arrowColoursNow();
  for (int k = 0; k < 3; ++k) {
    const std::string colour = svgColour(colours[k]);
    std::snprintf(line, sizeof line,
                  "<line x1=\"%ld.5\" y1=\"%ld.5\" x2=\"%ld.5\" y2=\"%ld.5\" stroke=\"%s\"/>\n",
                  static_cast<long>(a.point.x), static_cast<long>(a.point.y),
                  static_cast<long>(a.tip[k].x), static_cast<long>(a.tip[k].y), colour.c_str());
    out += line;
    if (a.hasHead[k]) {
      std::snprintf(line, sizeof line,
                    "<polygon points=\"%ld,%ld %ld,%ld %ld,%ld\" fill=\"%s\"/>\n",
                    static_cast<long>(a.head[k][0].x), static_cast<long>(a.head[k][0].y),
                    static_cast<long>(a.head[k][1].x), static_cast<long>(a.head[k][1].y),
                    static_cast<long>(a.head[k][2].x), static_cast<long>(a.head[k][2].y),
                    colour.c_str());
      out += line;
    }
    std::snprintf(line, sizeof line, "<text x=\"%ld\" y=\"%ld\" fill=\"%s\">%s</text>\n",
                  static_cast<long>(a.letter[k].x), static_cast<long>(a.letter[k].y),
                  colour.c_str(), arrowNamesNow()[k]);
    out += line;
  }
  std::snprintf(line, sizeof line,
                "<rect x=\"%ld\" y=\"%ld\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
                static_cast<long>(a.point.x - a.pointSide / 2),
                static_cast<long>(a.point.y - a.pointSide / 2), a.pointSide, a.pointSide,
                program().window.darkBackground ? "#ffffff" : "#000000");
  out += line;
  return out + "</g>\n";
}
