// The frame timer's wait: the intervals it measures and the processor time
// it takes, sleeping as the platform allows against spinning all through.
// The Time column is the interval (about 1 ms), the CPU column what it cost
// the processor; a frame's own work is stood in for by spinning.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "timing/frame_timer.h"

namespace {

void work(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
  }
}

void ticks(benchmark::State& state, bool sleeping) {
  const double frameWork = static_cast<double>(state.range(0)) * 1e-6;
  FrameTimer timer;
  timer.start();
  const double margin = timer.sleepMargin;
  if (!sleeping) timer.sleepMargin = 1.0;
  std::vector<double> intervals;
  intervals.reserve(1 << 16);
  for (auto _ : state) {
    work(frameWork);
    timer.tick();
    if (intervals.size() < intervals.capacity()) intervals.push_back(timer.lastInterval);
  }
  std::sort(intervals.begin(), intervals.end());
  const auto at = [&](double q) {
    return intervals.empty() ? 0.0
                             : intervals[static_cast<std::size_t>(q * (intervals.size() - 1))];
  };
  state.counters["margin_ms"] = margin * 1e3;
  state.counters["median_ms"] = at(0.5) * 1e3;
  state.counters["p99_ms"] = at(0.99) * 1e3;
  state.counters["max_ms"] = at(1.0) * 1e3;
}

void BM_tick_sleeping(benchmark::State& state) {
  ticks(state, true);
}
void BM_tick_spinning(benchmark::State& state) {
  ticks(state, false);
}

}  // namespace

// Frame work of 0, 200 and 500 us; each run two seconds of real time.
BENCHMARK(BM_tick_sleeping)->Arg(0)->Arg(200)->Arg(500)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_tick_spinning)->Arg(0)->Arg(200)->Arg(500)->MinTime(2.0)->UseRealTime();

BENCHMARK_MAIN();
