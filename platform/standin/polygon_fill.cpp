#include "platform/standin/polygon_fill.h"

#include <algorithm>
#include <memory>
#include <new>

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

// Magnitudes under 2^30: products of two of them, and sums of a few such
// products, are exact in 64 bits. The program's coordinates always are; the
// 128-bit arithmetic (a library call in WebAssembly) is kept for the rest.
inline bool fits30(std::int64_t v) {
  return v > -(std::int64_t{1} << 30) && v < (std::int64_t{1} << 30);
}

inline std::int64_t ceilDiv64(std::int64_t a, std::int64_t b) {
  return -floorDivOf<std::int64_t>(-a, b);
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
  // Divisions are the dearest part of a small polygon: skip them where the
  // answer is plain (an edge that starts on the surface, a steep edge).
  if (firstRow <= e.top) {
    e.x = a.x;
    e.remainder = 0;
  } else if (fits30(a.x) && fits30(e.dy) && fits30(dx) && fits30(firstRow - a.y)) {
    const std::int64_t numerator = std::int64_t{a.x} * e.dy + (firstRow - a.y) * dx;
    e.x = ceilDiv64(numerator, e.dy);
    e.remainder = e.x * e.dy - numerator;
  } else {
    const Wide numerator = Wide{a.x} * e.dy + Wide{firstRow - a.y} * dx;
    e.x = ceilDiv(numerator, e.dy);
    e.remainder = static_cast<std::int64_t>(Wide{e.x} * e.dy - numerator);
  }
  if (dx >= 0 && dx < e.dy)
    e.stepWhole = 0;
  else if (dx < 0 && -dx <= e.dy)
    e.stepWhole = -1;
  else
    e.stepWhole = floorDiv(dx, e.dy);
  e.stepRemainder = dx - e.stepWhole * e.dy;
}

// Branch-free: across a slanted edge the carry comes and goes unpredictably.
inline void stepEdge(Edge& e) {
  e.remainder -= e.stepRemainder;
  const std::int64_t carry = e.remainder < 0;
  e.x += e.stepWhole + carry;
  e.remainder += e.dy & -carry;
}

// The bits of columns [from, to) of a tile, 0 <= from < to <= 64.
inline std::uint64_t columnBits(std::int64_t from, std::int64_t to) {
  const std::uint64_t width = to - from >= 64 ? ~std::uint64_t{0}
                                              : (std::uint64_t{1} << (to - from)) - 1;
  return width << from;
}

// Pixels [from, to) of a row, already clipped, where not yet covered.
void coverSpan(const PixelSurface& s, std::int64_t row, std::int64_t from, std::int64_t to,
               std::uint32_t pixel) {
  std::uint64_t& word = s.covered[row - s.coverTop];
  const std::uint64_t wanted = columnBits(from - s.coverLeft, to - s.coverLeft);
  std::uint64_t open = wanted & ~word;
  if (open == 0) return;
  word |= wanted;
  std::uint32_t* const line = s.bits + row * s.stride + s.coverLeft;
  if (open == wanted) {
    fillPixels(line + (from - s.coverLeft), to - from, pixel);
    return;
  }
  fillOpenPixels(line, open, pixel);
}

void fillSpan(const PixelSurface& s, std::int64_t row, std::int64_t from, std::int64_t to,
              std::uint32_t pixel) {
  from = std::max<std::int64_t>(from, s.left);
  to = std::min<std::int64_t>(to, s.right);
  if (from >= to) return;
  if (s.covered)
    coverSpan(s, row, from, to, pixel);
  else
    fillPixels(s.bits + row * s.stride + from, to - from, pixel);
}

