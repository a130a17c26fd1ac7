// frame_compare A.png B.png [--max-share S] [--diff OUT.png]
//
// Passes when every differing pixel lies within one pixel of an outline (see
// frame_compare.h) and the differing pixels make up at most the share S
// (default 0.5) of the outline pixels.
//
// Prints one line of figures; exit status 0 when the images agree within the
// bound, 1 when they do not, 2 on a usage or file error.

#include "frame_compare.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int usage(const char* why) {
  std::fprintf(stderr,
               "frame_compare: %s\nusage: frame_compare A.png B.png [--max-share S] "
               "[--diff OUT.png]\n",
               why);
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
  const FrameDifference f = compareFrames(a, b, diffFile.empty() ? nullptr : &diff);
  if (!diffFile.empty() && f.differing > 0) diff.save(QString::fromStdString(diffFile));

  const double share = f.outlineShare();
  std::printf(
      "pixels %ld, outline %ld, differing %ld (%.3f%% of all, %.1f%% of outline), "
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
