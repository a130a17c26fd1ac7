// The floor under the painter's method: only the pixel stores it makes. For
// the scene of frame_scene.h (124, 10^4 and 10^5 Panels) the spans of every
// Panel's fill and the pixels of its outline are worked out once, before the
// timing, and each timed pass then makes just those stores, farthest Panel
// first, after clearing the whole surface as the painter's frame does: no
// carrying, sorting, shading, edge stepping or copy to the window. A frame
// that draws front to back and skips what is covered can beat it.
//
// The spans follow the rasteriser's rule (a pixel is filled when its corner
// point lies inside, left and top boundaries in) and the outlines step along
// the major axis; the count of stores is the painter's, to within a few
// pixels on an edge, which is all a floor needs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/program_context.h"
#include "bench/frame_scene.h"
#include "platform/standin/polygon_fill.h"
#include "platform/standin/surface.h"

namespace {

struct Stores {
  // Fill spans (start offset, length, pixel) and outline pixels (offset,
  // pixel), each Panel's fill before its outline, Panels in painter's order.
  struct Span {
    std::int64_t at;
    std::int32_t length;
    std::uint32_t pixel;
  };
  struct Step {
    bool span;
    std::uint32_t index;
  };
  std::vector<Span> spans;
  std::vector<std::pair<std::int64_t, std::uint32_t>> dots;
  // Runs of spans and dots in order: how many of each, alternately.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> panels;
  std::int64_t count = 0;
};

constexpr int surfaceWidth = FrameScene::screenWidth, surfaceHeight = FrameScene::screenHeight;

void addPolygon(Stores& s, const POINT p[4], std::uint32_t fill, std::uint32_t outline) {
  const std::size_t spansBefore = s.spans.size(), dotsBefore = s.dots.size();
  long ymin = p[0].y, ymax = p[0].y;
  for (int i = 1; i < 4; ++i) {
    ymin = std::min<long>(ymin, p[i].y);
    ymax = std::max<long>(ymax, p[i].y);
  }
  for (long y = std::max(ymin, 0L); y < std::min<long>(ymax, surfaceHeight); ++y) {
    double xs[4];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
      const POINT a = p[i], b = p[(i + 1) % 4];
      if (a.y == b.y) continue;
      const long top = std::min<long>(a.y, b.y), bottom = std::max<long>(a.y, b.y);
      if (y < top || y >= bottom) continue;
      xs[n++] = std::ceil(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    for (int i = 1; i < n; ++i)  // at most four: in place
      for (int j = i; j > 0 && xs[j - 1] > xs[j]; --j) std::swap(xs[j - 1], xs[j]);
    for (int k = 0; k + 1 < n; k += 2) {
      const long from = std::max(0L, static_cast<long>(xs[k]));
      const long to = std::min<long>(surfaceWidth, static_cast<long>(xs[k + 1]));
      if (from >= to) continue;
      s.spans.push_back({y * surfaceWidth + from, static_cast<std::int32_t>(to - from), fill});
      s.count += to - from;
    }
  }
  for (int i = 0; i < 4; ++i) {
    const POINT a = p[i], b = p[(i + 1) % 4];
    const long dx = static_cast<long>(b.x) - a.x, dy = static_cast<long>(b.y) - a.y;
    const long length = std::max(std::labs(dx), std::labs(dy));
    for (long k = 0; k < length; ++k) {
      const long x = a.x + std::lround(static_cast<double>(k) * dx / length);
      const long y = a.y + std::lround(static_cast<double>(k) * dy / length);
      if (x < 0 || y < 0 || x >= surfaceWidth || y >= surfaceHeight) continue;
      s.dots.push_back({y * surfaceWidth + x, outline});
      ++s.count;
    }
  }
  s.panels.push_back({static_cast<std::uint32_t>(s.spans.size() - spansBefore),
                      static_cast<std::uint32_t>(s.dots.size() - dotsBefore)});
}

void BM_storeFloor(benchmark::State& state) {
  FrameScene scene;
  if (!scene.open(static_cast<int>(state.range(0)), false)) {
    state.SkipWithError("scene could not be made");
    return;
  }
  // One frame puts the Panels in painter's order with their shades.
  scene.frame();
  Stores stores;
  for (int i = 0; i < scene.stations - 1; ++i) {
    POINT points[4];
    COLORREF fill = 0;
    if (!scene.canvas.panelPolygon(program().view.viewer, program().built.ladder->panels[i], points,
                                   fill))
      continue;
    addPolygon(stores, points, standin::pixelOf(fill), standin::pixelOf(scene.canvas.outlineColour));
  }
  scene.close();

  std::vector<std::uint32_t> surface(static_cast<std::size_t>(surfaceWidth) * surfaceHeight);
  for (auto _ : state) {
    std::memset(surface.data(), 0xFF, surface.size() * sizeof(std::uint32_t));
    const Stores::Span* span = stores.spans.data();
    const std::pair<std::int64_t, std::uint32_t>* dot = stores.dots.data();
    std::uint32_t* const bits = surface.data();
    for (const auto& [spans, dots] : stores.panels) {
      for (std::uint32_t k = 0; k < spans; ++k, ++span)
        standin::fillPixels(bits + span->at, span->length, span->pixel);
      for (std::uint32_t k = 0; k < dots; ++k, ++dot) bits[dot->first] = dot->second;
    }
    benchmark::DoNotOptimize(bits);
    benchmark::ClobberMemory();
  }
  state.counters["panels"] = static_cast<double>(state.range(0));
  state.counters["stores"] = static_cast<double>(stores.count);
  state.counters["overdraw"] = static_cast<double>(stores.count) /
                               (FrameScene::windowWidth * FrameScene::windowHeight);
}

}  // namespace

BENCHMARK(BM_storeFloor)->Arg(124)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
