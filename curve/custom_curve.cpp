/*
 * Lets the user's own curve, given as formulas, samples or a position r(t), take the place of a
 * built-in type. Each way stores its data in the bound CurveState, then points curveParams at
 * functions that read that data back and marks the source. The covering functions come after that
 * and fit the step count to the curve's length at the current step size. The descriptions go by
 * the sources, not by the function pointers.
 */
#include "curve/custom_curve.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include "curve/curve_state.h"
#include "text/numbers.h"
#include "text/utf8_path.h"

double formulaKappa(double s) {
  return boundCurveState().curveParams.kappaMultiplier * boundCurveState().kappaFormula.evaluate(s);
}
double formulaTau(double s) {
  return boundCurveState().curveParams.tauMultiplier * boundCurveState().tauFormula.evaluate(s);
}
double sampledKappa(double s) {
  return boundCurveState().curveParams.kappaMultiplier * boundCurveState().curveSamples.kappaAt(s);
}
double sampledTau(double s) {
  return boundCurveState().curveParams.tauMultiplier * boundCurveState().curveSamples.tauAt(s);
}

// The pointer leads into the bound record, so a later formula, reset or binding changes what it
// stands for. Functions of other kinds give null.
const Formula* formulaBehind(CurveFunction f) {
  if (f == formulaKappa) return &boundCurveState().kappaFormula;
  if (f == formulaTau) return &boundCurveState().tauFormula;
  return nullptr;
}

// Leaves the torsion as it is, so a formula may be paired with a type's function.
void useKappaFormula(const Formula& kappa) {
  boundCurveState().kappaFormula = kappa;
  boundCurveState().curveParams.kappa = formulaKappa;
  boundCurveState().curveParams.kappaSource = CurveSource::formula;
}

void useTauFormula(const Formula& tau) {
  boundCurveState().tauFormula = tau;
  boundCurveState().curveParams.tau = formulaTau;
  boundCurveState().curveParams.tauSource = CurveSource::formula;
}

void useFormulas(const Formula& kappa, const Formula& tau) {
  useKappaFormula(kappa);
  useTauFormula(tau);
}

void useSamples(CurveSamples samples, const std::string& path) {
  boundCurveState().curveSamples = std::move(samples);
  // Either separator ends a folder: "data/run.csv" gives "run.csv".
  const std::size_t slash = path.find_last_of("/\\");
  boundCurveState().curveSampleName = slash == std::string::npos ? path : path.substr(slash + 1);
  std::error_code failed;
  std::filesystem::path given, full;
  std::string fullText;
  // Made absolute now, so that a later change of working folder does not matter. If any conversion
  // fails, the path is kept as given.
  if (utf8Path(path, given)) full = std::filesystem::absolute(given, failed);
  boundCurveState().curveSamplePath =
      !given.empty() && !failed && utf8Text(full, fullText) ? fullText : path;
  boundCurveState().curveParams.kappa = sampledKappa;
  boundCurveState().curveParams.tau = sampledTau;
  boundCurveState().curveParams.kappaSource = boundCurveState().curveParams.tauSource =
      CurveSource::samples;
}

// Returns 0 when no count makes sense: fewer than two samples, a step that is not positive, or
// samples ending before the first step. For samples up to 10 and h = 0.1 it gives 100 + 1 = 101,
// the start included.
int stepsCoveringSamples(const CurveSamples& samples, double h, int most) {
  if (samples.s.size() < 2 || !(h > 0)) return 0;
  const double last = samples.s.back();
  if (!(last >= h)) return 0;
  // A hair over an exact multiple still counts as reaching it.
  const double count = std::floor(last / h * (1.0 + 1e-12)) + 1.0;
  // Compared as a double first, because a tiny step can give a count no int can hold.
  return count >= most ? most : static_cast<int>(count);
}

namespace {

// The arc length beyond which the curve has no values: its usable length
// and a hair, so that a station on its last point is drawn.
bool beyondTheCurve(double s) {
  // The negation makes not a number count as beyond.
  return !(s <= boundCurveState().parametricArc.length() * (1.0 + 1e-12));
}

}  // namespace

double parametricKappaAt(double s) {
  // Unlike samples, which hold their end value, this curve ends: not a number marks where it
  // stops.
  if (beyondTheCurve(s)) return std::nan("");
  return boundCurveState().curveParams.kappaMultiplier * boundCurveState().parametricArc.kappaAt(s);
}

