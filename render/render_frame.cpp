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

// The order std::sort leaves the entries in, found sooner: a stable sort by
// key, eleven bits a pass, lowest first, passing over the bits every key
// shares. Where no two keys are equal every correct sort leaves the same
// order; where some are, the entries go back to where they stood and
// std::sort itself orders them, so that ties fall as they always have.
void Canvas::sortKeys(int panels) {
  SortEntry* entries = sortEntries.get();
  constexpr int kSmall = 256;  // below this std::sort is as quick
  if (panels < kSmall || !sortSpare || !sortCounts) {
    std::sort(entries, entries + panels, keyFartherThan);
    return;
  }
  constexpr int kBits = sortBits, kPasses = sortPasses, kBuckets = 1 << kBits;
  std::uint32_t* const counts = sortCounts.get();
  std::memset(counts, 0, sizeof(std::uint32_t) * kPasses * kBuckets);
  for (int i = 0; i < panels; ++i) {
    const std::uint64_t key = entries[i].key;
    for (int p = 0; p < kPasses; ++p)
      ++counts[p * kBuckets + ((key >> (p * kBits)) & (kBuckets - 1))];
  }
  SortEntry* from = entries;
  SortEntry* to = sortSpare.get();
  for (int p = 0; p < kPasses; ++p) {
    std::uint32_t* const c = counts + p * kBuckets;
    const std::uint64_t first = (from[0].key >> (p * kBits)) & (kBuckets - 1);
    if (c[first] == static_cast<std::uint32_t>(panels)) continue;  // every key alike here
    std::uint32_t sum = 0;
    for (int b = 0; b < kBuckets; ++b) {
      const std::uint32_t here = c[b];
      c[b] = sum;
      sum += here;
    }
    for (int i = 0; i < panels; ++i)
      to[c[(from[i].key >> (p * kBits)) & (kBuckets - 1)]++] = from[i];
    std::swap(from, to);
  }
  bool tied = false;
  for (int i = 1; i < panels && !tied; ++i) tied = from[i - 1].key == from[i].key;
  if (tied) {
    SortEntry* const back = from == entries ? sortSpare.get() : entries;
    for (int i = 0; i < panels; ++i) back[from[i].index] = from[i];
    if (back != entries)
      std::memcpy(entries, back, sizeof(SortEntry) * static_cast<std::size_t>(panels));
    std::sort(entries, entries + panels, keyFartherThan);
    return;
  }
  if (from != entries)
    std::memcpy(entries, from, sizeof(SortEntry) * static_cast<std::size_t>(panels));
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
  if (panels > 0 && !paintStations(viewer, light, ribbon, ladder, panels)) {
    // Without the frame's storage: every Panel carried, sorted whole and
    // projected corner by corner.
    for (int i = 0; i < panels; ++i) {
      Panel& panel = ladder[i];
      panel.corners[0] = viewer.toView(ribbon[i].centre);
      panel.corners[1] = viewer.toView(ribbon[i].edge);
      panel.corners[2] = viewer.toView(ribbon[i + 1].edge);
      panel.corners[3] = viewer.toView(ribbon[i + 1].centre);
      panel.centre = scale(0.25, add(add(add(panel.corners[0], panel.corners[1]), panel.corners[2]),
                                     panel.corners[3]));
      panel.normal = ribbon[i].normal;
    }
    std::sort(ladder, ladder + panels, fartherThan);
    // Without outlines drawPanel takes a pen of each Panel's own colour.
    if (outlines) selectPen(windowDC, outlineColour, 1, PS_SOLID);
    for (int i = 0; i < panels; ++i) {
      ladder[i].shade = shadeOf(ladder[i].normal, light);
      drawPanel(windowDC, viewer, ladder[i]);
    }
    if (outlines) restorePen(windowDC);
  }
  if (afterPanels) afterPanels(memoryDC, viewer);
}

