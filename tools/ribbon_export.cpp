/*
 * Exports a ribbon as text: its stations as an OBJ mesh of four-sided faces, or its panels as SVG
 * polygons. The mesh's coordinates are checked before its file is opened, so a refused ribbon
 * leaves an existing file untouched. Neither writer tests its single prints; both end in finish,
 * which learns of any failed write from the stream's error flag and the close.
 */
#include "tools/ribbon_export.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Mesh tools read coordinates as single-precision floats: anything beyond
// that range would arrive as infinity.
bool meshable(double c) {
  return std::isfinite(c) && std::abs(c) <= std::numeric_limits<float>::max();
}

bool meshable(const Vector3& v) {
  return meshable(v.x) && meshable(v.y) && meshable(v.z);
}

// Closes the file and reports whether everything reached it.
bool finish(std::FILE* f, const std::string& path, std::string& problem) {
  // The flag is read before the close, since the stream cannot be used afterwards.
  const bool ok = !std::ferror(f);
  // The close stands first in the test so that it happens even after an earlier error. It also
  // flushes the last buffered text, so a full disk may show only here.
  if (std::fclose(f) != 0 || !ok) {
    problem = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

bool writeObj(const std::string& path, const RibbonStation* stations, int n, std::string& problem) {
  for (int i = 0; i < n; ++i) {
    const RibbonStation& s = stations[i];
    if (!meshable(s.centre) || !meshable(s.edge) || !meshable(s.normal)) {
      problem = "station " + std::to_string(i) +
                " has a coordinate that a mesh cannot hold (not a finite number within "
                "+-3.4e38); no mesh written";
      return false;
    }
  }
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    problem = "cannot write " + path;
    return false;
  }
  std::fprintf(f, "# Spirelle ribbon: %d stations, %d panels\n", n, n > 1 ? n - 1 : 0);
  std::fprintf(f, "o ribbon\n");
  for (int i = 0; i < n; ++i) {
    const RibbonStation& s = stations[i];
    // Nine significant digits are enough to restore any single-precision value exactly. Centre
    // before edge is the order the face indices below count on.
    std::fprintf(f, "v %.9g %.9g %.9g\nv %.9g %.9g %.9g\n", s.centre.x, s.centre.y, s.centre.z,
                 s.edge.x, s.edge.y, s.edge.z);
  }
  for (int i = 0; i < n; ++i)
    std::fprintf(f, "vn %.9g %.9g %.9g\n", stations[i].normal.x, stations[i].normal.y,
                 stations[i].normal.z);
  // OBJ counts from 1: station i has vertices 2i + 1 (centre), 2i + 2 (edge)
  // and normal i + 1.
  for (int i = 0; i + 1 < n; ++i) {
    // With i = 0 the corners are 1, 2, 4, 3 with normals 1, 1, 2, 2: out along one station and
    // back along the next, so the outline does not cross itself.
    const long c0 = 2L * i + 1, e0 = c0 + 1, e1 = c0 + 3, c1 = c0 + 2;
    const long n0 = i + 1, n1 = i + 2;
    std::fprintf(f, "f %ld//%ld %ld//%ld %ld//%ld %ld//%ld\n", c0, n0, e0, n0, e1, n1, c1, n1);
  }
  return finish(f, path, problem);
}

bool writeSvg(const std::string& path, const Canvas& canvas, const Viewer& viewer,
              const Panel* panels, int count, std::string& problem) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    problem = "cannot write " + path;
    return false;
  }
  auto hex = [](COLORREF c) {
    // Exactly room for the hash sign, six hex digits and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(GetRValue(c)),
                  static_cast<unsigned>(GetGValue(c)), static_cast<unsigned>(GetBValue(c)));
    return std::string(text);
  };
  const int w = viewer.windowWidth, h = viewer.windowHeight;
  std::fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  std::fprintf(f,
               "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%d\" "
               "height=\"%d\" viewBox=\"0 0 %d %d\">\n",
               w, h, w, h);
  std::fprintf(f, "<rect width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", w, h,
               hex(canvas.backgroundColour).c_str());
  // A pixel is the unit square right of and below its coordinates, so the
  // one-pixel outline runs through the pixel centres.
  std::fprintf(f,
               "<g stroke=\"%s\" stroke-width=\"1\" stroke-linejoin=\"miter\" "
               "fill-rule=\"evenodd\" shape-rendering=\"crispEdges\" transform=\"translate(0.5 0.5)\">\n",
               hex(canvas.outlineColour).c_str());
  // SVG paints later elements over earlier ones, so the order of the array decides which panel
  // covers another. A panel for which panelPolygon returns false gets no element.
  for (int i = 0; i < count; ++i) {
    POINT p[4];
    COLORREF fill = 0;
    if (!canvas.panelPolygon(viewer, panels[i], p, fill)) continue;
    std::fprintf(f, "<polygon points=\"%ld,%ld %ld,%ld %ld,%ld %ld,%ld\" fill=\"%s\"/>\n",
                 static_cast<long>(p[0].x), static_cast<long>(p[0].y), static_cast<long>(p[1].x),
                 static_cast<long>(p[1].y), static_cast<long>(p[2].x), static_cast<long>(p[2].y),
                 static_cast<long>(p[3].x), static_cast<long>(p[3].y), hex(fill).c_str());
  }
  std::fprintf(f, "</g>\n</svg>\n");
  return finish(f, path, problem);
}
