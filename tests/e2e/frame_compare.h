#pragma once

// Compares two renderings of one frame that may rasterise polygon outlines
// differently: where a slanted edge steps, one rasteriser may put the black
// outline pixel one place over from the other. A differing pixel is excused
// only when an outline pixel (pure black) lies within one pixel of it in
// either image; a wrong fill colour, a missing or extra Panel or a shifted
// picture shows up as a difference away from every outline.

#include <QImage>
#include <cstddef>
#include <vector>

struct FrameDifference {
  long pixels = 0;
  long outline = 0;         // black in either image
  long differing = 0;       // any channel differs
  long farFromOutline = 0;  // differing, with no outline pixel in its 3x3 block

  // Differing pixels as a share of the outline pixels.
  double outlineShare() const {
    if (outline > 0) return static_cast<double>(differing) / outline;
    return differing > 0 ? 1.0 : 0.0;
  }
};

// a and b must be the same size; diff, when given, receives red for pixels
// away from outlines and orange for the excused ones.
inline FrameDifference compareFrames(const QImage& imageA, const QImage& imageB, QImage* diff) {
  const QImage a = imageA.convertToFormat(QImage::Format_RGB32);
  const QImage b = imageB.convertToFormat(QImage::Format_RGB32);
  const int w = a.width();
  const int h = a.height();
  auto black = [](QRgb p) { return (p & 0xffffff) == 0; };
  std::vector<unsigned char> outline(static_cast<std::size_t>(w) * h);
  FrameDifference f;
  f.pixels = static_cast<long>(w) * h;
  for (int y = 0; y < h; ++y) {
    const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const bool o = black(ra[x]) || black(rb[x]);
      outline[static_cast<std::size_t>(y) * w + x] = o;
      f.outline += o;
    }
  }
  for (int y = 0; y < h; ++y) {
    const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      if ((ra[x] & 0xffffff) == (rb[x] & 0xffffff)) continue;
      ++f.differing;
      bool near = false;
      for (int ny = y - 1; ny <= y + 1 && !near; ++ny) {
        for (int nx = x - 1; nx <= x + 1 && !near; ++nx) {
          near = nx >= 0 && ny >= 0 && nx < w && ny < h &&
                 outline[static_cast<std::size_t>(ny) * w + nx];
        }
      }
      if (!near) ++f.farFromOutline;
      if (diff) diff->setPixel(x, y, near ? qRgb(255, 160, 0) : qRgb(255, 0, 0));
    }
  }
  return f;
}
