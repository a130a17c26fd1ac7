// GDI32 stand-in: device contexts, bitmaps, pens, brushes, pattern fills,
// polygons, block transfers, nearest colour, device resolution; and the
// painting calls of USER32 that hand out device contexts.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/standin/gdi_objects.h"
#include "platform/standin/polygon_fill.h"
#include "platform/standin/window.h"
#include "platform/testing.h"

using standin::GdiHeader;
using standin::GdiKind;

namespace {

// Records of one kind: stable addresses, reused after deletion so that
// making and deleting a brush per polygon does not touch the heap.
template <typename T>
struct Pool {
  std::deque<T> records;
  std::vector<T*> unused;

  T* make() {
    T* r;
    if (unused.empty()) {
      records.emplace_back();
      r = &records.back();
    } else {
      r = unused.back();
      unused.pop_back();
      *r = T{};
    }
    r->head.live = true;
    return r;
  }
  void recycle(T* r) {
    r->head.live = false;
    unused.push_back(r);
  }
  int liveCount() const { return static_cast<int>(records.size() - unused.size()); }
};

struct GdiState {
  Pool<HPEN__> pens;
  Pool<HBRUSH__> brushes;
  Pool<HBITMAP__> bitmaps;
  Pool<HDC__> dcs;
  HPEN__ stockPen;        // black, one pixel
  HBRUSH__ stockBrush;    // white
  HBITMAP__ stockBitmap;  // 1 x 1, what a new memory DC holds
  bool failNextBitmap = false;

  GdiState() {
    for (GdiHeader* h : {&stockPen.head, &stockBrush.head, &stockBitmap.head}) {
      h->live = true;
      h->stock = true;
    }
    stockPen.colour = RGB(0, 0, 0);
    stockBrush.colour = RGB(255, 255, 255);
    stockBitmap.image = standin::Surface::make(1, 1, standin::pixelOf(RGB(0, 0, 0)));
  }
};

GdiState& gdi() {
  static GdiState s;
  return s;
}

// Small integers are not objects (Win32 allows system colour indices as
// class brushes); never look behind them.
bool plausible(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p) >= 0x10000;
}

GdiHeader* headerOf(HGDIOBJ object) {
  if (!plausible(object)) return nullptr;
  auto* h = static_cast<GdiHeader*>(object);
  return h->live ? h : nullptr;
}

template <typename T>
T* resolve(HGDIOBJ object, GdiKind kind) {
  GdiHeader* h = headerOf(object);
  return h && h->kind == kind ? reinterpret_cast<T*>(h) : nullptr;
}

HDC__* liveDC(HDC dc) {
  return resolve<HDC__>(dc, GdiKind::dc);
}

std::uint32_t pixelOf(COLORREF c) {
  return standin::pixelOf(c);
}

void hold(GdiHeader& h) {
  if (!h.stock) ++h.selections;
}
void letGo(GdiHeader* h) {
  if (h && h->live && !h->stock && h->selections > 0) --h->selections;
}

// The bitmap a memory DC draws into, or null.
HBITMAP__* bitmapOf(HDC__* dc) {
  if (!dc->window && dc->memory && dc->bitmap && dc->bitmap->head.live) return dc->bitmap;
  return nullptr;
}

// Where a DC draws: the window's client surface or the selected bitmap, with
// what is kept on the bitmap's list still to be drawn.
standin::Surface* listedSurfaceOf(HDC__* dc) {
  if (dc->window) return standin::isLiveWindow(dc->window) ? &dc->window->client : nullptr;
  if (HBITMAP__* b = bitmapOf(dc)) return &b->image;
  return nullptr;
}

// The same with every pixel exact: for the calls that draw at once or read.
standin::Surface* surfaceOf(HDC__* dc) {
  if (HBITMAP__* b = bitmapOf(dc)) b->pending.resolve(b->image);
  return listedSurfaceOf(dc);
}

// The part of a DC's surface it may draw on, as left, top, right, bottom.
RECT drawableArea(const HDC__* dc, const standin::Surface& surface) {
  RECT r{0, 0, surface.width(), surface.height()};
  if (dc->window) {
    r.right = std::min<LONG>(r.right, dc->window->clientWidth);
    r.bottom = std::min<LONG>(r.bottom, dc->window->clientHeight);
  }
  if (dc->clipped) {
    r.left = std::max(r.left, dc->clip.left);
    r.top = std::max(r.top, dc->clip.top);
    r.right = std::min(r.right, dc->clip.right);
    r.bottom = std::min(r.bottom, dc->clip.bottom);
  }
  return r;
}

