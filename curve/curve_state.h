#pragma once

// The curve's state in one record: the parameters every build reads, the
// random walks and the generator behind the Random type, and the user's own
// formulas or samples. `CurveState{}` is the curve at start-up.

#include <cstdint>
#include <string>

#include "curve/curve_params.h"
#include "curve/curve_samples.h"
#include "curve/formula.h"
#include "curve/parametric_curve.h"

// The 16-bit generator: its last output or seed, and the number of draws
// since the last seeding (wrapping).
struct RandomGenerator {
  std::uint16_t state = 1946;
  std::uint16_t counter = 0;
};

struct CurveState {
  CurveParams curveParams;
  // The two random walks behind the Random curve type.
  double kappaWalk = 1.0;
  double tauWalk = 1.0;
  RandomGenerator randomGenerator;
  // The user's own curve: a curvature and a torsion formula, or both read
  // from a file of samples, and the name of that file without its folders.
  Formula kappaFormula;
  Formula tauFormula;
  CurveSamples curveSamples;
  std::string curveSampleName;
  // The integrator the program's builds use; the specified one unless the
  // user chose.
  Integrator integrator = Integrator::specified;
  // The frame the ribbon's edge follows; the Frenet frame unless the user
  // chose.
  RibbonFrame frame = RibbonFrame::frenet;
  // Its full path, as it was when it was read.
  std::string curveSamplePath;
  // Or a curve given by its position r(t), and its arc length, from which
  // its curvature and torsion come.
  ParametricCurve parametricCurve;
  ParametricArcLength parametricArc;
};

// The record the curve's functions read when they are called (the types'
// multipliers, the walks, the formulas and samples): the one bound last, the
// running program's (its context binds its own when it is made current), or
// before any is bound a record of curve/'s own as at start-up.
CurveState& boundCurveState();
// Binds `state` (null: curve/'s own record) and returns the one bound before.
CurveState* bindCurveState(CurveState* state);
