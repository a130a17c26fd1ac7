#include "curve/custom_curve.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include "text/numbers.h"
#include "text/utf8_path.h"

double formulaKappa(double s) {
  return curveParams.kappaMultiplier * kappaFormula.evaluate(s);
}
double formulaTau(double s) {
  return curveParams.tauMultiplier * tauFormula.evaluate(s);
}
double sampledKappa(double s) {
  return curveParams.kappaMultiplier * curveSamples.kappaAt(s);
}
double sampledTau(double s) {
  return curveParams.tauMultiplier * curveSamples.tauAt(s);
}

const Formula* formulaBehind(CurveFunction f) {
  if (f == formulaKappa) return &kappaFormula;
  if (f == formulaTau) return &tauFormula;
  return nullptr;
}

void useKappaFormula(const Formula& kappa) {
  kappaFormula = kappa;
  curveParams.kappa = formulaKappa;
  curveParams.kappaSource = CurveSource::formula;
}

void useTauFormula(const Formula& tau) {
  tauFormula = tau;
  curveParams.tau = formulaTau;
  curveParams.tauSource = CurveSource::formula;
}

void useFormulas(const Formula& kappa, const Formula& tau) {
  useKappaFormula(kappa);
  useTauFormula(tau);
}

void useSamples(CurveSamples samples, const std::string& path) {
  curveSamples = std::move(samples);
  const std::size_t slash = path.find_last_of("/\\");
  curveSampleName = slash == std::string::npos ? path : path.substr(slash + 1);
  std::error_code failed;
  std::filesystem::path given, full;
  std::string fullText;
  if (utf8Path(path, given)) full = std::filesystem::absolute(given, failed);
  curveSamplePath = !given.empty() && !failed && utf8Text(full, fullText) ? fullText : path;
  curveParams.kappa = sampledKappa;
  curveParams.tau = sampledTau;
  curveParams.kappaSource = curveParams.tauSource = CurveSource::samples;
}

int stepsCoveringSamples(const CurveSamples& samples, double h, int most) {
  if (samples.s.size() < 2 || !(h > 0)) return 0;
  const double last = samples.s.back();
  if (!(last >= h)) return 0;
  // A hair over an exact multiple still counts as reaching it.
  const double count = std::floor(last / h * (1.0 + 1e-12)) + 1.0;
  return count >= most ? most : static_cast<int>(count);
}

namespace {

// The arc length beyond which the curve has no values: its usable length
// and a hair, so that a station on its last point is drawn.
bool beyondTheCurve(double s) {
  return !(s <= parametricArc.length() * (1.0 + 1e-12));
}

}  // namespace

double parametricKappaAt(double s) {
  if (beyondTheCurve(s)) return std::nan("");
  return curveParams.kappaMultiplier * parametricArc.kappaAt(s);
}

double parametricTauAt(double s) {
  if (beyondTheCurve(s)) return std::nan("");
  return curveParams.tauMultiplier * parametricArc.tauAt(s);
}

bool useParametric(const ParametricCurve& curve, std::string& why) {
  ParametricArcLength arc;
  // Built on the record's own copy, which the arc length refers to.
  const ParametricCurve before = parametricCurve;
  parametricCurve = curve;
  if (!arc.build(parametricCurve, why)) {
    parametricCurve = before;
    return false;
  }
  parametricArc = arc;
  curveParams.kappa = parametricKappaAt;
  curveParams.tau = parametricTauAt;
  curveParams.kappaSource = curveParams.tauSource = CurveSource::parametric;
  return true;
}

void coverParametricWithSteps() {
  const double h = curveParams.stepSize;
  const double length = parametricArc.length();
  if (!(h > 0) || !(length >= h)) return;
  const double count = std::floor(length / h * (1.0 + 1e-12)) + 1.0;
  curveParams.steps = count >= mostCoveringSteps ? mostCoveringSteps : static_cast<int>(count);
}

void coverSamplesWithSteps(const CurveSamples& samples) {
  const int covering = stepsCoveringSamples(samples, curveParams.stepSize, mostCoveringSteps);
  if (covering > 0) curveParams.steps = covering;
}

namespace {

bool theUsers(CurveSource source) {
  return source == CurveSource::formula || source == CurveSource::samples ||
         source == CurveSource::parametric;
}

bool fromFormulas(const CurveParams& p) {
  return p.kappaSource == CurveSource::formula && p.tauSource == CurveSource::formula;
}

}  // namespace

bool isCustomCurve(const CurveParams& p) {
  return theUsers(p.kappaSource) || theUsers(p.tauSource);
}

std::string customCurveDescription(const CurveParams& p) {
  if (p.kappaSource == CurveSource::samples && p.tauSource == CurveSource::samples)
    return "Curvature and torsion from " + curveSampleName;
  if (p.kappaSource == CurveSource::parametric)
    return "r(t) = (" + parametricCurve.x.text() + ", " + parametricCurve.y.text() + ", " +
           parametricCurve.z.text() + "), t from " + exactNumber(parametricCurve.t0) +
           " to " + exactNumber(parametricCurve.t1);
  std::string text;
  if (p.kappaSource == CurveSource::formula) text = "Kappa = " + kappaFormula.text();
  if (p.tauSource == CurveSource::formula)
    text += (text.empty() ? "Tau = " : ", Tau = ") + tauFormula.text();
  return text;
}

std::string currentKappaText() {
  return fromFormulas(curveParams) ? kappaFormula.text() : "1";
}

std::string currentTauText() {
  return fromFormulas(curveParams) ? tauFormula.text() : "0";
}

void resetCustomCurve() {
  kappaFormula = Formula{};
  tauFormula = Formula{};
  curveSamples = CurveSamples{};
  curveSampleName.clear();
  curveSamplePath.clear();
  parametricCurve = ParametricCurve{};
  parametricArc = ParametricArcLength{};
}