void changed(HDC__* dc, const RECT& area) {
  if (dc->window && area.right > area.left && area.bottom > area.top)
    standin::clientSurfaceChanged(dc->window, area);
}

HDC__* makeDC(HWND window, bool memory) {
  HDC__* dc = gdi().dcs.make();
  dc->window = window;
  dc->memory = memory;
  dc->pen = &gdi().stockPen;
  dc->brush = &gdi().stockBrush;
  dc->bitmap = memory ? &gdi().stockBitmap : nullptr;
  dc->font = standin::stockFont();
  return dc;
}

void freeDC(HDC__* dc) {
  letGo(&dc->pen->head);
  letGo(&dc->brush->head);
  if (dc->bitmap) letGo(&dc->bitmap->head);
  if (dc->font) letGo(&dc->font->head);
  gdi().dcs.recycle(dc);
}

// Fills [r] of the surface, already clipped, with one colour.
void fillRect(standin::Surface& surface, const RECT& r, std::uint32_t colour) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  std::uint32_t* bits = surface.bits();
  const std::ptrdiff_t stride = surface.stride();
  const std::ptrdiff_t width = r.right - r.left;
  // A clear of whole rows is one block; white, the usual colour, is all bytes
  // alike, which the C library's memset fills fastest.
  const bool wholeRows = width == stride;
  const std::ptrdiff_t rows = wholeRows ? 1 : r.bottom - r.top;
  const std::ptrdiff_t run = wholeRows ? width * (r.bottom - r.top) : width;
  const bool bytesAlike = (colour & 0xFF) * 0x01010101u == colour;
  for (std::ptrdiff_t i = 0; i < rows; ++i) {
    std::uint32_t* start = bits + (r.top + i) * stride + r.left;
    if (bytesAlike)
      std::memset(start, static_cast<int>(colour & 0xFF), static_cast<std::size_t>(run) * 4);
    else
      standin::fillPixels(start, run, colour);
  }
}

RECT intersect(RECT a, const RECT& b) {
  a.left = std::max(a.left, b.left);
  a.top = std::max(a.top, b.top);
  a.right = std::min(a.right, b.right);
  a.bottom = std::min(a.bottom, b.bottom);
  if (a.right < a.left) a.right = a.left;
  if (a.bottom < a.top) a.bottom = a.top;
  return a;
}

// A rectangle from a corner and a size that may be negative (GDI normalises
// it), kept inside the range of LONG.
RECT rectFrom(int x, int y, int width, int height) {
  long long l = x, t = y, r = static_cast<long long>(x) + width,
            b = static_cast<long long>(y) + height;
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  auto fit = [](long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
  };
  return RECT{fit(l), fit(t), fit(r), fit(b)};
}

RECT shifted(const RECT& r, long long dx, long long dy) {
  auto fit = [](long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
  };
  return RECT{fit(r.left + dx), fit(r.top + dy), fit(r.right + dx), fit(r.bottom + dy)};
}

}  // namespace

namespace standin {

bool eraseWithClassBrush(HWND window, HDC dc) {
  HDC__* d = liveDC(dc);
  auto* brush = resolve<HBRUSH__>(window ? window->background : nullptr, GdiKind::brush);
  if (!d || !brush) return false;
  standin::Surface* surface = surfaceOf(d);
  if (!surface) return false;
  const RECT area = drawableArea(d, *surface);
  fillRect(*surface, area, pixelOf(brush->colour));
  changed(d, area);
  return true;
}

void failNextBitmapAllocation() {
  gdi().failNextBitmap = true;
}

Image clientImage(HWND window) {
  Image image;
  if (!standin::isLiveWindow(window) || window->client.empty()) return image;
  const Surface& client = window->client;
  image.width = std::min(window->clientWidth, client.width());
  image.height = std::min(window->clientHeight, client.height());
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    std::copy_n(client.row(y), image.width,
                image.pixels.data() + static_cast<std::size_t>(y) * image.width);
  return image;
}

const std::uint32_t* clientRow(HWND window, int y, int width) {
  if (!standin::isLiveWindow(window) || window->client.empty()) return nullptr;
  const Surface& client = window->client;
  if (y < 0 || width < 0 || y >= std::min(window->clientHeight, client.height()) ||
      width > std::min(window->clientWidth, client.width()))
    return nullptr;
  return client.row(y);
}

const std::uint32_t* bitmapRow(HBITMAP bitmap, int y, int width) {
  auto* b = resolve<HBITMAP__>(bitmap, GdiKind::bitmap);
  if (!b || b->image.empty() || y < 0 || width < 0 || y >= b->image.height() ||
      width > b->image.width())
    return nullptr;
  b->pending.resolve(b->image);
  return b->image.row(y);
}

int liveGdiObjects() {
  const GdiState& s = gdi();
  return s.pens.liveCount() + s.brushes.liveCount() + s.bitmaps.liveCount() + s.dcs.liveCount() +
         liveFontCount();
}

}  // namespace standin

