#include <cmath>

#include "curve/curve_catalogue.h"
#include "curve/curve_params.h"
#include "curve/curve_state.h"
#include "curve/trefoil.h"

namespace {

CurveState ownCurveState;
CurveState* boundState = &ownCurveState;

}  // namespace

CurveState& boundCurveState() {
  return *boundState;
}

CurveState* bindCurveState(CurveState* state) {
  CurveState* const before = boundState == &ownCurveState ? nullptr : boundState;
  boundState = state ? state : &ownCurveState;
  return before;
}

// The functions read the multipliers at every call, so a change of either
// reaches the next build without selecting the type again. Products are taken
// in the order written.

double pseudobaseballKappa(double) {
  return boundCurveState().curveParams.kappaMultiplier;
}
double pseudobaseballTau(double s) {
  return std::sin(s) * boundCurveState().curveParams.tauMultiplier;
}

double helixKappa(double) {
  return boundCurveState().curveParams.kappaMultiplier;
}
double helixTau(double) {
  return boundCurveState().curveParams.tauMultiplier;
}

double vortexKappa(double s) {
  return boundCurveState().curveParams.kappaMultiplier * s;
}
double vortexTau(double s) {
  return (5.0 / (s + 1.0)) * boundCurveState().curveParams.tauMultiplier;
}

double phoneCordKappa(double s) {
  return std::sin(s) * boundCurveState().curveParams.kappaMultiplier * 10.0;
}
double phoneCordTau(double) {
  return boundCurveState().curveParams.tauMultiplier * 3.0;
}

double ruffleKappa(double s) {
  return std::cos(s) * boundCurveState().curveParams.kappaMultiplier * 0.6;
}
double ruffleTau(double s) {
  return std::sin(s) * boundCurveState().curveParams.tauMultiplier * 0.6;
}

// The gallery: written as the multiplier times the catalogue's formula, so
// that the formula builds the same stations.
double circleKappa(double) {
  return boundCurveState().curveParams.kappaMultiplier * 1.0;
}
double circleTau(double) {
  return boundCurveState().curveParams.tauMultiplier * 0.0;
}
double clothoidKappa(double s) {
  return boundCurveState().curveParams.kappaMultiplier * s;
}
double clothoidTau(double) {
  return boundCurveState().curveParams.tauMultiplier * 0.0;
}
double conicalHelixKappa(double s) {
  return boundCurveState().curveParams.kappaMultiplier * (2.0 / (s + 1.0));
}
double conicalHelixTau(double s) {
  return boundCurveState().curveParams.tauMultiplier * (1.0 / (s + 1.0));
}
double closedPrecessionKappa(double s) {
  return boundCurveState().curveParams.kappaMultiplier * (-std::sqrt(3.0) * std::sin(s));
}
double closedPrecessionTau(double s) {
  return boundCurveState().curveParams.tauMultiplier * (std::sqrt(3.0) * std::cos(s));
}

// Linear between the knot's samples, as a file's are (custom_curve.cpp).
double trefoilKappa(double s) {
  return boundCurveState().curveParams.kappaMultiplier * trefoilSamples().kappaAt(s);
}
double trefoilTau(double s) {
  return boundCurveState().curveParams.tauMultiplier * trefoilSamples().tauAt(s);
}

void installCurveType(CurveType type) {
  const int index = static_cast<int>(type);
  // Only the catalogue's types are ever passed; anything else keeps the
  // current curve.
  if (index < 0 || index >= curveTypeCount) return;
  const CurveTypeRow& row = curveCatalogue[index];
  boundCurveState().curveParams.kappa = row.kappa;
  boundCurveState().curveParams.tau = row.tau;
  boundCurveState().curveParams.kappaSource = boundCurveState().curveParams.tauSource =
      CurveSource::type;
  boundCurveState().curveParams.type = row.type;
  boundCurveState().curveParams.steps = row.steps;
  boundCurveState().curveParams.stepSize = row.stepSize;
  boundCurveState().curveParams.width = row.width;
}

const CurveTypeRow* findCurveType(std::string_view optionName) {
  for (const CurveTypeRow& row : curveCatalogue)
    if (optionName == row.optionName) return &row;
  return nullptr;
}

const CurveTypeRow* curveTypeShown() {
  const CurveParams& p = boundCurveState().curveParams;
  if (p.kappaSource != CurveSource::type || p.tauSource != CurveSource::type) return nullptr;
  return &curveTypeRow(p.type);
}

std::string curveTypeNames() {
  std::string names;
  for (int i = 0; i < curveTypeCount; ++i) {
    if (i) names += i + 1 == curveTypeCount ? " or " : ", ";
    names += curveCatalogue[i].optionName;
  }
  return names;
}

// Rows in the order of the CurveType values, as curveTypeRow needs.
static_assert([] {
  for (int i = 0; i < curveTypeCount; ++i)
    if (static_cast<int>(curveCatalogue[i].type) != i) return false;
  return true;
}());
