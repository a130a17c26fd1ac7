// Cost of one ribbon build, the work behind every curve change.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/build_ribbon.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "state/program_state.h"

namespace {

// The program the benchmarks here run in.
OwnedProgram context;

// The station count comes from the benchmark's argument, not the type's preset. Step size and
// width stay the preset's, so a larger count makes a longer curve, not a finer one: at 0.1 a step,
// 10000 steps run to an arc length of about 1000.
void buildFor(benchmark::State& state, CurveType type) {
  applyCurveType(program(), type);
  resetMultipliers(program());
  const int steps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (!buildRibbon(nullptr, steps, program().curve.curveParams.stepSize,
                     program().curve.curveParams.width, program().curve.curveParams.kappa,
                     program().curve.curveParams.tau)) {
      // SkipWithError does not leave the loop by itself, hence the break.
      state.SkipWithError("buildRibbon failed");
      break;
    }
    benchmark::DoNotOptimize(program().built.ribbon);
    benchmark::ClobberMemory();
  }
  // Released once, after the timed loop, so this last release is not in the measured time.
  releaseRibbon(program().built);
  state.SetItemsProcessed(state.iterations() * steps);
}

void BM_buildRibbon_Helix(benchmark::State& state) {
  buildFor(state, CurveType::Helix);
}
// Its torsion is sin(s) where the Helix's is constant, so the two differ by the cost of evaluating
// the curve.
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
