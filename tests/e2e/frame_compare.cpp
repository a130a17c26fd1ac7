// frame_compare A.png B.png [--exact] [--max-outline-difference F] [--diff OUT.png]
//
// Passes when the two pictures agree except for outline steps (see
// frame_compare.h), and the numbers of outline pixels differ by at most the
// share F (default 0.02) of the larger or by 16 pixels; with --exact, when
// they are identical.
//
// Prints one line of figures; exit status 0 when the images agree, 1 when they
// do not, 2 on a usage or file error.

#include "frame_compare.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "output/png_writer.h"
#include "tests/support/png_image.h"

namespace {

int usage(const char* why) {
  std::fprintf(stderr,
               "frame_compare: %s\nusage: frame_compare A.png B.png [--exact] "
               "[--max-outline-difference F] [--diff OUT.png]\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  double maxOutlineDifference = 0.02;
  bool exact = false;
  std::string diffFile;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--max-outline-difference") == 0 && i + 1 < argc) {
      char* end = nullptr;
      maxOutlineDifference = std::strtod(argv[++i], &end);
      if (*end != '\0' || !(maxOutlineDifference >= 0.0))
        return usage("bad --max-outline-difference");
    } else if (std::strcmp(argv[i], "--exact") == 0) {
      exact = true;
    } else if (std::strcmp(argv[i], "--diff") == 0 && i + 1 < argc) {
      diffFile = argv[++i];
    } else if (argv[i][0] == '-') {
      return usage((std::string("unknown option ") + argv[i]).c_str());
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.size() != 2) return usage("two image files expected");

  const standin::Image a = testsupport::readPng(files[0]);
  const standin::Image b = testsupport::readPng(files[1]);
  if (a.isNull()) return usage(("cannot read " + files[0]).c_str());
  if (b.isNull()) return usage(("cannot read " + files[1]).c_str());
  if (a.width != b.width || a.height != b.height) {
    std::printf("sizes differ: %dx%d against %dx%d\n", a.width, a.height, b.width, b.height);
    return 1;
  }

  // A faded copy of A with the differences painted over it.
  standin::Image diff = a;
  for (std::uint32_t& p : diff.pixels) {
    const int grey =
        (standin::redOf(p) * 11 + standin::greenOf(p) * 16 + standin::blueOf(p) * 5) / 32;
    const int g = 192 + grey / 4;
    p = standin::rgbPixel(g, g, g);
  }
  const FrameDifference f = compareFrames(a, b, &diff);
  if (!diffFile.empty() && f.differing > 0) {
    OutputFile out;
    const bool written = out.open(diffFile) &&
                         writePng(out, diff.width, diff.height,
                                  [&diff](int y, unsigned char* rgb) {
                                    for (int x = 0; x < diff.width; ++x, rgb += 3) {
                                      const std::uint32_t p = diff.pixel(x, y);
                                      rgb[0] = static_cast<unsigned char>(standin::redOf(p));
                                      rgb[1] = static_cast<unsigned char>(standin::greenOf(p));
                                      rgb[2] = static_cast<unsigned char>(standin::blueOf(p));
                                    }
                                  }) &&
                         out.commit();
    if (!written) std::fprintf(stderr, "frame_compare: %s\n", out.problem().c_str());
  }

  std::printf(
      "pixels %ld, outline %ld/%ld, differing %ld (%.3f%% of all), colour mismatches %ld, "
      "stray outline %ld (+%ld at the border)\n",
      f.pixels, f.outlineA, f.outlineB, f.differing, 100.0 * f.differing / f.pixels,
      f.colourMismatch, f.strayOutline, f.borderStray);
  if (exact) return f.differing == 0 ? 0 : 1;
  if (f.colourMismatch > 0)
    std::printf("FAIL: %ld pixels differ that are outline in neither picture\n", f.colourMismatch);
  if (f.strayOutline > 0)
    std::printf("FAIL: %ld outline pixels have no outline within one pixel in the other\n",
                f.strayOutline);
  if (!f.countsAgree(maxOutlineDifference))
    std::printf("FAIL: outline pixel counts differ by %.2f%%, bound %.2f%%\n",
                100.0 * f.outlineCountDifference(), 100.0 * maxOutlineDifference);
  return f.agree(maxOutlineDifference) ? 0 : 1;
}
