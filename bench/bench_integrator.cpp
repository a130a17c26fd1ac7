// What the accurate integrator costs against the specified one: one build of
// each preset as the type opens it (its steps and step size), per station.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/build_ribbon.h"
#include "app/program_context.h"
#include "curve/bound_curve.h"
#include "curve/curve_catalogue.h"
#include "curve/curve_params.h"
#include "curve/custom_curve.h"
#include "curve/formula.h"
#include "ribbon/frenet_step.h"
#include "state/program_state.h"

namespace {

// The program the benchmarks here run in.
OwnedProgram context;

// Opens a type as the program does; with `formulas`, its kappa and tau are
// then its catalogue formulas, run by the formula reader (the same stations,
// at the cost of a custom curve).
void open(CurveType type, bool formulas = false) {
  applyCurveType(program(), type);
  resetMultipliers(program());
  if (!formulas) return;
  const CurveTypeRow& row = curveTypeRow(type);
  Formula kappa, tau;
  std::string error;
  compileFormula(row.kappaFormula, kappa, error);
  compileFormula(row.tauFormula, tau, error);
  useFormulas(kappa, tau);
}

void buildWith(benchmark::State& state, CurveType type, Integrator integrator) {
  applyCurveType(program(), type);
  resetMultipliers(program());
  program().curve.integrator = integrator;
  const int steps = program().curve.curveParams.steps;
  for (auto _ : state) {
    if (!buildRibbon(nullptr, steps, program().curve.curveParams.stepSize,
                     program().curve.curveParams.width, program().curve.curveParams.kappa,
                     program().curve.curveParams.tau)) {
      state.SkipWithError("buildRibbon failed");
      break;
    }
    benchmark::DoNotOptimize(program().built.ribbon);
    benchmark::ClobberMemory();
  }
  program().curve.integrator = Integrator::specified;
  releaseRibbon(program().built);
  state.SetItemsProcessed(state.iterations() * steps);
}

void BM_build(benchmark::State& state) {
  buildWith(state, static_cast<CurveType>(state.range(0)),
            state.range(1) ? Integrator::accurate : Integrator::specified);
}

// The stepping alone, without the allocations and the fit of a build: the
// frame followed over the preset's steps.
void BM_steps(benchmark::State& state) {
  open(static_cast<CurveType>(state.range(0)), state.range(2) != 0);
  const FrenetStepper step =
      stepperOf(state.range(1) ? Integrator::accurate : Integrator::specified);
  const int steps = program().curve.curveParams.steps;
  const double h = program().curve.curveParams.stepSize;
  for (auto _ : state) {
    FrenetFrame f = startFrame();
    double s = 0.0;
    for (int i = 0; i < steps; ++i) {
      f = step(f, s, h, program().curve.curveParams.kappa, program().curve.curveParams.tau);
      s = s + h;
    }
    benchmark::DoNotOptimize(f);
  }
  state.SetItemsProcessed(state.iterations() * steps);
}

// The evaluations alone: kappa and tau called at the arc lengths where a
// run of the stepper over the preset calls them, in the same numbers, with
// nothing else. The stepping's own arithmetic is BM_steps less this.
struct Calls {
  std::vector<double> kappaAt, tauAt;
};
Calls recorded;
CurveFunction recordedKappa, recordedTau;
double countedKappa(double s) {
  recorded.kappaAt.push_back(s);
  return recordedKappa(s);
}
double countedTau(double s) {
  recorded.tauAt.push_back(s);
  return recordedTau(s);
}

void BM_evaluations(benchmark::State& state) {
  open(static_cast<CurveType>(state.range(0)), state.range(2) != 0);
  const bool accurate = state.range(1) != 0;
  const int steps = program().curve.curveParams.steps;
  const double h = program().curve.curveParams.stepSize;
  recorded = Calls{};
  recordedKappa = program().curve.curveParams.kappa;
  recordedTau = program().curve.curveParams.tau;
  // The curve as it is (its random walks, its samples), read through the
  // counting functions.
  BoundCurve counted = currentCurve(program().curve);
  counted.kappaFunction = countedKappa;
  counted.tauFunction = countedTau;
  const Integrator integrator = accurate ? Integrator::accurate : Integrator::specified;
  FrenetFrame f = startFrame();
  double s = 0.0;
  for (int i = 0; i < steps; ++i, s = s + h) f = curveStep(integrator, f, s, h, counted);
  const CurveFunction kappa = program().curve.curveParams.kappa,
                      tau = program().curve.curveParams.tau;
  for (auto _ : state) {
    double sum = 0.0;
    for (double s : recorded.kappaAt) sum += kappa(s);
    for (double s : recorded.tauAt) sum += tau(s);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["calls"] =
      static_cast<double>(recorded.kappaAt.size() + recorded.tauAt.size()) / steps;
  state.SetItemsProcessed(state.iterations() * steps);
}

}  // namespace

// Arguments: the curve type (0 Pseudobaseball ... 5 Random, then the
// gallery: 6 Circle, 7 Clothoid, 8 Conical Helix, 9 Closed Precession,
// 10 Trefoil Knot), then
// 0 for the specified integrator, 1 for the accurate one; for the stepping
// and the evaluations, then 1 where kappa and tau are the type's formulas
// (Random and the Trefoil Knot have none).
BENCHMARK(BM_build)
    ->ArgNames({"type", "accurate"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_steps)
    ->ArgNames({"type", "accurate", "formulas"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1}, {0}})
    ->ArgsProduct({{0, 3, 4, 9}, {0, 1}, {1}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_evaluations)
    ->ArgNames({"type", "accurate", "formulas"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1}, {0}})
    ->ArgsProduct({{0, 3, 4, 9}, {0, 1}, {1}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
