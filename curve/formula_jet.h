#pragma once

#include "curve/formula.h"

// A formula's value and its first three derivatives at one point, found by
// carrying truncated Taylor series through the formula's own instructions
// (automatic differentiation): exact to rounding, with no step size to pick,
// unlike differences. A curve given as r(t) needs r', r'' and r''' for its
// curvature and torsion.
struct Jet {
  // Taylor coefficients: value, f', f''/2, f'''/6.
  double c[4] = {0.0, 0.0, 0.0, 0.0};

  double value() const { return c[0]; }
  double first() const { return c[1]; }
  double second() const { return 2.0 * c[2]; }
  double third() const { return 6.0 * c[3]; }
};

class FormulaJet {
 public:
  // The jet of `formula` at `t`. Where a derivative does not exist (abs at
  // its kink, sqrt at 0) the derivatives are not finite numbers. Allocates
  // nothing. The value is the same double Formula::evaluate gives.
  static Jet at(const Formula& formula, double t);
};
