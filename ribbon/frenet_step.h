#pragma once

// One step of a curve's moving frame, from arc length s to s + h, given the
// curve's curvature and torsion functions. The ribbon build and the report
// both step through here, so that the two always follow the same curve.

#include "curve/bound_curve.h"
#include "curve/curve_params.h"
#include "math/vector3.h"

// The curve point and its Frenet frame: tangent T, principal normal N and
// binormal B.
struct FrenetFrame {
  Vector3 position;
  Vector3 tangent;
  Vector3 normal;
  Vector3 binormal;
};

// The frame every ribbon starts from: the origin, T = (1, 1, 1) / sqrt 3,
// N = (-1, -1, 2) / sqrt 6, B = T x N.
FrenetFrame startFrame();

// The curvature and torsion values a specified step used: kappa twice (for T
// and for N) and tau, all at s + h.
struct StepValues {
  double kappaForTangent = 0;
  double kappaForNormal = 0;
  double tau = 0;
};

// The program's own first-order step: the point moves along the old tangent,
// T and N take one explicit step each and are normalised, B = T x N. It calls
// kappa, kappa, tau at s + h in that order; `values`, when given, receives
// what they returned.
FrenetFrame specifiedStep(const FrenetFrame& from, double s, double h, CurveFunction kappa,
                          CurveFunction tau, StepValues* values = nullptr);

// The accurate step: the frame and the point move together as one rigid
// motion, through the exact exponential of a sixth-order Magnus generator at
// the three Gauss-Legendre nodes of each substep (ribbon/accurate_step.cpp
// says how a step is split).
FrenetFrame accurateStep(const FrenetFrame& from, double s, double h, CurveFunction kappa,
                         CurveFunction tau);
// The same along a curve value; `values`, when given, receives kappa and tau
// at s + h as the step used them: a drawn function's one draw, a pure one's
// value there.
FrenetFrame accurateStep(const FrenetFrame& from, double s, double h, const BoundCurve& curve,
                         StepValues* values);

// The step of `integrator` along a curve value, `values` as above (the
// specified step's three reads).
FrenetFrame curveStep(Integrator integrator, const FrenetFrame& from, double s, double h,
                      const BoundCurve& curve, StepValues* values = nullptr);

// The step of an integrator.
using FrenetStepper = FrenetFrame (*)(const FrenetFrame& from, double s, double h,
                                      CurveFunction kappa, CurveFunction tau);
FrenetStepper stepperOf(Integrator integrator);
