// frame_compare A.png B.png [--max-share S] [--diff OUT.png]
//
// Compares two renderings of the same frame that may rasterise polygon
// outlines differently: where a slanted edge steps, one rasteriser may put the
// black outline pixel one place over from the other. So a pixel may differ
// only if an outline pixel (black) lies within one pixel of it in either
// image, and differing pixels may make up at most the share S (default 0.5)
// of the outline pixels. Anything else -- a wrong fill colour, a missing or
// extra Panel, a shifted picture -- shows up as a difference away from every
// outline or as too many differences.
//
// Prints one line of figures; exit status 0 when the images agree within the
// bound, 1 when they do not, 2 on a usage or file error.

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool isOutline(QRgb pixel) { return (pixel & 0xffffff) == 0; }

struct Figures {
  long pixels = 0;
  long outline = 0;        // black in either image
  long differing = 0;      // any channel differs
  long farFromOutline = 0; // differing, with no outline pixel in its 3x3 block
};

Figures compare(const QImage& a, const QImage& b, QImage* diff) {
  const int w = a.width();
  const int h = a.height();
  // Outline pixels of both images, so that either rasteriser's step counts.
  std::vector<unsigned char> outline(static_cast<size_t>(w) * h);
  Figures f;
  f.pixels = static_cast<long>(w) * h;
  for (int y = 0; y < h; ++y) {
    const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const bool o = isOutline(ra[x]) || isOutline(rb[x]);
      outline[static_cast<size_t>(y) * w + x] = o;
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
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int nx = x + dx;
          const int ny = y + dy;
          near = nx >= 0 && ny >= 0 && nx < w && ny < h &&
                 outline[static_cast<size_t>(ny) * w + nx];
        }
      }
      if (!near) ++f.farFromOutline;
      if (diff) diff->setPixel(x, y, near ? qRgb(255, 160, 0) : qRgb(255, 0, 0));
    }
  }
  return f;
}

int usage(const char* why) {
  std::fprintf(stderr, "frame_compare: %s\nusage: frame_compare A.png B.png [--max-share S] "
                       "[--diff OUT.png]\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Image files only; no display needed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);

  std::vector<std::string> files;
  double maxShare = 0.5;
  std::string diffFile;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--max-share") == 0 && i + 1 < argc) {
      char* end = nullptr;
      maxShare = std::strtod(argv[++i], &end);
      if (*end != '\0' || !(maxShare >= 0.0)) return usage("bad --max-share");
    } else if (std::strcmp(argv[i], "--diff") == 0 && i + 1 < argc) {
      diffFile = argv[++i];
    } else if (argv[i][0] == '-') {
      return usage((std::string("unknown option ") + argv[i]).c_str());
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.size() != 2) return usage("two image files expected");

  QImage a(QString::fromStdString(files[0]));
  QImage b(QString::fromStdString(files[1]));
  if (a.isNull()) return usage(("cannot read " + files[0]).c_str());
  if (b.isNull()) return usage(("cannot read " + files[1]).c_str());
  a = a.convertToFormat(QImage::Format_RGB32);
  b = b.convertToFormat(QImage::Format_RGB32);
  if (a.size() != b.size()) {
    std::printf("sizes differ: %dx%d against %dx%d\n", a.width(), a.height(), b.width(),
                b.height());
    return 1;
  }

  QImage diff;
  if (!diffFile.empty()) {
    diff = a.convertToFormat(QImage::Format_RGB32);
    // Faded copy of A, differences painted over it.
    for (int y = 0; y < diff.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(diff.scanLine(y));
      for (int x = 0; x < diff.width(); ++x) {
        const int g = 192 + qGray(row[x]) / 4;
        row[x] = qRgb(g, g, g);
      }
    }
  }
  const Figures f = compare(a, b, diffFile.empty() ? nullptr : &diff);
  if (!diffFile.empty() && f.differing > 0) diff.save(QString::fromStdString(diffFile));

  const double share = f.outline > 0 ? static_cast<double>(f.differing) / f.outline
                                     : (f.differing > 0 ? 1.0 : 0.0);
  std::printf("pixels %ld, outline %ld, differing %ld (%.3f%% of all, %.1f%% of outline), "
              "away from outlines %ld\n",
              f.pixels, f.outline, f.differing, 100.0 * f.differing / f.pixels, 100.0 * share,
              f.farFromOutline);
  if (f.farFromOutline > 0) {
    std::printf("FAIL: %ld differing pixels lie away from every outline\n", f.farFromOutline);
    return 1;
  }
  if (share > maxShare) {
    std::printf("FAIL: differing pixels are %.1f%% of the outline pixels, bound %.1f%%\n",
                100.0 * share, 100.0 * maxShare);
    return 1;
  }
  return 0;
}
