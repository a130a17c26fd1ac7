#include "platform/qt/polygon_fill.h"

#include <algorithm>
#include <vector>

namespace standin {
namespace {

using Wide = __int128;

template <typename T>
T floorDivOf(T a, T b) {
  T q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Coordinates of the program's drawings are small; the wide division is only
// for points near the ends of the 32-bit range.
std::int64_t floorDiv(Wide a, Wide b) {
  constexpr Wide limit = Wide{1} << 62;
  if (a > -limit && a < limit && b > -limit && b < limit)
    return floorDivOf(static_cast<std::int64_t>(a), static_cast<std::int64_t>(b));
  return static_cast<std::int64_t>(floorDivOf(a, b));
}

std::int64_t ceilDiv(Wide a, Wide b) {
  return -floorDiv(-a, b);
}

// A non-horizontal edge, walked one scanline at a time. On scanline y its
// crossing is ceil(x0 + (y - y0) * dx / dy): x = that value, and
// x * dy - remainder is the exact numerator.
struct Edge {
  std::int64_t top;     // first scanline, inclusive
  std::int64_t bottom;  // last scanline, exclusive
  std::int64_t x;
  std::int64_t remainder;
  std::int64_t stepWhole;
  std::int64_t stepRemainder;
  std::int64_t dy;
  int direction;
};

struct Crossing {
  std::int64_t x;
  int direction;
};

void startEdge(Edge& e, POINT a, POINT b, std::int64_t firstRow) {
  e.direction = 1;
  if (a.y > b.y) {
    std::swap(a, b);
    e.direction = -1;
  }
  const std::int64_t dx = std::int64_t{b.x} - a.x;
  e.dy = std::int64_t{b.y} - a.y;
  e.top = a.y;
  e.bottom = b.y;
  const std::int64_t y = std::max(e.top, firstRow);
  const Wide numerator = Wide{a.x} * e.dy + Wide{y - a.y} * dx;
  e.x = ceilDiv(numerator, e.dy);
  e.remainder = static_cast<std::int64_t>(Wide{e.x} * e.dy - numerator);
  e.stepWhole = floorDiv(dx, e.dy);
  e.stepRemainder = dx - e.stepWhole * e.dy;
}

void stepEdge(Edge& e) {
  e.x += e.stepWhole;
  e.remainder -= e.stepRemainder;
  if (e.remainder < 0) {
    e.x += 1;
    e.remainder += e.dy;
  }
}

void fillSpan(const PixelSurface& s, std::int64_t row, std::int64_t from, std::int64_t to,
              std::uint32_t pixel) {
  from = std::max<std::int64_t>(from, s.left);
  to = std::min<std::int64_t>(to, s.right);
  if (from >= to) return;
  std::uint32_t* line = s.bits + row * s.stride;
  std::fill(line + from, line + to, pixel);
}

void fillRows(const PixelSurface& s, Edge* edges, int edgeCount, Crossing* crossings,
              const PolygonStyle& style) {
  std::int64_t top = edges[0].top, bottom = edges[0].bottom;
  for (int i = 1; i < edgeCount; ++i) {
    top = std::min(top, edges[i].top);
    bottom = std::max(bottom, edges[i].bottom);
  }
  top = std::max<std::int64_t>(top, s.top);
  bottom = std::min<std::int64_t>(bottom, s.bottom);
  for (std::int64_t y = top; y < bottom; ++y) {
    int n = 0;
    for (int i = 0; i < edgeCount; ++i) {
      Edge& e = edges[i];
      if (y < e.top || y >= e.bottom) continue;
      // Insertion keeps the few crossings of a row in order as they come.
      int j = n++;
      while (j > 0 && crossings[j - 1].x > e.x) {
        crossings[j] = crossings[j - 1];
        --j;
      }
      crossings[j] = {e.x, e.direction};
      stepEdge(e);
    }
    if (style.winding) {
      int wind = 0;
      for (int k = 0; k + 1 < n; ++k) {
        wind += crossings[k].direction;
        if (wind != 0) fillSpan(s, y, crossings[k].x, crossings[k + 1].x, style.fillPixel);
      }
    } else {
      for (int k = 0; k + 1 < n; k += 2)
        fillSpan(s, y, crossings[k].x, crossings[k + 1].x, style.fillPixel);
    }
  }
}

void fillPolygon(const PixelSurface& s, const POINT* points, int count, const PolygonStyle& style) {
  // The program draws quadrilaterals; longer polygons use a buffer kept for
  // the next one, so steady drawing allocates nothing.
  constexpr int kLocal = 16;
  Edge localEdges[kLocal];
  Crossing localCrossings[kLocal];
  static std::vector<Edge> moreEdges;
  static std::vector<Crossing> moreCrossings;
  Edge* edges = localEdges;
  Crossing* crossings = localCrossings;
  if (count > kLocal) {
    if (moreEdges.size() < static_cast<std::size_t>(count)) {
      moreEdges.resize(count);
      moreCrossings.resize(count);
    }
    edges = moreEdges.data();
    crossings = moreCrossings.data();
  }
  int edgeCount = 0;
  for (int i = 0; i < count; ++i) {
    const POINT a = points[i], b = points[(i + 1) % count];
    if (a.y == b.y) continue;
    startEdge(edges[edgeCount++], a, b, s.top);
  }
  if (edgeCount > 0) fillRows(s, edges, edgeCount, crossings, style);
}

}  // namespace

void drawLineSegment(const PixelSurface& s, POINT from, POINT to, std::uint32_t pixel) {
  const std::int64_t dx = std::int64_t{to.x} - from.x, dy = std::int64_t{to.y} - from.y;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  // Walk the major axis; the minor coordinate is the exact one rounded to the
  // nearest pixel, halves going to the smaller coordinate.
  const std::int64_t major0 = xMajor ? from.x : from.y, minor0 = xMajor ? from.y : from.x;
  const std::int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
  const std::int64_t length = dMajor < 0 ? -dMajor : dMajor;
  if (length == 0) return;
  const std::int64_t majorStep = dMajor < 0 ? -1 : 1;
  const std::int64_t minorStep = dMinor < 0 ? -1 : 1;
  const std::int64_t absMinor = dMinor < 0 ? -dMinor : dMinor;
  const std::int64_t majorFirst = xMajor ? s.left : s.top, majorEnd = xMajor ? s.right : s.bottom;
  const std::int64_t minorFirst = xMajor ? s.top : s.left, minorEnd = xMajor ? s.bottom : s.right;

  // Only the steps whose major coordinate lies on the surface.
  std::int64_t first = 0, last = length - 1;
  if (majorStep > 0) {
    first = std::max(first, majorFirst - major0);
    last = std::min(last, majorEnd - 1 - major0);
  } else {
    first = std::max(first, major0 - (majorEnd - 1));
    last = std::min(last, major0 - majorFirst);
  }
  if (first > last) return;

  // minor = minor0 + ceil((2 * minorStep * k * absMinor - length) / (2 * length)),
  // kept as quotient and remainder: numerator = q * d - r, 0 <= r < d.
  const std::int64_t d = 2 * length;
  const Wide numerator = Wide{2 * minorStep} * first * absMinor - length;
  std::int64_t q = ceilDiv(numerator, d);
  std::int64_t r = static_cast<std::int64_t>(Wide{q} * d - numerator);
  const std::int64_t rise = 2 * absMinor;
  std::int64_t major = major0 + majorStep * first;
  for (std::int64_t k = first; k <= last; ++k, major += majorStep) {
    const std::int64_t minor = minor0 + q;
    if (minor >= minorFirst && minor < minorEnd) {
      const std::int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
      s.bits[y * s.stride + x] = pixel;
    }
    if (minorStep > 0) {
      r -= rise;
      if (r < 0) {
        ++q;
        r += d;
      }
    } else {
      r += rise;
      if (r >= d) {
        --q;
        r -= d;
      }
    }
  }
}

void drawPolygon(const PixelSurface& surface, const POINT* points, int count,
                 const PolygonStyle& style) {
  if (count < 2 || surface.right <= surface.left || surface.bottom <= surface.top) return;
  if (style.filled) fillPolygon(surface, points, count, style);
  if (style.outlined)
    for (int i = 0; i < count; ++i)
      drawLineSegment(surface, points[i], points[(i + 1) % count], style.outlinePixel);
}

}  // namespace standin