HDC GetDC(HWND window) {
  if (window && !standin::isLiveWindow(window)) return nullptr;
  return makeDC(window, false);
}

int ReleaseDC(HWND, HDC dc) {
  HDC__* d = liveDC(dc);
  if (!d || d->memory) return 0;
  freeDC(d);
  return 1;
}

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !liveDC(dc)) return nullptr;
  return makeDC(nullptr, true);
}

BOOL DeleteDC(HDC dc) {
  HDC__* d = liveDC(dc);
  if (!d || !d->memory) return FALSE;
  freeDC(d);
  return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!liveDC(dc) || width < 0 || height < 0) return nullptr;
  if (gdi().failNextBitmap) {
    gdi().failNextBitmap = false;
    return nullptr;
  }
  standin::Surface image =
      standin::Surface::make(std::max(width, 1), std::max(height, 1), pixelOf(RGB(0, 0, 0)));
  if (image.empty()) return nullptr;  // out of memory
  HBITMAP__* b = gdi().bitmaps.make();
  b->image = std::move(image);
  b->pending.discard();
  return b;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  HBRUSH__* b = gdi().brushes.make();
  b->colour = colour & 0x00FFFFFF;
  return b;
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  HPEN__* p = gdi().pens.make();
  p->style = style;
  p->width = std::max(width, 1);
  p->colour = colour & 0x00FFFFFF;
  return p;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  HDC__* d = liveDC(dc);
  GdiHeader* h = headerOf(object);
  if (!d || !h) return nullptr;
  switch (h->kind) {
    case GdiKind::pen: {
      HPEN old = d->pen;
      d->pen = reinterpret_cast<HPEN>(h);
      hold(*h);
      letGo(&old->head);
      return old;
    }
    case GdiKind::brush: {
      HBRUSH old = d->brush;
      d->brush = reinterpret_cast<HBRUSH>(h);
      hold(*h);
      letGo(&old->head);
      return old;
    }
    case GdiKind::bitmap: {
      // Only a memory DC holds a bitmap, and a bitmap lives in one DC at a time.
      auto* b = reinterpret_cast<HBITMAP>(h);
      if (!d->memory) return nullptr;
      if (b == d->bitmap) return b;
      if (!h->stock && h->selections > 0) return nullptr;
      HBITMAP old = d->bitmap;
      d->bitmap = b;
      hold(*h);
      letGo(&old->head);
      return old;
    }
    case GdiKind::font: {
      HFONT old = d->font;
      d->font = reinterpret_cast<HFONT>(h);
      hold(*h);
      letGo(&old->head);
      return old;
    }
    case GdiKind::dc:
      return nullptr;
  }
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiHeader* h = headerOf(object);
  if (!h || h->kind == GdiKind::dc) return FALSE;
  if (h->stock) return TRUE;
  if (h->selections > 0) return FALSE;  // still selected into a DC
  switch (h->kind) {
    case GdiKind::pen:
      gdi().pens.recycle(reinterpret_cast<HPEN>(h));
      break;
    case GdiKind::brush:
      gdi().brushes.recycle(reinterpret_cast<HBRUSH>(h));
      break;
    case GdiKind::bitmap: {
      auto* b = reinterpret_cast<HBITMAP>(h);
      b->pending.discard();
      b->image = standin::Surface();
      gdi().bitmaps.recycle(b);
      break;
    }
    case GdiKind::font:
      standin::recycleFont(reinterpret_cast<HFONT>(h));
      break;
    case GdiKind::dc:
      return FALSE;
  }
  return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  HDC__* d = liveDC(dc);
  if (!d || rop != PATCOPY) return FALSE;
  standin::Surface* surface = listedSurfaceOf(d);
  if (!surface) return FALSE;
  const RECT area = intersect(rectFrom(x, y, width, height), drawableArea(d, *surface));
  HBITMAP__* b = bitmapOf(d);
  if (!b || !b->pending.fillRect(*surface, area, pixelOf(d->brush->colour))) {
    if (b) b->pending.resolve(*surface);
    fillRect(*surface, area, pixelOf(d->brush->colour));
  }
  changed(d, area);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
  HDC__* d = liveDC(dest);
  HDC__* s = liveDC(source);
  if (!d || !s || rop != SRCCOPY) return FALSE;
  standin::Surface* to = surfaceOf(d);
  standin::Surface* from = listedSurfaceOf(s);
  if (!to || !from) return FALSE;
  if (width <= 0 || height <= 0) return TRUE;

  // Clip the destination rectangle to both surfaces, moving the source with it.
  const RECT wanted = rectFrom(x, y, width, height);
  const long long shiftX = static_cast<long long>(sourceX) - x;
  const long long shiftY = static_cast<long long>(sourceY) - y;
  const RECT sourceInDest = shifted(drawableArea(s, *from), -shiftX, -shiftY);
  const RECT area = intersect(intersect(wanted, drawableArea(d, *to)), sourceInDest);
  const int w = area.right - area.left;
  if (w <= 0 || area.bottom <= area.top) return TRUE;
  // Only the part copied of a source's list needs drawing now.
  if (HBITMAP__* b = bitmapOf(s)) b->pending.resolve(*from, shifted(area, shiftX, shiftY));

  // Rows may overlap when a surface is copied onto itself.
  const bool same = to == from;
  const bool bottomUp = same && shiftY < 0;
  for (LONG i = 0; i < area.bottom - area.top; ++i) {
    const LONG row = bottomUp ? area.bottom - 1 - i : area.top + i;
    std::uint32_t* target = to->row(row) + area.left;
    const std::uint32_t* origin = from->row(static_cast<int>(row + shiftY)) + (area.left + shiftX);
    std::memmove(target, origin, static_cast<std::size_t>(w) * sizeof(std::uint32_t));
  }
  changed(d, area);
  return TRUE;
}

