#include "curve/bound_curve.h"

#include "curve/curve_state.h"
#include "curve/custom_curve.h"
#include "curve/trefoil.h"

bool drawsPerStep(CurveFunction f) {
  return f == randomKappa || f == randomTau;
}

namespace {

const CurveSamples* samplesOf(CurveFunction f) {
  if (f == sampledKappa || f == sampledTau) return &curveSamples;
  if (f == trefoilKappa || f == trefoilTau) return &trefoilSamples();
  return nullptr;
}

}  // namespace

BoundCurve curveOf(CurveFunction kappa, CurveFunction tau) {
  BoundCurve c;
  c.kappaFunction = kappa;
  c.tauFunction = tau;
  c.kappaDraws = drawsPerStep(kappa);
  c.tauDraws = drawsPerStep(tau);
  // Curvature and torsion come from the same samples, a file's or the
  // Trefoil Knot's.
  c.samples = samplesOf(kappa);
  if (!c.samples) c.samples = samplesOf(tau);
  return c;
}

BoundCurve currentCurve() {
  return curveOf(curveParams.kappa, curveParams.tau);
}
