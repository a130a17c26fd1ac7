#include <cmath>

#include "curve/curve_params.h"
#include "state/program_state.h"

CurveParams curveParams;

// The functions read the multipliers at every call, so a change of either
// reaches the next build without selecting the type again. Products are taken
// in the order written.

double pseudobaseballKappa(double) {
  return curveParams.kappaMultiplier;
}
double pseudobaseballTau(double s) {
  return std::sin(s) * curveParams.tauMultiplier;
}

double helixKappa(double) {
  return curveParams.kappaMultiplier;
}
double helixTau(double) {
  return curveParams.tauMultiplier;
}

double vortexKappa(double s) {
  return curveParams.kappaMultiplier * s;
}
double vortexTau(double s) {
  return (5.0 / (s + 1.0)) * curveParams.tauMultiplier;
}

double phoneCordKappa(double s) {
  return std::sin(s) * curveParams.kappaMultiplier * 10.0;
}
double phoneCordTau(double) {
  return curveParams.tauMultiplier * 3.0;
}

double ruffleKappa(double s) {
  return std::cos(s) * curveParams.kappaMultiplier * 0.6;
}
double ruffleTau(double s) {
  return std::sin(s) * curveParams.tauMultiplier * 0.6;
}

namespace {

struct CurvePreset {
  CurveFunction kappa;
  CurveFunction tau;
  int steps;
  double stepSize;
  double width;
};

// Indexed by CurveType.
constexpr CurvePreset presets[] = {
    {pseudobaseballKappa, pseudobaseballTau, 125, 0.1, 0.3},
    {helixKappa, helixTau, 125, 0.1, 0.3},
    {vortexKappa, vortexTau, 200, 0.02, 0.1},
    {phoneCordKappa, phoneCordTau, 160, 0.1, 0.2},
    {ruffleKappa, ruffleTau, 100, 0.37699111836, 3.5},
    {randomKappa, randomTau, 125, 0.1, 0.3},
};
constexpr int presetCount = sizeof presets / sizeof presets[0];

}  // namespace

void applyCurveType(CurveType type) {
  rebuildPending = true;
  int index = static_cast<int>(type);
  // Only the six types are ever passed; anything else keeps the current curve.
  if (index < 0 || index >= presetCount) return;
  const CurvePreset& p = presets[index];
  curveParams.kappa = p.kappa;
  curveParams.tau = p.tau;
  curveParams.steps = p.steps;
  curveParams.stepSize = p.stepSize;
  curveParams.width = p.width;
}

void resetMultipliers() {
  curveParams.kappaMultiplier = 1.0;
  curveParams.tauMultiplier = 1.0;
  rebuildPending = true;
}