// One row's crossings, in order, and the spans between them.
void fillRow(const PixelSurface& s, std::int64_t y, Edge* const* active, int count,
             Crossing* crossings, const PolygonStyle& style) {
  for (int i = 0; i < count; ++i) {
    Edge& e = *active[i];
    int j = i;
    while (j > 0 && crossings[j - 1].x > e.x) {
      crossings[j] = crossings[j - 1];
      --j;
    }
    crossings[j] = {e.x, e.direction};
    stepEdge(e);
  }
  if (style.winding) {
    int wind = 0;
    for (int k = 0; k + 1 < count; ++k) {
      wind += crossings[k].direction;
      if (wind != 0) fillSpan(s, y, crossings[k].x, crossings[k + 1].x, style.fillPixel);
    }
  } else {
    for (int k = 0; k + 1 < count; k += 2)
      fillSpan(s, y, crossings[k].x, crossings[k + 1].x, style.fillPixel);
  }
}

void fillRows(const PixelSurface& s, Edge* edges, int edgeCount, Edge** active, Crossing* crossings,
              const PolygonStyle& style) {
  std::int64_t top = edges[0].top, bottom = edges[0].bottom;
  for (int i = 1; i < edgeCount; ++i) {
    top = std::min(top, edges[i].top);
    bottom = std::max(bottom, edges[i].bottom);
  }
  std::int64_t y = std::max<std::int64_t>(top, s.top);
  bottom = std::min<std::int64_t>(bottom, s.bottom);
  while (y < bottom) {
    // The rows until the next edge starts or ends cross the same edges.
    std::int64_t bandEnd = bottom;
    int count = 0;
    for (int i = 0; i < edgeCount; ++i) {
      Edge& e = edges[i];
      if (e.top > y) {
        bandEnd = std::min(bandEnd, e.top);
      } else if (e.bottom > y) {
        bandEnd = std::min(bandEnd, e.bottom);
        active[count++] = &e;
      }
    }
    if (count == 2) {
      // A closed outline crosses a row with directions that add up to zero,
      // so two crossings bound one span under either fill mode.
      // Worked on copies: the pixel stores could otherwise alias the edges
      // and the surface's fields and force them back to memory every row.
      Edge a = *active[0], b = *active[1];
      const std::int64_t left = s.left, right = s.right, stride = s.stride;
      std::uint32_t* const bits = s.bits;
      const std::uint32_t pixel = style.fillPixel;
      if (s.covered) {
        std::uint64_t* const covered = s.covered - s.coverTop;
        const std::int64_t coverLeft = s.coverLeft;
        for (; y < bandEnd; ++y) {
          const std::int64_t from = std::max(std::min(a.x, b.x), left);
          const std::int64_t to = std::min(std::max(a.x, b.x), right);
          if (from < to) {
            std::uint64_t& word = covered[y];
            const std::uint64_t wanted = columnBits(from - coverLeft, to - coverLeft);
            const std::uint64_t open = wanted & ~word;
            if (open != 0) {
              word |= wanted;
              std::uint32_t* const line = bits + y * stride + coverLeft;
              if (open == wanted)
                fillPixels(line + (from - coverLeft), to - from, pixel);
              else
                fillOpenPixels(line, open, pixel);
            }
          }
          stepEdge(a);
          stepEdge(b);
        }
      } else {
        for (; y < bandEnd; ++y) {
          const std::int64_t from = std::max(std::min(a.x, b.x), left);
          const std::int64_t to = std::min(std::max(a.x, b.x), right);
          if (from < to) fillPixels(bits + y * stride + from, to - from, pixel);
          stepEdge(a);
          stepEdge(b);
        }
      }
      *active[0] = a;
      *active[1] = b;
    } else {
      for (; y < bandEnd; ++y) fillRow(s, y, active, count, crossings, style);
    }
  }
}

