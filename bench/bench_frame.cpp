// Cost of one frame on the stand-in: Canvas::renderFrame (clear, Panels,
// copy to the window) for ribbons of 125 to 10^5 Panels in one and in two
// colours, longer or finer (see frame_scene.h), and the memory floor under
// it (clear and copy alone).

#include <benchmark/benchmark.h>

#include "app/program_context.h"
#include "bench/frame_scene.h"

namespace {

void BM_renderFrame(benchmark::State& state) {
  FrameScene scene;
  const auto kind = state.range(2) ? FrameScene::Layout::finer : FrameScene::Layout::longer;
  if (!scene.open(static_cast<int>(state.range(0)), state.range(1) == 2, kind)) {
    state.SkipWithError("scene could not be made");
    return;
  }
  for (auto _ : state) scene.frame();
  state.counters["panels"] = static_cast<double>(state.range(0));
  state.counters["ns/panel"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  scene.close();
}

// The view turned away: every Panel is carried, sorted and shaded, none drawn.
void BM_renderFrameNothingDrawn(benchmark::State& state) {
  FrameScene scene;
  if (!scene.open(static_cast<int>(state.range(0)), false)) {
    state.SkipWithError("scene could not be made");
    return;
  }
  program().view.viewer.aim(
      add(program().view.viewer.target,
          scale(-1000.0 * program().view.viewer.extent, program().view.viewer.orientation.Z)));
  for (auto _ : state) scene.frame();
  scene.close();
}

void BM_clearAndCopy(benchmark::State& state) {
  FrameScene scene;
  if (!scene.open(1, false)) {
    state.SkipWithError("scene could not be made");
    return;
  }
  for (auto _ : state) {
    scene.canvas.clear();
    HDC dc = GetDC(scene.window);
    BitBlt(dc, 0, 0, FrameScene::windowWidth, FrameScene::windowHeight, scene.canvas.memoryDC, 0, 0,
           SRCCOPY);
    ReleaseDC(scene.window, dc);
  }
  scene.close();
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int finer : {0, 1})
    for (int colours : {1, 2})
      for (int panels : {125, 1000, 10000, 100000}) {
        if (finer && panels == 125) continue;  // the default scene itself
        b->Args({panels, colours, finer});
      }
  b->ArgNames({"panels", "colours", "finer"})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_clearAndCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_renderFrame)->Apply(sizes);
BENCHMARK(BM_renderFrameNothingDrawn)
    ->Arg(125)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("panels")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
