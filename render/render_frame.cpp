#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "render/canvas.h"

namespace {

// (n . light + 1) x 127.5, truncated. Unit vectors keep it within 0..255;
// anything else (rounding past 1, a degenerate normal, NaN) is held there
// instead of overflowing the byte.
std::uint8_t shadeOf(const Vector3& normal, const Vector3& light) {
  const double s = (dot(normal, light) + 1.0) * 127.5;
  if (!(s > 0.0)) return 0;
  if (s >= 255.0) return 255;
  return static_cast<std::uint8_t>(s);
}

// Farthest first. A Panel whose depth is not a number counts as farthest of
// all, so that the order stays strict and the sort stays within the Ladder;
// it is never drawn anyway, since its corners cannot be projected.
bool fartherThan(const Panel& left, const Panel& right) {
  const double a = left.centre.z, b = right.centre.z;
  if (std::isnan(a)) return !std::isnan(b);
  if (std::isnan(b)) return false;
  return a < b;
}

// A depth as an integer that orders as fartherThan orders depths: every NaN
// below everything else and equal to every other NaN, -0 equal to +0, and
// otherwise the order of the numbers.
std::uint64_t sortKey(double z) {
  if (std::isnan(z)) return 0;
  if (z == 0.0) z = 0.0;
  std::uint64_t bits;
  std::memcpy(&bits, &z, sizeof bits);
  return bits >> 63 ? ~bits : bits | std::uint64_t{1} << 63;
}

bool keyFartherThan(const Canvas::SortEntry& left, const Canvas::SortEntry& right) {
  return left.key < right.key;
}

}  // namespace

// The sort of whole Panels by fartherThan, done on the (key, position)
// entries that renderFrame filled for them: the sort's comparisons see the
// same keys in the same places, so it leaves the same order, ties included;
// the Panels then move once each, along the cycles of that order. Where the entries cannot be had, the Panels are
// sorted themselves.
bool Canvas::sortPanels(Panel* ladder, int panels) {
  if (panels > sortCapacity) {
    std::sort(ladder, ladder + panels, fartherThan);
    return false;
  }
  SortEntry* entries = sortEntries.get();
  std::sort(entries, entries + panels, keyFartherThan);
  // Place i takes the Panel from entries[i].index; a place done is marked
  // by the complement of that position, undone at the end.
  for (int start = 0; start < panels; ++start) {
    if (entries[start].index == start || entries[start].index < 0) continue;
    const Panel held = ladder[start];
    int place = start;
    for (;;) {
      const int from = entries[place].index;
      entries[place].index = ~from;
      if (from == start) {
        ladder[place] = held;
        break;
      }
      ladder[place] = ladder[from];
      place = from;
    }
  }
  for (int i = 0; i < panels; ++i) {
    if (entries[i].index < 0) entries[i].index = ~entries[i].index;
  }
  return true;
}

void Canvas::renderFrame(const Viewer& viewer, Vector3 light, const RibbonStation* ribbon,
                         Panel* ladder, int n) {
  HDC windowDC = GetDC(window);
  paintFrame(windowDC, viewer, light, ribbon, ladder, n);
  BitBlt(windowDC, 0, 0, viewer.windowWidth, viewer.windowHeight, memoryDC, 0, 0, SRCCOPY);
  ReleaseDC(window, windowDC);
}

void Canvas::drawFrame(const Viewer& viewer, Vector3 light, const RibbonStation* ribbon,
                       Panel* ladder, int n) {
  HDC windowDC = GetDC(window);
  paintFrame(windowDC, viewer, light, ribbon, ladder, n);
  ReleaseDC(window, windowDC);
}