void fillPolygon(const PixelSurface& s, const POINT* points, int count, const PolygonStyle& style) {
  // The program draws quadrilaterals, on the stack; a longer polygon gets
  // buffers of its own call, since the tiles of a display list are filled
  // by several threads at once. (Where the memory for them cannot be had,
  // the polygon is not filled.)
  constexpr int kLocal = 16;
  Edge localEdges[kLocal];
  Edge* localActive[kLocal];
  Crossing localCrossings[kLocal];
  std::unique_ptr<Edge[]> moreEdges;
  std::unique_ptr<Edge*[]> moreActive;
  std::unique_ptr<Crossing[]> moreCrossings;
  Edge* edges = localEdges;
  Edge** active = localActive;
  Crossing* crossings = localCrossings;
  if (count > kLocal) {
    const std::size_t n = static_cast<std::size_t>(count);
    moreEdges.reset(new (std::nothrow) Edge[n]);
    moreActive.reset(new (std::nothrow) Edge*[n]);
    moreCrossings.reset(new (std::nothrow) Crossing[n]);
    if (!moreEdges || !moreActive || !moreCrossings) return;
    edges = moreEdges.get();
    active = moreActive.get();
    crossings = moreCrossings.get();
  }
  int edgeCount = 0;
  for (int i = 0; i < count; ++i) {
    const POINT a = points[i], b = points[(i + 1) % count];
    if (a.y == b.y) continue;
    startEdge(edges[edgeCount++], a, b, s.top);
  }
  if (edgeCount > 0) fillRows(s, edges, edgeCount, active, crossings, style);
}

// The pixels of a line that lies wholly inside the drawable rectangle,
// walked by offset into the surface. `up`: the minor coordinate grows.
template <bool up>
void walkLine(std::uint32_t* bits, std::int64_t at, std::int64_t steps, std::int64_t majorDelta,
              std::int64_t minorDelta, std::int64_t r, std::int64_t rise, std::int64_t d,
              std::uint32_t pixel) {
  for (; steps > 0; --steps) {
    bits[at] = pixel;
    at += majorDelta;
    if constexpr (up) {
      r -= rise;
      const std::int64_t carry = r < 0;
      r += d & -carry;
      at += minorDelta & -carry;
    } else {
      r += rise;
      const std::int64_t carry = r >= d;
      r -= d & -carry;
      at += minorDelta & -carry;
    }
  }
}

