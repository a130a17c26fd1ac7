#pragma once

// The accurate integrator's parts, for its tests and its bench.

#include "curve/curve_params.h"
#include "ribbon/frenet_step.h"

// How many substeps the accurate step takes over [s, s + h] of a smooth
// stretch of the curve, given kappa and tau at the stretch's three
// Gauss-Legendre nodes (see accurate_step.cpp).
int accurateSubsteps(double h, const double kappa[3], const double tau[3]);

// Test seam: every stretch takes exactly this many substeps (0: chosen as
// above).
void forceAccurateSubsteps(int count);
void setSubstepTolerance(double tolerance);
