// The moving frame at s* over the ribbon in the main window: the point and
// the arrows T, N and B with their letters, drawn after the panels so that
// nothing covers them.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/lesson.h"
#include "curve/curve_state.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"

const COLORREF frameArrowColours[3] = {RGB(220, 0, 0), RGB(0, 150, 0), RGB(0, 0, 230)};

namespace {

// On black (View > Dark Background) the blue is lightened to show.
const COLORREF darkArrowColours[3] = {RGB(255, 60, 60), RGB(40, 210, 40), RGB(90, 150, 255)};
const COLORREF* arrowColoursNow() {
  return darkBackground ? darkArrowColours : frameArrowColours;
}
constexpr const char* arrowNames[3] = {"T", "N", "B"};
// On the rotation-minimising ribbon the arrows are the frame it is built on.
constexpr const char* bishopArrowNames[3] = {"T", "M", "T x M"};
const char* const* arrowNamesNow() {
  return ribbonFrame == RibbonFrame::frenet ? arrowNames : bishopArrowNames;
}

// The frame the ribbon's edge follows at the station: T, N, B, or on the
// rotation-minimising ribbon T, M and T x M, read off the station itself
// (its edge is along M, its normal T x M).
void ribbonAxes(int station, StationFrame& f) {
  if (ribbonFrame == RibbonFrame::frenet || !ribbon || !ladder || station < 0 ||
      station > ladder->length)
    return;
  const RibbonStation& st = ribbon[station];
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

void drawFrameArrows(HDC dc, const Viewer& viewer) {
  drawGivenCurve(dc, viewer);
  if (!frameShown()) return;
  POINT p[4];
  if (!frameArrowPoints(viewer, currentStation(), p)) return;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const double scale =
      textScale(viewer.windowWidth, viewer.windowHeight, arrowsBaseWidth, arrowsBaseHeight);
  const auto px = [scale](double pixels) { return scaled(scale, pixels); };
  HFONT font = CreateFontA(-px(14), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "");
  HGDIOBJ oldFont = SelectObject(dc, font);
  const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  for (int k = 0; k < 3; ++k) {
    const POINT tip = p[k + 1];
    HPEN pen = CreatePen(PS_SOLID, 1, arrowColoursNow()[k]);
    HBRUSH brush = CreateSolidBrush(arrowColoursNow()[k]);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    shaft(dc, p[0], tip, std::max(2, px(2)));
    // The head: a small triangle back from the tip along the shaft.
    const double dx = tip.x - p[0].x, dy = tip.y - p[0].y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len >= 1.0) {
      const double ux = dx / len, uy = dy / len, size = std::fmin(px(9), len * 0.5);
      const POINT head[3] = {
          tip,
          {tip.x - static_cast<LONG>(std::lround(size * ux - 0.5 * size * uy)),
           tip.y - static_cast<LONG>(std::lround(size * uy + 0.5 * size * ux))},
          {tip.x - static_cast<LONG>(std::lround(size * ux + 0.5 * size * uy)),
           tip.y - static_cast<LONG>(std::lround(size * uy - 0.5 * size * ux))}};
      Polygon(dc, head, 3);
    }
    // The letter a little beyond the tip.
    const double ox = len >= 1.0 ? dx / len : 0.0, oy = len >= 1.0 ? dy / len : -1.0;
    SetTextColor(dc, arrowColoursNow()[k]);
    TextOutA(dc, tip.x + static_cast<int>(std::lround(px(12) * ox)),
             tip.y + static_cast<int>(std::lround(px(12) * oy)) + px(5), arrowNamesNow()[k],
             static_cast<int>(std::strlen(arrowNamesNow()[k])));
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  }
  // The point itself, a square in the outlines' colour.
  HBRUSH point = CreateSolidBrush(darkBackground ? RGB(255, 255, 255) : RGB(0, 0, 0));
  HGDIOBJ oldBrush = SelectObject(dc, point);
  const int side = px(5) | 1;
  PatBlt(dc, p[0].x - side / 2, p[0].y - side / 2, side, side, PATCOPY);
  SelectObject(dc, oldBrush);
  DeleteObject(point);
  SetTextAlign(dc, oldAlign);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SetBkMode(dc, oldMode);
}
