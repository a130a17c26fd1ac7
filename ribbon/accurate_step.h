#pragma once

// The accurate integrator's parts, for its tests, its bench and the numbers
// that check it.

#include <cmath>

#include "curve/curve_params.h"
#include "ribbon/frenet_step.h"

// How many substeps the accurate step takes over [s, s + h] of a smooth
// stretch of the curve, given kappa and tau at the stretch's three
// Gauss-Legendre nodes, before each substep is estimated again (see
// accurate_step.cpp).
int accurateSubsteps(double h, const double kappa[3], const double tau[3]);

// Test seams: every stretch takes exactly this many substeps (0: chosen as
// above); the error each unit of arc length is held to (1e-13).
void forceAccurateSubsteps(int count);
void setSubstepTolerance(double tolerancePerLength);

// The accurate step, which also says whether it took a stretch whole for
// want of substeps (the limit of a step: 64, or 1024 per unit of its
// length on a longer step): there its error is not held. `limitReached` is only ever set.
FrenetFrame accurateStepNoting(const FrenetFrame& from, double s, double h, CurveFunction kappa,
                               CurveFunction tau, bool& limitReached);

// A sum that carries its own rounding (Neumaier's): good to about twice
// the unit roundoff times the sum of its terms' sizes, however many.
struct CarefulSum {
  double sum = 0, carry = 0;
  void add(double x) {
    const double t = sum + x;
    carry += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
    sum = t;
  }
  double value() const { return sum + carry; }
};

// What a reference run met between the stations, over its own pieces.
struct AccurateTally {
  CarefulSum absoluteKappa;  // the integral of |kappa|, three Gauss nodes a piece
  CarefulSum tau;            // the integral of tau
  double roundingScale = 0;  // the integral of |tau|, for the sum's rounding
  double largestRate = 0;    // the largest sqrt(kappa^2 + tau^2) at any node
  long pieces = 0;
  bool finite = true;
  bool limitReached = false;
};

// The same step from s to `end`, a thousand times tighter and cut into at least three
// pieces a stretch and `resolution` pieces a unit of length, each estimated
// again: a run that shares no node with the accurate step's and sees what
// lies between its nodes, to check it against.
FrenetFrame referenceStep(const FrenetFrame& from, double s, double end, CurveFunction kappa,
                          CurveFunction tau, double resolution, AccurateTally& tally);
