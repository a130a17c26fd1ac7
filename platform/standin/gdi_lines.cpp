// GDI32 stand-in: lines with the selected pen (MoveToEx, LineTo, Polyline).
// The pixels are GDI's own: a one-pixel line from the current position up
// to, not including, its end, as tests/fixtures/gdi_polygons.png holds them.

#include <algorithm>
#include <climits>

#include "platform/standin/gdi_objects.h"
#include "platform/standin/polygon_fill.h"

namespace {

LONG fit(long long v) {
  return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Draws one segment with the DC's pen; false when the pen cannot be drawn.
bool segment(HDC__* d, POINT from, POINT to) {
  standin::Surface* surface = standin::drawingSurface(d);
  if (!surface) return false;
  const HPEN__& pen = *d->pen;
  if (pen.style != PS_SOLID) return true;  // PS_NULL draws nothing
  if (pen.width > 1) return false;         // only one-pixel pens are drawn here
  const RECT area = standin::drawableRect(d, *surface);
  const standin::PixelSurface pixels{surface->bits(), static_cast<int>(surface->stride()),
                                     area.left,       area.top,
                                     area.right,      area.bottom};
  standin::drawLineSegment(pixels, from, to, standin::pixelOf(pen.colour));
  RECT touched{fit(std::min<long long>(from.x, to.x)), fit(std::min<long long>(from.y, to.y)),
               fit(std::max<long long>(from.x, to.x) + 1LL),
               fit(std::max<long long>(from.y, to.y) + 1LL)};
  touched.left = std::max(touched.left, area.left);
  touched.top = std::max(touched.top, area.top);
  touched.right = std::min(touched.right, area.right);
  touched.bottom = std::min(touched.bottom, area.bottom);
  standin::surfaceDrawn(d, touched);
  return true;
}

}  // namespace

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  HDC__* d = standin::liveDeviceContext(dc);
  if (!d) return FALSE;
  if (previous) *previous = d->position;
  d->position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  HDC__* d = standin::liveDeviceContext(dc);
  if (!d) return FALSE;
  const bool drawn = segment(d, d->position, POINT{x, y});
  d->position = POINT{x, y};
  return drawn ? TRUE : FALSE;
}

// As GDI: the segments from each point to the next; the current position
// is neither used nor moved.
BOOL Polyline(HDC dc, const POINT* points, int count) {
  HDC__* d = standin::liveDeviceContext(dc);
  if (!d || !points || count < 2) return FALSE;
  for (int i = 0; i + 1 < count; ++i)
    if (!segment(d, points[i], points[i + 1])) return FALSE;
  return TRUE;
}