bool Canvas::paintStations(const Viewer& viewer, Vector3 light, const RibbonStation* ribbon,
                           Panel* ladder, int panels) {
  const int n = panels + 1;
  if (n > stationCapacity) {
    stationPoints.reset(new (std::nothrow) ProjectedPoint[2 * static_cast<std::size_t>(n)]);
    stationViews.reset(new (std::nothrow) Vector3[2 * static_cast<std::size_t>(n)]);
    stationCapacity = stationPoints && stationViews ? n : 0;
  }
  if (panels > sortCapacity) {
    sortEntries.reset(new (std::nothrow) SortEntry[static_cast<std::size_t>(panels)]);
    sortSpare.reset(new (std::nothrow) SortEntry[static_cast<std::size_t>(panels)]);
    if (!sortCounts) sortCounts.reset(new (std::nothrow) std::uint32_t[sortPasses << sortBits]);
    sortCapacity = sortEntries ? panels : 0;
  }
  if (panels > quadCapacity) {
    quadPoints.reset(new (std::nothrow) POINT[4 * static_cast<std::size_t>(panels)]);
    quadFills.reset(new (std::nothrow) COLORREF[static_cast<std::size_t>(panels)]);
    quadCapacity = quadPoints && quadFills ? panels : 0;
  }
  if (n > stationCapacity || panels > sortCapacity || panels > quadCapacity) return false;

  // A long Ladder is worked in parts on the drawing threads too.
  constexpr int kPartPanels = 16384;
  struct Frame {
    Canvas* canvas;
    const Viewer* viewer;
    Vector3 light;
    const RibbonStation* ribbon;
    Panel* ladder;
    int panels, parts;
    int drawn[kMaxParts];  // per part: how many of its Panels are drawn
    int from(int part) const {
      return static_cast<int>(static_cast<long long>(panels) * part / parts);
    }
  } frame{this,
          &viewer,
          light,
          ribbon,
          ladder,
          panels,
          std::clamp(panels / kPartPanels, 1, std::min(kMaxParts, drawingThreads())),
          {}};

  // Each station's two points carried and projected once, for both Panels
  // that share them, with the values the Panels' corners get; each Panel's
  // key taken from them as its centre is (where a part ends, after it).
  runOnDrawingThreads(
      frame.parts,
      [](void* f, int part) {
        const Frame& w = *static_cast<const Frame*>(f);
        w.canvas->carryStations(*w.viewer, w.ribbon, w.from(part),
                                part + 1 == w.parts ? w.panels + 1 : w.from(part + 1));
      },
      &frame);
  for (int part = 1; part < frame.parts; ++part) keyPanel(frame.from(part) - 1);
  sortKeys(panels);

  // Farthest first, each Panel is filled in its place and its polygon
  // listed, each part's from its first place on; then the parts' lists
  // are closed up.
  runOnDrawingThreads(
      frame.parts,
      [](void* f, int part) {
        Frame& w = *static_cast<Frame*>(f);
        w.drawn[part] = w.canvas->fillPanels(*w.viewer, w.light, w.ribbon, w.ladder, w.from(part),
                                             w.from(part + 1));
      },
      &frame);
  int drawn = frame.drawn[0];
  for (int part = 1; part < frame.parts; ++part) {
    const int at = frame.from(part), count = frame.drawn[part];
    if (at != drawn) {
      std::memmove(quadPoints.get() + 4 * static_cast<std::size_t>(drawn),
                   quadPoints.get() + 4 * static_cast<std::size_t>(at),
                   4 * sizeof(POINT) * static_cast<std::size_t>(count));
      std::memmove(quadFills.get() + drawn, quadFills.get() + at,
                   sizeof(COLORREF) * static_cast<std::size_t>(count));
    }
    drawn += count;
  }
  // Without outlines each Panel is outlined in its own colour.
  drawQuadrilaterals(memoryDC, quadPoints.get(), quadFills.get(), drawn,
                     outlines ? &outlineColour : nullptr);
  return true;
}

Vector3 Canvas::centreOf(int i) const {
  const Vector3* c = stationViews.get() + 2 * static_cast<std::size_t>(i);
  return scale(0.25, add(add(add(c[0], c[1]), c[3]), c[2]));
}

void Canvas::keyPanel(int i) {
  sortEntries[static_cast<std::size_t>(i)] = SortEntry{sortKey(centreOf(i).z), i};
}

void Canvas::carryStations(const Viewer& viewer, const RibbonStation* ribbon, int first, int end) {
  for (int s = first; s < end; ++s) {
    Vector3* const view = stationViews.get() + 2 * static_cast<std::size_t>(s);
    view[0] = viewer.toView(ribbon[s].centre);
    view[1] = viewer.toView(ribbon[s].edge);
    ProjectedPoint* const p = stationPoints.get() + 2 * static_cast<std::size_t>(s);
    p[0].code = viewer.project(view[0].x, view[0].y, view[0].z, p[0].x, p[0].y);
    p[1].code = viewer.project(view[1].x, view[1].y, view[1].z, p[1].x, p[1].y);
    if (s > first) keyPanel(s - 1);
  }
}

int Canvas::fillPanels(const Viewer& viewer, Vector3 light, const RibbonStation* ribbon,
                       Panel* ladder, int first, int end) {
  POINT* quad = quadPoints.get() + 4 * static_cast<std::size_t>(first);
  COLORREF* const fills = quadFills.get() + first;
  COLORREF* fill = fills;
  constexpr int kAhead = 8;
  for (int k = first; k < end; ++k) {
    const int i = sortEntries[static_cast<std::size_t>(k)].index;
    // The stations of the Panels to come lie anywhere: asked for ahead.
    if (k + kAhead < end) {
      const auto ahead =
          static_cast<std::size_t>(sortEntries[static_cast<std::size_t>(k) + kAhead].index);
      __builtin_prefetch(stationViews.get() + 2 * ahead);
      __builtin_prefetch(stationViews.get() + 2 * ahead + 3);
      __builtin_prefetch(stationPoints.get() + 2 * ahead);
      __builtin_prefetch(ribbon + ahead);
    }
    Panel& panel = ladder[k];
    const Vector3* view = stationViews.get() + 2 * static_cast<std::size_t>(i);
    panel.corners[0] = view[0];
    panel.corners[1] = view[1];
    panel.corners[2] = view[3];
    panel.corners[3] = view[2];
    panel.centre = centreOf(i);
    panel.normal = ribbon[i].normal;
    panel.shade = shadeOf(panel.normal, light);

    // Corners centre, edge of its first station, edge, centre of the next.
    const ProjectedPoint* station = stationPoints.get() + 2 * static_cast<std::size_t>(i);
    const ProjectedPoint* corners[4] = {&station[0], &station[1], &station[3], &station[2]};
    bool anyRejected = false;
    bool allOutside = true;
    for (int c = 0; c < 4; ++c) {
      quad[c] = POINT{corners[c]->x, corners[c]->y};
      anyRejected = anyRejected || corners[c]->code == ClipCode::rejected;
      allOutside = allOutside && corners[c]->code == ClipCode::outside;
    }
    if (anyRejected || allOutside) continue;
    COLORREF colour = ramps[0][panel.shade];
    if (twoColour) {
      const Vector3 normal = viewer.orientation.coordinates(panel.normal);
      colour = viewer.facesViewer(panel.corners[0], normal) ? ramps[1][panel.shade]
                                                            : ramps[2][panel.shade];
    }
    *fill++ = colour;
    quad += 4;
  }
  return static_cast<int>(fill - fills);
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