namespace {

// Polygon with a pen of this width and the style it makes.
BOOL drawPolygonOn(HDC__* d, standin::Surface* surface, const POINT* points, int count,
                   int penWidth, const standin::PolygonStyle& style) {
  RECT bounds{points[0].x, points[0].y, points[0].x, points[0].y};
  for (int i = 1; i < count; ++i) {
    bounds.left = std::min(bounds.left, points[i].x);
    bounds.top = std::min(bounds.top, points[i].y);
    bounds.right = std::max(bounds.right, points[i].x);
    bounds.bottom = std::max(bounds.bottom, points[i].y);
  }
  const RECT area = drawableArea(d, *surface);
  HBITMAP__* b = bitmapOf(d);
  if (!b || !b->pending.polygon(*surface, points, count, area, style)) {
    if (b) b->pending.resolve(*surface);
    const standin::PixelSurface pixels{surface->bits(), static_cast<int>(surface->stride()),
                                       area.left,       area.top,
                                       area.right,      area.bottom};
    standin::drawPolygon(pixels, points, count, style);
  }

  // Grown by the pen's reach in 64 bits: points may lie at the ends of LONG.
  const long long grow = penWidth / 2 + 1;
  auto fit = [](long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
  };
  changed(d, intersect(RECT{fit(bounds.left - grow), fit(bounds.top - grow),
                            fit(bounds.right + grow), fit(bounds.bottom + grow)},
                       area));
  return TRUE;
}

}  // namespace

BOOL Polygon(HDC dc, const POINT* points, int count) {
  HDC__* d = liveDC(dc);
  if (!d || !points || count < 2) return FALSE;
  standin::Surface* surface = listedSurfaceOf(d);
  if (!surface) return FALSE;
  const HPEN__& pen = *d->pen;
  // GDI's own pixels, for the pens the program makes: none or solid, one
  // pixel wide. A wider solid pen is not drawn here, and fails as GDI does.
  if (pen.style == PS_SOLID && pen.width > 1) return FALSE;
  const standin::PolygonStyle style{true, pixelOf(d->brush->colour), pen.style == PS_SOLID,
                                    pixelOf(pen.colour), false};
  return drawPolygonOn(d, surface, points, count, pen.width, style);
}