double parametricTauAt(double s) {
  if (beyondTheCurve(s)) return std::nan("");
  return boundCurveState().curveParams.tauMultiplier * boundCurveState().parametricArc.tauAt(s);
}

bool useParametric(const ParametricCurve& curve, std::string& why) {
  ParametricArcLength arc;
  // Built on the record's own copy, which the arc length refers to.
  const ParametricCurve before = boundCurveState().parametricCurve;
  // The record's curve is overwritten before it is known to be usable, hence the copy kept above
  // for a failure.
  boundCurveState().parametricCurve = curve;
  if (!arc.build(boundCurveState().parametricCurve, why)) {
    boundCurveState().parametricCurve = before;
    return false;
  }
  // Reached only on success. After a failure the earlier arc length, functions and sources still
  // stand, with the restored curve beneath them.
  boundCurveState().parametricArc = arc;
  boundCurveState().curveParams.kappa = parametricKappaAt;
  boundCurveState().curveParams.tau = parametricTauAt;
  boundCurveState().curveParams.kappaSource = boundCurveState().curveParams.tauSource =
      CurveSource::parametric;
  return true;
}

// Call after useParametric and once stepSize is set, since it reads both from the record. The
// count is worked out as in stepsCoveringSamples; a curve shorter than one step keeps its present
// steps.
void coverParametricWithSteps() {
  const double h = boundCurveState().curveParams.stepSize;
  const double length = boundCurveState().parametricArc.length();
  if (!(h > 0) || !(length >= h)) return;
  const double count = std::floor(length / h * (1.0 + 1e-12)) + 1.0;
  boundCurveState().curveParams.steps =
      count >= mostCoveringSteps ? mostCoveringSteps : static_cast<int>(count);
}

void coverSamplesWithSteps(const CurveSamples& samples) {
  const int covering =
      stepsCoveringSamples(samples, boundCurveState().curveParams.stepSize, mostCoveringSteps);
  // Zero means no count was found, and the present steps stay.
  if (covering > 0) boundCurveState().curveParams.steps = covering;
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

// One function of the user's is enough, even beside a type's.
bool isCustomCurve(const CurveParams& p) {
  return theUsers(p.kappaSource) || theUsers(p.tauSource);
}

// Empty when neither source is the user's. With a single formula only that half is named.
std::string customCurveDescription(const CurveParams& p) {
  if (p.kappaSource == CurveSource::samples && p.tauSource == CurveSource::samples)
    return "Curvature and torsion from " + boundCurveState().curveSampleName;
  if (p.kappaSource == CurveSource::parametric)
    return "r(t) = (" + boundCurveState().parametricCurve.x.text() + ", " +
           boundCurveState().parametricCurve.y.text() + ", " +
           boundCurveState().parametricCurve.z.text() + "), t from " +
           exactNumber(boundCurveState().parametricCurve.t0) + " to " +
           exactNumber(boundCurveState().parametricCurve.t1);
  std::string text;
  if (p.kappaSource == CurveSource::formula)
    text = "Kappa = " + boundCurveState().kappaFormula.text();
  if (p.tauSource == CurveSource::formula)
    text += (text.empty() ? "Tau = " : ", Tau = ") + boundCurveState().tauFormula.text();
  return text;
}

// Both sources must be formulas; otherwise the texts are "1" here and "0" for torsion, which
// together describe a unit circle.
std::string currentKappaText() {
  return fromFormulas(boundCurveState().curveParams) ? boundCurveState().kappaFormula.text() : "1";
}

std::string currentTauText() {
  return fromFormulas(boundCurveState().curveParams) ? boundCurveState().tauFormula.text() : "0";
}

// Clears the data but not curveParams, whose functions and sources stay. Install another curve as
// well, or a sampled one would read empty columns and give 0 everywhere.
void resetCustomCurve() {
  boundCurveState().kappaFormula = Formula{};
  boundCurveState().tauFormula = Formula{};
  boundCurveState().curveSamples = CurveSamples{};
  boundCurveState().curveSampleName.clear();
  boundCurveState().curveSamplePath.clear();
  boundCurveState().parametricCurve = ParametricCurve{};
  boundCurveState().parametricArc = ParametricArcLength{};
}
