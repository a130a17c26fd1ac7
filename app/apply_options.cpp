#include "app/apply_options.h"

#include <ctime>

#include "app/program_context.h"
#include "curve/custom_curve.h"
#include "curve/random_walk.h"
#include "state/program_state.h"

namespace {

const char defaultKappa[] = "1";
const char defaultTau[] = "sin(s)";

// A formula the program itself writes, which always reads.
Formula defaultFormula(const char* text) {
  Formula f;
  std::string unused;
  compileFormula(text, f, unused);
  return f;
}

}  // namespace

void applyCurveOptions(const OptionValues& o, bool startsFromType) {
  const bool typed = o.hasType || startsFromType;
  if (typed) applyCurveType(program(), o.type);
  if (o.hasSteps) program().curve.curveParams.steps = o.steps;
  if (o.hasStepSize) program().curve.curveParams.stepSize = o.stepSize;
  if (o.hasWidth) program().curve.curveParams.width = o.width;
  if (o.hasKappaMultiplier) program().curve.curveParams.kappaMultiplier = o.kappaMultiplier;
  if (o.hasTauMultiplier) program().curve.curveParams.tauMultiplier = o.tauMultiplier;
  if (o.seeded) seedRandomFromTime(static_cast<std::time_t>(o.seed));
  if (o.hasRandomState) program().curve.randomGenerator = o.randomState;
  if (o.hasIntegrator) program().curve.integrator = o.integrator;
  if (o.hasFrame) program().curve.frame = o.frame;
  if (o.parametric()) {
    std::string why;  // checked when the options were read
    useParametric(o.parametricCurve(), why);
    if (!o.hasSteps) coverParametricWithSteps();
    // Laid on the curve it came from, the ribbon is held to the true curve.
    if (!o.hasIntegrator) program().curve.integrator = Integrator::accurate;
  } else if (o.hasCurve) {
    useSamples(o.samples, o.curvePath);
    // A file's curve is as long as its samples unless the steps are given.
    if (!o.hasSteps) coverSamplesWithSteps(o.samples);
  } else if (typed) {
    // Beside a type, a formula replaces that type's own.
    if (o.hasKappa) useKappaFormula(o.kappa);
    if (o.hasTau) useTauFormula(o.tau);
  } else if (o.hasKappa || o.hasTau) {
    useFormulas(o.hasKappa ? o.kappa : defaultFormula(defaultKappa),
                o.hasTau ? o.tau : defaultFormula(defaultTau));
  }
  program().frame.rebuildPending = true;
}

bool applyOptions(const OptionValues& o, OptionPlace& place) {
  applyCurveOptions(o, place.startsFromType());
  place.showCurve(o);
  // After the curve the options give, as the menu item would close it.
  if (o.hasClose && !place.closeCurve(o.close)) return false;
  place.setLightBelow(o.lightBelow);
  place.setTwoColour(o.twoColour);
  place.setFastShading(o.fastShading);
  place.setOutlines(o.outlines);
  place.setDarkBackground(o.darkBackground);
  if (o.transparent) place.setTransparent();
  if (o.hasGrowTime) place.setGrowTime(o.growTime);
  place.setTumbling(o.tumble);
  place.openLesson(o);
  return true;
}
