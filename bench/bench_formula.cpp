// Cost of one formula evaluation, against the same function compiled in and
// against the sine it calls; and a whole ribbon build from formulas.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "app/build_ribbon.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "curve/custom_curve.h"
#include "curve/formula.h"

namespace {

// The program the benchmarks here run in.
OwnedProgram context;

Formula compiled(const char* text) {
  Formula f;
  std::string error;
  compileFormula(text, f, error);
  return f;
}

// Arguments vary a little so that nothing is worked out once for all.
void BM_formula(benchmark::State& state, const char* text) {
  const Formula f = compiled(text);
  double s = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.evaluate(s));
    s += 1e-3;
  }
}

void BM_compiled_2_plus_sin_3s(benchmark::State& state) {
  double s = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(2 + std::sin(3 * s));
    s += 1e-3;
  }
}

void BM_sin(benchmark::State& state) {
  double s = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::sin(s));
    s += 1e-3;
  }
}

void BM_compile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(compiled("2 + sin(3*s)"));
}

void BM_buildRibbon_formulas(benchmark::State& state) {
  useFormulas(compiled("1"), compiled("sin(s)"));
  const int steps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    buildRibbon(nullptr, steps, program().curve.curveParams.stepSize,
                program().curve.curveParams.width, program().curve.curveParams.kappa,
                program().curve.curveParams.tau);
    benchmark::DoNotOptimize(program().built.ribbon);
  }
  releaseRibbon(program().built);
  state.SetItemsProcessed(state.iterations() * steps);
}

}  // namespace

BENCHMARK_CAPTURE(BM_formula, 2_plus_sin_3s, "2 + sin(3*s)");
BENCHMARK(BM_compiled_2_plus_sin_3s);
BENCHMARK(BM_sin);
BENCHMARK_CAPTURE(BM_formula, s, "s");
BENCHMARK_CAPTURE(BM_formula, long, "exp(-s/2)*cos(4*s) + (1 + s)^3 * s^-1.5 - 5/(s+1)");
BENCHMARK(BM_compile);
BENCHMARK(BM_buildRibbon_formulas)->Arg(125)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
