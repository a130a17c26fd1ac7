#pragma once

// A curve as one build reads it: its curvature and torsion functions, and
// what a builder must know of them to read them right. The program's curve
// is currentCurve(its curve); a caller holding bare functions gets their value from
// curveOf. Nothing else asks which functions these are.

#include "curve/curve_params.h"
#include "curve/curve_samples.h"

struct BoundCurve {
  CurveFunction kappaFunction = nullptr;
  CurveFunction tauFunction = nullptr;
  // A function that draws a new value at every call (the Random type's
  // walks): a build reads it once per step, at the step's end, and nothing
  // may read it again without moving the walk. Each walk starts again at 1
  // when it is read at s equal to the curve's step size, so a build from
  // s = 0 in steps of that size always draws the same walk from the same
  // generator (curve/random_walk.h).
  bool kappaDraws = false;
  bool tauDraws = false;
  // The samples the functions read between, linearly (a file's, the Trefoil
  // Knot's); null for a curve in closed form. A step that crosses one is
  // split there.
  const CurveSamples* samples = nullptr;

  double kappa(double s) const { return kappaFunction(s); }
  double tau(double s) const { return tauFunction(s); }
  // Every value may be read again at any s and is the same.
  bool pure() const { return !kappaDraws && !tauDraws; }
  bool drawsPerStep() const { return kappaDraws || tauDraws; }
  bool whole() const { return kappaFunction && tauFunction; }
};

// The value of a pair of the program's functions (a type's, the user's
// formulas or samples, or any function of a caller, pure and in closed form).
BoundCurve curveOf(CurveFunction kappa, CurveFunction tau);
// Whether one function draws a new value at every call (as BoundCurve's
// kappaDraws and tauDraws say).
bool drawsPerStep(CurveFunction f);
// The curve a record builds now (the program's: its context's curve):
// curveParams' functions, known by where they came from (CurveParams'
// sources). The functions read the record bound to them
// (boundCurveState), which for the program's is this one.
struct CurveState;
BoundCurve currentCurve(const CurveState& curve);
