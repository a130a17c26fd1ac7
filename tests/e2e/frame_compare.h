#pragma once

// Compares two renderings of one frame whose rasterisers may step slanted
// polygon outlines differently: one may put a black outline pixel one place
// over from the other. Everything else must agree exactly. So:
// - every differing pixel is an outline pixel (pure black) in one of the two
//   images: fills, background and colours are identical;
// - every outline pixel of either image has an outline pixel of the other
//   within one pixel, except within two pixels of the border, where polygons
//   are clipped and the clipped outline may run on a little further;
// - the two images have about as many outline pixels (a pen of another width
//   would also lie within one pixel).
// Black fills (shade 0 in a ramp that starts at black) count as outline.

#include <cstdlib>
#include <vector>

#include "platform/testing.h"

struct FrameDifference {
  long pixels = 0;
  long outlineA = 0;        // black pixels of the first image
  long outlineB = 0;        // and of the second
  long differing = 0;       // any channel differs
  long colourMismatch = 0;  // differing, and black in neither image
  long strayOutline = 0;    // outline pixels with no counterpart nearby, off the border
  long borderStray = 0;     // the same, near the border: allowed

  // Outline pixels of the two images, one count against the other.
  double outlineCountDifference() const {
    const long most = outlineA > outlineB ? outlineA : outlineB;
    return most > 0 ? static_cast<double>(std::labs(outlineA - outlineB)) / most : 0.0;
  }
  // The counts may differ by the given share of the larger, or by a few
  // pixels, whichever is more: a small picture ends some edges a pixel
  // earlier or later at a few vertices.
  bool countsAgree(double maxOutlineCountDifference) const {
    return std::labs(outlineA - outlineB) <= 16 ||
           outlineCountDifference() <= maxOutlineCountDifference;
  }
  bool agree(double maxOutlineCountDifference) const {
    return colourMismatch == 0 && strayOutline == 0 && countsAgree(maxOutlineCountDifference);
  }
};

// a and b must have the same size. diff, when given, receives orange for
// excused pixels and red for faults.
inline FrameDifference compareFrames(const standin::Image& a, const standin::Image& b,
                                     standin::Image* diff) {
  const int w = a.width;
  const int h = a.height;
  auto black = [](const standin::Image& image, int x, int y) {
    return (image.pixel(x, y) & 0xffffff) == 0;
  };
  auto blackNear = [&](const standin::Image& image, int x, int y) {
    for (int ny = y - 1; ny <= y + 1; ++ny)
      for (int nx = x - 1; nx <= x + 1; ++nx)
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && black(image, nx, ny)) return true;
    return false;
  };
  auto nearBorder = [&](int x, int y) { return x < 2 || y < 2 || x >= w - 2 || y >= h - 2; };
  auto mark = [&](int x, int y, bool fault) {
    if (diff)
      diff->pixels[static_cast<std::size_t>(y) * w + x] =
          fault ? standin::rgbPixel(255, 0, 0) : standin::rgbPixel(255, 160, 0);
  };

  FrameDifference f;
  f.pixels = static_cast<long>(w) * h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool inA = black(a, x, y);
      const bool inB = black(b, x, y);
      f.outlineA += inA;
      f.outlineB += inB;
      const bool differs = (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff);
      if (differs) {
        ++f.differing;
        if (!inA && !inB) ++f.colourMismatch;
      }
      const bool stray = (inA && !blackNear(b, x, y)) || (inB && !blackNear(a, x, y));
      if (stray) ++(nearBorder(x, y) ? f.borderStray : f.strayOutline);
      if (differs || stray) mark(x, y, (differs && !inA && !inB) || (stray && !nearBorder(x, y)));
    }
  }
  return f;
}
