// What the accurate integrator costs against the specified one: one build of
// each preset at its own step size, per station.

#include <benchmark/benchmark.h>

#include "curve/curve_params.h"
#include "ribbon/frenet_step.h"
#include "ribbon/ribbon.h"

namespace {

void buildWith(benchmark::State& state, CurveType type, Integrator integrator) {
  applyCurveType(type);
  resetMultipliers();
  ribbonIntegrator = integrator;
  const int steps = 10000;
  for (auto _ : state) {
    if (!buildRibbon(nullptr, steps, curveParams.stepSize, curveParams.width, curveParams.kappa,
                     curveParams.tau)) {
      state.SkipWithError("buildRibbon failed");
      break;
    }
    benchmark::DoNotOptimize(ribbon);
    benchmark::ClobberMemory();
  }
  ribbonIntegrator = Integrator::specified;
  releaseRibbon();
  state.SetItemsProcessed(state.iterations() * steps);
}

void BM_build(benchmark::State& state) {
  buildWith(state, static_cast<CurveType>(state.range(0)),
            state.range(1) ? Integrator::accurate : Integrator::specified);
}

}  // namespace

// Arguments: the curve type (0 Pseudobaseball ... 5 Random), then 0 for the
// specified integrator, 1 for the accurate one.
BENCHMARK(BM_build)
    ->ArgNames({"type", "accurate"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
