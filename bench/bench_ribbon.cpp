// Cost of one ribbon build, the work behind every curve change.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/build_ribbon.h"
#include "curve/curve_params.h"
#include "state/program_state.h"

namespace {

// The station count comes from the benchmark's argument, while step size and width stay the type's
// presets, so a larger argument makes a longer curve.
void buildFor(benchmark::State& state, CurveType type) {
  applyCurveType(type);
  // Installing a type keeps both multipliers, and the curvature functions read them when called,
  // so they are set apart here.
  resetMultipliers();
  const int steps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (!buildRibbon(nullptr, steps, curveParams.stepSize, curveParams.width, curveParams.kappa,
                     curveParams.tau)) {
      state.SkipWithError("buildRibbon failed");
      break;
    }
    benchmark::DoNotOptimize(ribbon);
    benchmark::ClobberMemory();
  }
  // Outside the loop, so this release is not timed.
  releaseRibbon();
  // Counts stations, so rates for 125 and 1000000 compare directly.
  state.SetItemsProcessed(state.iterations() * steps);
}

void BM_buildRibbon_Helix(benchmark::State& state) {
  buildFor(state, CurveType::Helix);
}
void BM_buildRibbon_Pseudobaseball(benchmark::State& state) {
  buildFor(state, CurveType::Pseudobaseball);
}

}  // namespace

BENCHMARK(BM_buildRibbon_Helix)->Arg(125)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_buildRibbon_Pseudobaseball)
    ->Arg(125)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