// The same walk under coverage, by column and row: a pixel already covered
// is left alone, every other one is set and covered.
// `clipped`: the line may leave the drawable rectangle across its major
// axis, and only its pixels inside are drawn.
template <bool up, bool clipped>
void walkCoveredLine(const PixelSurface& s, std::int64_t x, std::int64_t y, std::int64_t steps,
                     std::int64_t majorX, std::int64_t majorY, std::int64_t minorX,
                     std::int64_t minorY, std::int64_t r, std::int64_t rise, std::int64_t d,
                     std::uint32_t pixel) {
  // Kept in locals: the stores below could otherwise alias the surface.
  std::uint64_t* const covered = s.covered - s.coverTop;
  std::uint32_t* const bits = s.bits;
  const std::int64_t stride = s.stride, coverLeft = s.coverLeft;
  const std::uint64_t left = s.left, width = s.right - s.left;
  const std::uint64_t top = s.top, height = s.bottom - s.top;
  for (; steps > 0; --steps) {
    if (!clipped || (static_cast<std::uint64_t>(x) - left < width &&
                     static_cast<std::uint64_t>(y) - top < height)) {
      std::uint64_t& word = covered[y];
      const std::uint64_t bit = std::uint64_t{1} << (x - coverLeft);
      if ((word & bit) == 0) {
        word |= bit;
        bits[y * stride + x] = pixel;
      }
    }
    x += majorX;
    y += majorY;
    std::int64_t carry;
    if constexpr (up) {
      r -= rise;
      carry = r < 0;
      r += d & -carry;
    } else {
      r += rise;
      carry = r >= d;
      r -= d & -carry;
    }
    x += minorX & -carry;
    y += minorY & -carry;
  }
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
  if (s.covered) {
    // Under what is drawn already, a line whose every pixel may be covered
    // is passed over on a check of its bounding rows.
    const std::int64_t x0 = std::max<std::int64_t>(std::min<std::int64_t>(from.x, to.x), s.left);
    const std::int64_t x1 =
        std::min<std::int64_t>(std::max<std::int64_t>(from.x, to.x) + 1, s.right);
    const std::int64_t y0 = std::max<std::int64_t>(std::min<std::int64_t>(from.y, to.y), s.top);
    const std::int64_t y1 =
        std::min<std::int64_t>(std::max<std::int64_t>(from.y, to.y) + 1, s.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    const std::uint64_t columns = columnBits(x0 - s.coverLeft, x1 - s.coverLeft);
    std::int64_t y = y0;
    while (y < y1 && (s.covered[y - s.coverTop] & columns) == columns) ++y;
    if (y == y1) return;
  }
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
  std::int64_t q = 0, r = length;  // at k = 0
  if (first != 0 && fits30(first) && fits30(absMinor) && fits30(length)) {
    const std::int64_t numerator = 2 * minorStep * first * absMinor - length;
    q = ceilDiv64(numerator, d);
    r = q * d - numerator;
  } else if (first != 0) {
    const Wide numerator = Wide{2 * minorStep} * first * absMinor - length;
    q = ceilDiv(numerator, d);
    r = static_cast<std::int64_t>(Wide{q} * d - numerator);
  }
  const std::int64_t rise = 2 * absMinor;
  const std::int64_t major = major0 + majorStep * first, minor = minor0 + q;

  // The minor coordinate stays between those of the two end points.
  const std::int64_t minorLow = std::min(minor0, minor0 + dMinor);
  const std::int64_t minorHigh = std::max(minor0, minor0 + dMinor);
  if (s.covered) {
    const std::int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
    const std::int64_t majorX = xMajor ? majorStep : 0, majorY = xMajor ? 0 : majorStep;
    const std::int64_t minorX = xMajor ? 0 : minorStep, minorY = xMajor ? minorStep : 0;
    const std::int64_t steps = last - first + 1;
    if (minorLow >= minorFirst && minorHigh < minorEnd) {
      if (minorStep > 0)
        walkCoveredLine<true, false>(s, x, y, steps, majorX, majorY, minorX, minorY, r, rise, d,
                                     pixel);
      else
        walkCoveredLine<false, false>(s, x, y, steps, majorX, majorY, minorX, minorY, r, rise, d,
                                      pixel);
    } else if (minorStep > 0) {
      walkCoveredLine<true, true>(s, x, y, steps, majorX, majorY, minorX, minorY, r, rise, d,
                                  pixel);
    } else {
      walkCoveredLine<false, true>(s, x, y, steps, majorX, majorY, minorX, minorY, r, rise, d,
                                   pixel);
    }
    return;
  }
  if (minorLow >= minorFirst && minorHigh < minorEnd) {
    const std::int64_t stride = s.stride;
    const std::int64_t at = xMajor ? minor * stride + major : major * stride + minor;
    const std::int64_t majorDelta = xMajor ? majorStep : majorStep * stride;
    const std::int64_t minorDelta = xMajor ? minorStep * stride : minorStep;
    if (minorStep > 0)
      walkLine<true>(s.bits, at, last - first + 1, majorDelta, minorDelta, r, rise, d, pixel);
    else
      walkLine<false>(s.bits, at, last - first + 1, majorDelta, minorDelta, r, rise, d, pixel);
    return;
  }

  std::int64_t mj = major, mn = minor;
  for (std::int64_t k = first; k <= last; ++k, mj += majorStep) {
    if (mn >= minorFirst && mn < minorEnd) {
      const std::int64_t x = xMajor ? mj : mn, y = xMajor ? mn : mj;
      s.bits[y * s.stride + x] = pixel;
    }
    if (minorStep > 0) {
      r -= rise;
      const std::int64_t carry = r < 0;
      mn += carry;
      r += d & -carry;
    } else {
      r += rise;
      const std::int64_t carry = r >= d;
      mn -= carry;
      r -= d & -carry;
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

void drawPolygonUnder(const PixelSurface& surface, const POINT* points, int count,
                      const PolygonStyle& style) {
  if (count < 2 || surface.right <= surface.left || surface.bottom <= surface.top) return;
  if (style.outlined)
    for (int i = 0; i < count; ++i)
      drawLineSegment(surface, points[i], points[(i + 1) % count], style.outlinePixel);
  if (style.filled) fillPolygon(surface, points, count, style);
}

}  // namespace standin
