#include "curve/bound_curve.h"

#include "curve/curve_state.h"
#include "curve/custom_curve.h"
#include "curve/trefoil.h"

bool drawsPerStep(CurveFunction f) {
  return f == randomKappa || f == randomTau;
}

namespace {

const CurveSamples* samplesOf(CurveFunction f) {
  if (f == sampledKappa || f == sampledTau) return &boundCurveState().curveSamples;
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

namespace {

// What one of curveParams' functions is, from where it came: whether it
// draws, and the samples behind it. False for a function put in place by
// hand, which curveOf then recognises.
bool fromSource(const CurveState& curve, CurveSource source, bool& draws,
                const CurveSamples*& samples) {
  const CurveParams& p = curve.curveParams;
  switch (source) {
    case CurveSource::type:
      draws = p.type == CurveType::Random;
      if (p.type == CurveType::TrefoilKnot) samples = &trefoilSamples();
      return true;
    case CurveSource::formula:
      return true;
    case CurveSource::samples:
      samples = &curve.curveSamples;
      return true;
    case CurveSource::parametric:
      return true;
    case CurveSource::none:
      break;
  }
  return false;
}

}  // namespace

BoundCurve currentCurve(const CurveState& curve) {
  const CurveParams& p = curve.curveParams;
  BoundCurve c = curveOf(p.kappa, p.tau);
  bool kappaDraws = false, tauDraws = false;
  const CurveSamples *kappaSamples = nullptr, *tauSamples = nullptr;
  if (fromSource(curve, p.kappaSource, kappaDraws, kappaSamples) &&
      fromSource(curve, p.tauSource, tauDraws, tauSamples)) {
    c.kappaDraws = kappaDraws;
    c.tauDraws = tauDraws;
    c.samples = kappaSamples ? kappaSamples : tauSamples;
  }
  return c;
}