void drawQuadrilaterals(HDC dc, const POINT* points, const COLORREF* fills, int count,
                        const COLORREF* outline) {
  HDC__* d = liveDC(dc);
  if (!d || !points || !fills || count <= 0) return;
  standin::Surface* surface = listedSurfaceOf(d);
  if (!surface) return;
  // A bitmap's list takes the whole batch at once; anything else, or a list
  // that cannot take it, draws each as Polygon does.
  HBITMAP__* b = bitmapOf(d);
  if (b && b->pending.quadrilaterals(*surface, points, fills, count, drawableArea(d, *surface),
                                     outline ? pixelOf(*outline) : 0, outline == nullptr))
    return;
  for (int k = 0; k < count; ++k) {
    const std::uint32_t fill = pixelOf(fills[k]);
    const standin::PolygonStyle style{true, fill, true, outline ? pixelOf(*outline) : fill, false};
    drawPolygonOn(d, surface, points + 4 * static_cast<std::size_t>(k), 4, 1, style);
  }
}

// What a bitmap keeps on its list is drawn when its pixels are read, by
// whichever call reads them; nothing is left for a flush to do.
BOOL GdiFlush() {
  return TRUE;
}

COLORREF GetNearestColor(HDC dc, COLORREF colour) {
  // Every surface is 32-bit: each colour is shown as it is.
  if (!liveDC(dc)) return 0xFFFFFFFF;  // CLR_INVALID
  return colour & 0x00FFFFFF;
}

int GetDeviceCaps(HDC dc, int index) {
  if (!liveDC(dc)) return 0;
  if (index != LOGPIXELSX && index != LOGPIXELSY) return 0;
  return standin::deviceResolution(index == LOGPIXELSX);
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  if (!rect || !standin::isLiveWindow(window)) return FALSE;
  *rect = RECT{0, 0, window->clientWidth, window->clientHeight};
  return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
  if (!rect || !standin::isLiveWindow(window)) return FALSE;
  const int x = window->x == CW_USEDEFAULT ? 0 : window->x;
  const int y = window->y == CW_USEDEFAULT ? 0 : window->y;
  *rect = RECT{x, y, x + window->width, y + window->height};
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (!paint) return nullptr;
  *paint = PAINTSTRUCT{};
  if (!standin::isLiveWindow(window)) return nullptr;
  HDC__* dc = makeDC(window, false);
  dc->clipped = true;
  dc->clip = window->hasInvalid ? window->invalid : RECT{0, 0, 0, 0};
  paint->hdc = dc;
  paint->rcPaint = dc->clip;
  // As in Win32 the update region is validated here; what is invalidated
  // while painting asks for another WM_PAINT.
  const bool erase = window->eraseBackground;
  window->hasInvalid = false;
  window->eraseBackground = false;
  if (erase)
    paint->fErase =
        window->proc(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  HDC__* d = liveDC(paint->hdc);
  if (!d || d->memory) return FALSE;
  freeDC(d);
  return TRUE;
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
              UINT usage) {
  HBITMAP__* b = resolve<HBITMAP__>(bitmap, GdiKind::bitmap);
  if (!liveDC(dc) || !b || !info || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0)
    return 0;
  b->pending.resolve(b->image);
  const standin::Surface& image = b->image;
  const bool topDown = h.biHeight < 0;
  const long long height = topDown ? -static_cast<long long>(h.biHeight) : h.biHeight;
  if (!bits) return static_cast<int>(std::min<long long>(height, image.height()));
  // Only what the program asks for: all rows from the first. In memory a
  // top-down DIB has the picture's top row first, a bottom-up one its last.
  if (start != 0) return 0;
  int copied = 0;
  auto* out = static_cast<std::uint32_t*>(bits);
  for (long long i = 0; i < std::min<long long>(lines, height); ++i) {
    const long long y = topDown ? i : height - 1 - i;
    std::uint32_t* row = out + i * h.biWidth;
    for (LONG x = 0; x < h.biWidth; ++x) {
      const bool inside = y < image.height() && x < image.width();
      // 0xFFRRGGBB in the surface; the DIB's fourth byte is zero.
      row[x] = inside ? image.row(static_cast<int>(y))[x] & 0x00FFFFFFu : 0;
    }
    ++copied;
  }
  return copied;
}

namespace standin {

HDC__* liveDeviceContext(HDC dc) {
  return liveDC(dc);
}

Surface* drawingSurface(HDC__* dc) {
  return surfaceOf(dc);
}

RECT drawableRect(const HDC__* dc, const Surface& surface) {
  return drawableArea(dc, surface);
}

void surfaceDrawn(HDC__* dc, const RECT& area) {
  changed(dc, area);
}

}  // namespace standin
