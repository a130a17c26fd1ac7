#pragma once

// A bitmap's drawing kept as a list until its pixels are needed. Fills of
// rectangles and polygons are recorded; whoever reads the pixels (a copy to a
// window, GetDIBits) or draws on them in any other way first has the list
// resolved, for the part it reads or for the whole surface. Resolving draws
// the recorded shapes from the last to the first, each pixel taking the
// colour of the last shape that sets it (a polygon's outline after its fill),
// and skips whatever a later shape covers already; so the pixels are exactly
// those of drawing each shape at once, in order. The surface is resolved in
// tiles of 64 x 64 pixels, in parallel where the platform has threads, and a
// tile nobody reads is never drawn. A fill of the whole surface (a clear)
// makes everything recorded before it moot, and the list starts again from it.

#include <cstdint>
#include <vector>

#include "platform/standin/polygon_fill.h"
#include "platform/standin/surface.h"
#include "platform/standin/win32_api.h"

namespace standin {

class DisplayList {
 public:
  // A fill of `area` (already clipped to the surface) with one pixel value.
  // False when it cannot be kept (memory): the caller fills at once after
  // resolve().
  bool fillRect(const Surface& surface, const RECT& area, std::uint32_t pixel);
  // Polygon with this style, drawn only inside `clip` (already within the
  // surface). False when it cannot be kept (memory): the caller draws it at
  // once after resolve().
  bool polygon(const Surface& surface, const POINT* points, int count, const RECT& clip,
               const PolygonStyle& style);
  // `count` four-sided polygons at once, polygon k through points[4k] to
  // points[4k + 3], filled with fills[k] (COLORREF values) and outlined in
  // `outline` (a pixel value) or, where `ownOutline`, in the fill: as many
  // calls of polygon() would keep them. False, keeping none, when they
  // cannot all be kept.
  bool quadrilaterals(const Surface& surface, const POINT* points, const COLORREF* fills, int count,
                      const RECT& clip, std::uint32_t outline, bool ownOutline);
  // Makes the pixels in `area` exact; the whole surface when none is given.
  void resolve(Surface& surface, const RECT& area);
  void resolve(Surface& surface);
  // Forgets what is recorded (the surface is going away or is made anew).
  void discard();
  bool empty() const { return ops_.empty(); }

 private:
  struct Op {
    bool polygon;
    int firstPoint;
    int count;
    RECT clip;    // where it may draw
    RECT bounds;  // what it can touch, within clip
    PolygonStyle style;  // a fill of clip: style.fillPixel
  };
  bool fitTiles(const Surface& surface);
  // What a polygon can touch within clip; empty for nothing.
  static RECT reachOf(const POINT* points, int count, const RECT& clip);
  void drawTile(Surface& surface, int tile) const;
  void drawInOrder(Surface& surface, const RECT& area) const;
  void reset();

  std::vector<Op> ops_;
  std::vector<POINT> points_;
  int width_ = 0, height_ = 0;
  int tilesX_ = 0, tilesY_ = 0;
  // Per tile: how many of the ops its pixels hold already.
  std::vector<std::uint32_t> done_;
  // The tiles being resolved, and for each the ops that touch it, oldest
  // first: tile work_[k]'s are binned_[binStart_[k] .. binStart_[k + 1]).
  std::vector<int> work_;
  std::vector<std::uint32_t> binStart_;
  // An op in a tile's bin, with what it can touch of the tile (in the tile's
  // own coordinates), so that a hidden one is passed over without a look at
  // the op itself.
  struct Binned {
    std::uint32_t op;
    std::uint8_t left, top, right, bottom;
  };
  std::vector<Binned> binned_;
  // Binning in parts: per part, per bin, its count and then where it places.
  static constexpr std::uint32_t kParts = 8;
  std::vector<std::uint32_t> partFill_;
  std::vector<int> slot_;  // per tile: its place in work_, or -1
};

}  // namespace standin
