// One filled, outlined quad, the shape every frame is made of, drawn by the
// stand-in's rasteriser on a screen-sized surface.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/standin/polygon_fill.h"
#include "platform/standin/surface.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// Thin ribbon-like quads scattered over a 1280 x 800 window: a panel of the
// default scene (about 20 by 16 pixels) or one of a ribbon of 10^5 stations
// (about 3 by 2).
std::vector<POINT> makeQuads(int scale) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> x(0, 1280 - 40), y(0, 800 - 40), d(-3, 3);
  std::vector<POINT> q;
  for (int i = 0; i < 4096; ++i) {
    const LONG x0 = x(random), y0 = y(random);
    LONG ax = 4 + d(random), ay = 20 + d(random), wx = 14 + d(random), wy = d(random);
    if (scale == 0) ax /= 4, ay /= 8, wx /= 5, wy /= 3;
    q.push_back({x0, y0});
    q.push_back({x0 + wx, y0 + wy});
    q.push_back({x0 + wx + ax, y0 + wy + ay});
    q.push_back({x0 + ax, y0 + ay});
  }
  return q;
}

const std::vector<POINT>& quads(int scale) {
  static const std::vector<POINT> tiny = makeQuads(0), panel = makeQuads(1);
  return scale == 0 ? tiny : panel;
}

std::uint32_t colourOf(int i) {
  return 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
}

void BM_quadOwnRasteriser(benchmark::State& state) {
  standin::Surface image = standin::Surface::make(kWidth, kHeight, 0xFFFFFFFFu);
  const standin::PixelSurface surface{image.bits(), static_cast<int>(image.stride()), 0, 0, kWidth,
                                      kHeight};
  const auto& q = quads(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    standin::drawPolygon(surface, &q[4 * i], 4, {true, colourOf(i), true, 0xff000000u, false});
    benchmark::ClobberMemory();
    i = (i + 1) & 4095;
  }
}

}  // namespace

// Argument: 0 tiny quads, 1 default-scene panels.
BENCHMARK(BM_quadOwnRasteriser)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
