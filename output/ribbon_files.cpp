/*
 * Turns the ribbon's stations into CSV or OBJ text and its panels into SVG, printing straight into
 * an OutputFile. Once a print has failed the file ignores the later ones, so single prints go
 * unchecked; the loops test failed() only to stop early, and the return value tells the outcome.
 * Only the OBJ writer examines the coordinates first.
 */
#include "output/ribbon_files.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// Mesh tools read coordinates as single-precision floats: anything beyond
// that range would arrive as infinity.
bool meshable(double c) {
  return std::isfinite(c) && std::abs(c) <= std::numeric_limits<float>::max();
}

bool meshable(const Vector3& v) {
  return meshable(v.x) && meshable(v.y) && meshable(v.z);
}

// A COLORREF keeps red in its lowest byte, so the channels are taken out one by one: 0x00FF8000
// becomes #0080ff. The buffer fits exactly the hash, six digits and the closing zero.
std::string hex(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(GetRValue(c)),
                static_cast<unsigned>(GetGValue(c)), static_cast<unsigned>(GetBValue(c)));
  return text;
}

}  // namespace

bool writeStations(OutputFile& f, const RibbonStation* stations, int n) {
  f.print(
      "station,centre_x,centre_y,centre_z,edge_x,edge_y,edge_z,normal_x,normal_y,"
      "normal_z\n");
  // Values that are not finite are written as printf spells them, not refused as in writeObj; with
  // no stations only the header line is left.
  for (int i = 0; i < n && !f.failed(); ++i) {
    const RibbonStation& s = stations[i];
    f.print("%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g\n", i, s.centre.x, s.centre.y,
            s.centre.z, s.edge.x, s.edge.y, s.edge.z, s.normal.x, s.normal.y, s.normal.z);
  }
  return !f.failed();
}

bool writeObj(OutputFile& f, const RibbonStation* stations, int n) {
  // Every station is checked before the first line is printed, so the refusal names the first
  // unfit one and no part of a mesh has been written.
  for (int i = 0; i < n; ++i) {
    const RibbonStation& s = stations[i];
    if (!meshable(s.centre) || !meshable(s.edge) || !meshable(s.normal)) {
      f.refuse("station " + std::to_string(i) +
               " has a coordinate that a mesh cannot hold (not a finite number within "
               "+-3.4e38); no mesh written");
      return false;
    }
  }
  f.print("# Spirelle ribbon: %d stations, %d panels\n", n, n > 1 ? n - 1 : 0);
  f.print("o ribbon\n");
  for (int i = 0; i < n && !f.failed(); ++i) {
    const RibbonStation& s = stations[i];
    f.print("v %.9g %.9g %.9g\nv %.9g %.9g %.9g\n", s.centre.x, s.centre.y, s.centre.z, s.edge.x,
            s.edge.y, s.edge.z);
  }
  for (int i = 0; i < n && !f.failed(); ++i)
    f.print("vn %.9g %.9g %.9g\n", stations[i].normal.x, stations[i].normal.y,
            stations[i].normal.z);
  // OBJ counts from 1: station i has vertices 2i + 1 (centre), 2i + 2 (edge)
  // and normal i + 1.
  for (int i = 0; i + 1 < n && !f.failed(); ++i) {
    // The corners go round the quad; taking c1 before e1 would make its sides cross. For i = 0 the
    // line is "f 1//1 2//1 4//2 3//2". The sums are long long because 2 * i + 1 can outgrow an
    // int.
    const long long c0 = 2LL * i + 1, e0 = c0 + 1, e1 = c0 + 3, c1 = c0 + 2;
    const long long n0 = i + 1LL, n1 = i + 2LL;
    f.print("f %lld//%lld %lld//%lld %lld//%lld %lld//%lld\n", c0, n0, e0, n0, e1, n1, c1, n1);
  }
  return !f.failed();
}

bool writeSvg(OutputFile& f, const Canvas& canvas, const Viewer& viewer, const Panel* panels,
              int count, bool background, const std::string& over) {
  const int w = viewer.windowWidth, h = viewer.windowHeight;
  f.print("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  f.print(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%d\" "
      "height=\"%d\" viewBox=\"0 0 %d %d\">\n",
      w, h, w, h);
  if (background)
    f.print("<rect width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", w, h,
            hex(canvas.backgroundColour).c_str());
  // A pixel is the unit square right of and below its coordinates, so the
  // one-pixel outline runs through the pixel centres.
  // Without outlines each polygon is outlined in its own colour, as drawn.
  const std::string outline =
      canvas.outlines ? "stroke=\"" + hex(canvas.outlineColour) + "\" " : std::string();
  // With the shift, a vertical edge at x = 10 covers 10 to 11, one whole pixel column, instead of
  // 9.5 to 10.5.
  f.print(
      "<g %sstroke-width=\"1\" stroke-linejoin=\"miter\" "
      "fill-rule=\"evenodd\" shape-rendering=\"crispEdges\" transform=\"translate(0.5 0.5)\">\n",
      outline.c_str());
  for (int i = 0; i < count && !f.failed(); ++i) {
    POINT p[4];
    COLORREF fill = 0;
    // A panel without a polygon is skipped before p and fill are used; the others keep the order
    // of the array, later ones painting over earlier ones.
    if (!canvas.panelPolygon(viewer, panels[i], p, fill)) continue;
    const std::string colour = hex(fill);
    // With outlines on, the polygon must carry no stroke of its own, as that would override the
    // one inherited from the group.
    const std::string ownStroke = canvas.outlines ? "" : " stroke=\"" + colour + "\"";
    f.print("<polygon points=\"%ld,%ld %ld,%ld %ld,%ld %ld,%ld\" fill=\"%s\"%s/>\n",
            static_cast<long>(p[0].x), static_cast<long>(p[0].y), static_cast<long>(p[1].x),
            static_cast<long>(p[1].y), static_cast<long>(p[2].x), static_cast<long>(p[2].y),
            static_cast<long>(p[3].x), static_cast<long>(p[3].y), colour.c_str(),
            ownStroke.c_str());
  }
  f.print("</g>\n");
  // Printed through "%s" so that a percent sign in it is not taken for a format, and after the
  // group closes, so neither the half-pixel shift nor the group's stroke applies to it.
  if (!over.empty()) f.print("%s", over.c_str());
  f.print("</svg>\n");
  return !f.failed();
}
