// What the accurate integrator costs against the specified one: one build of
// each preset as the type opens it (its steps and step size), per station.

#include <benchmark/benchmark.h>

#include "curve/curve_params.h"
#include "ribbon/frenet_step.h"
#include "app/build_ribbon.h"
#include "state/program_state.h"

namespace {

void buildWith(benchmark::State& state, CurveType type, Integrator integrator) {
  applyCurveType(type);
  resetMultipliers();
  ribbonIntegrator = integrator;
  const int steps = curveParams.steps;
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

// The stepping alone, without the allocations and the fit of a build: the
// frame followed over the preset's steps.
void BM_steps(benchmark::State& state) {
  applyCurveType(static_cast<CurveType>(state.range(0)));
  resetMultipliers();
  const FrenetStepper step =
      stepperOf(state.range(1) ? Integrator::accurate : Integrator::specified);
  const int steps = curveParams.steps;
  const double h = curveParams.stepSize;
  for (auto _ : state) {
    FrenetFrame f = startFrame();
    double s = 0.0;
    for (int i = 0; i < steps; ++i) {
      f = step(f, s, h, curveParams.kappa, curveParams.tau);
      s = s + h;
    }
    benchmark::DoNotOptimize(f);
  }
  state.SetItemsProcessed(state.iterations() * steps);
}

}  // namespace

// Arguments: the curve type (0 Pseudobaseball ... 5 Random), then 0 for the
// specified integrator, 1 for the accurate one.
BENCHMARK(BM_build)
    ->ArgNames({"type", "accurate"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_steps)
    ->ArgNames({"type", "accurate"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
