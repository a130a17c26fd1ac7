#pragma once

// The stand-in's own rasteriser for the one shape the program draws in bulk:
// a polygon through integer points with a solid fill and a one-pixel solid
// outline. It sets exactly the pixels that Windows' GDI sets for Polygon and
// LineTo, and does it without the set-up cost of a general-purpose painter.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/standin/win32_api.h"

namespace standin {

// 32-bit pixels, `stride` pixels from one row to the next; only those in
// the drawable rectangle [left, right) x [top, bottom) are ever written.
struct PixelSurface {
  std::uint32_t* bits;
  int stride;
  int left;
  int top;
  int right;
  int bottom;
  // Drawing front to back: one bit per pixel of a tile of at most 64 columns
  // from `coverLeft` and rows from `coverTop`, set for the pixels already
  // drawn. A pixel whose bit is set is left alone, and every pixel written
  // sets its bit. Null: every pixel is written.
  std::uint64_t* covered = nullptr;
  int coverLeft = 0;
  int coverTop = 0;
};

struct PolygonStyle {
  bool filled;
  std::uint32_t fillPixel;
  bool outlined;
  std::uint32_t outlinePixel;
  bool winding;  // WINDING fill mode; ALTERNATE otherwise
};

// Fills (pixel (x, y) is inside when the point (x, y) is, counting left and
// top boundaries in and right and bottom ones out), then outlines every edge
// from each point to the next and from the last back to the first.
void drawPolygon(const PixelSurface& surface, const POINT* points, int count,
                 const PolygonStyle& style);

// The same polygon drawn under what `surface.covered` marks as drawn already
// (by polygons that come later in painter's order): the outline first, then
// the fill, each where nothing covers it yet. The pixels left are those that
// drawPolygon before the later drawings would leave.
void drawPolygonUnder(const PixelSurface& surface, const POINT* points, int count,
                      const PolygonStyle& style);

// The pixels of a one-pixel line from `from` up to, not including, `to`.
void drawLineSegment(const PixelSurface& surface, POINT from, POINT to, std::uint32_t pixel);

// n pixels from p on. Four at a time where the processor has 16-byte
// stores: the compiler does not do it for us below -O3, and clearing the
// surface is a large part of every frame.
inline void fillPixels(std::uint32_t* p, std::int64_t n, std::uint32_t pixel) {
  // A long run of a pixel of four equal bytes (a row of the white clear) is
  // the C library's block fill, the fastest stores there are (one
  // instruction in WebAssembly; a pixel at a time, clearing a window took
  // half of a small frame there).
  if (n >= 256 && (pixel & 0xFFu) * 0x01010101u == pixel) {
    std::memset(p, static_cast<int>(pixel & 0xFFu), static_cast<std::size_t>(n) * 4);
    return;
  }
#if defined(__SSE2__)
  if (n >= 4) {
    // The last four overlap the ones before rather than leave a tail.
    const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
    std::uint32_t* const last = p + n - 4;
    for (; p < last; p += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last), four);
    return;
  }
#else
  // Without them, two pixels a store.
  if (n >= 4) {
    const std::uint64_t two = std::uint64_t{pixel} << 32 | pixel;
    if (n & 1) *p++ = pixel;
    std::uint32_t* const end = p + (n & ~std::int64_t{1});
    for (; p < end; p += 2) std::memcpy(p, &two, sizeof two);
    return;
  }
#endif
  for (; n > 0; --n) *p++ = pixel;
}

// The pixels of a 64-pixel stretch from `line` whose bits are set in
// `open`, run by run.
inline void fillOpenPixels(std::uint32_t* line, std::uint64_t open, std::uint32_t pixel) {
  while (open != 0) {
    const int from = __builtin_ctzll(open);
    const std::uint64_t rest = ~(open >> from);  // the run ends at its first 1 bit
    const int run = rest == 0 ? 64 - from : __builtin_ctzll(rest);
    fillPixels(line + from, run, pixel);
    if (from + run >= 64) return;
    open &= ~std::uint64_t{0} << (from + run);
  }
}

}  // namespace standin