void Canvas::paintFrame(HDC windowDC, const Viewer& viewer, Vector3 light,
                        const RibbonStation* ribbon, Panel* ladder, int n) {
  clear();

  const int panels = ribbon && ladder && n >= 2 ? n - 1 : 0;
  bool projected = false;
  if (panels > 0) {
    // Each station's two points are projected once here, for both Panels
    // that share them, with the values the Panels' corners get.
    if (n > stationCapacity) {
      stationPoints.reset(new (std::nothrow) ProjectedPoint[2 * static_cast<std::size_t>(n)]);
      stationCapacity = stationPoints ? n : 0;
    }
    ProjectedPoint* points = stationPoints.get();
    // The sort's entries are filled as the Panels are carried.
    if (panels > sortCapacity) {
      sortEntries.reset(new (std::nothrow) SortEntry[static_cast<std::size_t>(panels)]);
      sortCapacity = sortEntries ? panels : 0;
    }
    SortEntry* entries = sortEntries.get();
    const auto projectStation = [&](int s, const Vector3& centre, const Vector3& edge) {
      if (!points) return;
      ProjectedPoint& c = points[2 * s];
      c.code = viewer.project(centre.x, centre.y, centre.z, c.x, c.y);
      ProjectedPoint& e = points[2 * s + 1];
      e.code = viewer.project(edge.x, edge.y, edge.z, e.x, e.y);
    };
    Vector3 previousCentre = viewer.toView(ribbon[0].centre);
    Vector3 previousEdge = viewer.toView(ribbon[0].edge);
    Vector3 previousNormal = ribbon[0].normal;
    projectStation(0, previousCentre, previousEdge);
    for (int i = 0; i < panels; ++i) {
      const Vector3 centre = viewer.toView(ribbon[i + 1].centre);
      const Vector3 edge = viewer.toView(ribbon[i + 1].edge);
      projectStation(i + 1, centre, edge);
      Panel& panel = ladder[i];
      panel.corners[0] = previousCentre;
      panel.corners[1] = previousEdge;
      panel.corners[2] = edge;
      panel.corners[3] = centre;
      panel.centre = scale(0.25, add(add(add(panel.corners[0], panel.corners[1]), panel.corners[2]),
                                     panel.corners[3]));
      panel.normal = previousNormal;
      if (entries) entries[i] = SortEntry{sortKey(panel.centre.z), i};
      previousCentre = centre;
      previousEdge = edge;
      previousNormal = ribbon[i + 1].normal;
    }
    projected = sortPanels(ladder, panels) && points;
  }

  // Without outlines drawPanel takes a pen of each Panel's own colour.
  if (outlines) selectPen(windowDC, outlineColour, 1, PS_SOLID);
  for (int i = 0; i < panels; ++i) {
    ladder[i].shade = shadeOf(ladder[i].normal, light);
    if (projected) {
      drawProjectedPanel(windowDC, viewer, ladder[i], sortEntries[i].index);
    } else {
      drawPanel(windowDC, viewer, ladder[i]);
    }
  }
  if (outlines) restorePen(windowDC);
  if (afterPanels) afterPanels(memoryDC, viewer);
}

// The Panel that stood at `position` has the corners centre, edge of station
// position and edge, centre of the next, in that order.
void Canvas::drawProjectedPanel(HDC windowDC, const Viewer& viewer, const Panel& panel,
                                int position) {
  const ProjectedPoint* station = stationPoints.get() + 2 * static_cast<std::size_t>(position);
  const ProjectedPoint* corners[4] = {&station[0], &station[1], &station[3], &station[2]};
  POINT points[4];
  bool anyRejected = false;
  bool allOutside = true;
  for (int k = 0; k < 4; ++k) {
    points[k] = POINT{corners[k]->x, corners[k]->y};
    anyRejected = anyRejected || corners[k]->code == ClipCode::rejected;
    allOutside = allOutside && corners[k]->code == ClipCode::outside;
  }
  if (anyRejected || allOutside) return;

  COLORREF fill = ramps[0][panel.shade];
  if (twoColour) {
    const Vector3 normal = viewer.orientation.coordinates(panel.normal);
    fill = viewer.facesViewer(panel.corners[0], normal) ? ramps[1][panel.shade]
                                                        : ramps[2][panel.shade];
  }
  if (!outlines) selectPen(windowDC, fill, 1, PS_SOLID);
  selectBrush(windowDC, fill);
  Polygon(memoryDC, points, 4);
  restoreBrush(windowDC);
  if (!outlines) restorePen(windowDC);
}

bool Canvas::panelPolygon(const Viewer& viewer, const Panel& panel, POINT points[4],
                          COLORREF& fill) const {
  bool anyRejected = false;
  bool allOutside = true;
  for (int k = 0; k < 4; ++k) {
    const Vector3& c = panel.corners[k];
    int px = 0, py = 0;
    const ClipCode code = viewer.project(c.x, c.y, c.z, px, py);
    points[k] = POINT{px, py};
    anyRejected = anyRejected || code == ClipCode::rejected;
    allOutside = allOutside && code == ClipCode::outside;
  }
  if (anyRejected || allOutside) return false;

  fill = ramps[0][panel.shade];
  if (twoColour) {
    const Vector3 normal = viewer.orientation.coordinates(panel.normal);
    fill = viewer.facesViewer(panel.corners[0], normal) ? ramps[1][panel.shade]
                                                        : ramps[2][panel.shade];
  }
  return true;
}

void Canvas::drawPanel(HDC windowDC, const Viewer& viewer, const Panel& panel) {
  POINT points[4];
  COLORREF colour = 0;
  if (!panelPolygon(viewer, panel, points, colour)) return;
  if (!outlines) selectPen(windowDC, colour, 1, PS_SOLID);
  selectBrush(windowDC, colour);
  Polygon(memoryDC, points, 4);
  restoreBrush(windowDC);
  if (!outlines) restorePen(windowDC);
}
