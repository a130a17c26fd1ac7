// The moving frame at s* over the ribbon in the main window: the point and
// the arrows T, N and B with their letters, drawn after the panels so that
// nothing covers them.

#include <cmath>

#include "app/lesson.h"
#include "state/program_state.h"

const COLORREF frameArrowColours[3] = {RGB(220, 0, 0), RGB(0, 150, 0), RGB(0, 0, 230)};

namespace {

const COLORREF* const arrowColours = frameArrowColours;
constexpr const char* arrowNames[3] = {"T", "N", "B"};

void shaft(HDC dc, POINT from, POINT to) {
  // Two pixels wide: the line and its neighbour across.
  const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
  for (int d = 0; d < 2; ++d) {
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
  drawOsculatingCircle(dc, viewer);
  if (!frameShown()) return;
  POINT p[4];
  if (!frameArrowPoints(viewer, currentStation(), p)) return;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  HFONT font = CreateFontA(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "");
  HGDIOBJ oldFont = SelectObject(dc, font);
  const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  for (int k = 0; k < 3; ++k) {
    const POINT tip = p[k + 1];
    HPEN pen = CreatePen(PS_SOLID, 1, arrowColours[k]);
    HBRUSH brush = CreateSolidBrush(arrowColours[k]);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    shaft(dc, p[0], tip);
    // The head: a small triangle back from the tip along the shaft.
    const double dx = tip.x - p[0].x, dy = tip.y - p[0].y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len >= 1.0) {
      const double ux = dx / len, uy = dy / len, size = std::fmin(9.0, len * 0.5);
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
    SetTextColor(dc, arrowColours[k]);
    TextOutA(dc, tip.x + static_cast<int>(std::lround(12 * ox)),
             tip.y + static_cast<int>(std::lround(12 * oy)) + 5, arrowNames[k], 1);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  }
  // The point itself, a black square.
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  HGDIOBJ oldBrush = SelectObject(dc, black);
  PatBlt(dc, p[0].x - 2, p[0].y - 2, 5, 5, PATCOPY);
  SelectObject(dc, oldBrush);
  DeleteObject(black);
  SetTextAlign(dc, oldAlign);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SetBkMode(dc, oldMode);
}
