/*
 * Advances a curve's moving frame one step at a time, from a fixed start, by either of two
 * integrators. Callers feed each returned frame back in with s advanced by h; nothing is kept
 * between calls except what kappa and tau keep themselves.
 */
#include "ribbon/frenet_step.h"

FrenetFrame startFrame() {
  FrenetFrame f;
  f.tangent = Vector3(1.0, 1.0, 1.0);
  normalise(f.tangent);
  // Perpendicular to the tangent (-1 - 1 + 2 = 0), so the cross product below already has unit
  // length.
  f.normal = Vector3(-1.0, -1.0, 2.0);
  normalise(f.normal);
  f.binormal = cross(f.tangent, f.normal);
  f.position = Vector3(0.0, 0.0, 0.0);
  return f;
}

FrenetFrame specifiedStep(const FrenetFrame& from, double s, double h, CurveFunction kappa,
                          CurveFunction tau, StepValues* values) {
  const Vector3& T = from.tangent;
  const Vector3& N = from.normal;
  const Vector3& B = from.binormal;
  FrenetFrame next;
  next.position = add(from.position, scale(h, T));
  const double at = s + h;
  const double k1 = kappa(at);
  const double k1h = k1 * h;
  Vector3 nextT = add(T, scale(k1h, N));
  normalise(nextT);
  // Not k1 reused: a function that draws at every call gives N its own value, and one call fewer
  // would shift all later draws.
  const double k2 = kappa(at);
  const double t = tau(at);
  const double th = t * h;
  const double k2h = k2 * h;
  // Uses the old T, not nextT; with equal kappa reads the k1h and k2h terms cancel and nextN stays
  // perpendicular to nextT.
  Vector3 nextN = subtract(add(N, scale(th, B)), scale(k2h, T));
  normalise(nextN);
  next.tangent = nextT;
  next.normal = nextN;
  next.binormal = cross(nextT, nextN);
  if (values) *values = StepValues{k1, k2, t};
  return next;
}

namespace {

// Default arguments are not part of a function's type, so specifiedStep itself cannot be a
// FrenetStepper.
FrenetFrame specifiedStepper(const FrenetFrame& from, double s, double h, CurveFunction kappa,
                             CurveFunction tau) {
  return specifiedStep(from, s, h, kappa, tau, nullptr);
}

}  // namespace

FrenetStepper stepperOf(Integrator integrator) {
  if (integrator == Integrator::accurate) {
    // The pointer's type picks the accurateStep overload that takes two CurveFunctions.
    FrenetStepper accurate = accurateStep;
    return accurate;
  }
  return specifiedStepper;
}

FrenetFrame curveStep(Integrator integrator, const FrenetFrame& from, double s, double h,
                      const BoundCurve& curve, StepValues* values) {
  if (integrator == Integrator::accurate) return accurateStep(from, s, h, curve, values);
  return specifiedStep(from, s, h, curve.kappaFunction, curve.tauFunction, values);
}
