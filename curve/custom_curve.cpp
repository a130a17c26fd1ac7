#include "curve/custom_curve.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include "curve/trefoil.h"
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

namespace {
CurveFunction (*passedThrough)(CurveFunction) = nullptr;
}  // namespace

CurveFunction readThrough(CurveFunction f) {
  return passedThrough ? passedThrough(f) : f;
}

void setReadThrough(CurveFunction (*through)(CurveFunction f)) {
  passedThrough = through;
}

const CurveSamples* samplesBehind(CurveFunction f) {
  f = readThrough(f);
  if (f == sampledKappa || f == sampledTau) return &curveSamples;
  if (f == trefoilKappa || f == trefoilTau) return &trefoilSamples();
  return nullptr;
}

const Formula* formulaBehind(CurveFunction f) {
  f = readThrough(f);
  if (f == formulaKappa) return &kappaFormula;
  if (f == formulaTau) return &tauFormula;
  return nullptr;
}

void useKappaFormula(const Formula& kappa) {
  kappaFormula = kappa;
  curveParams.kappa = formulaKappa;
}

void useTauFormula(const Formula& tau) {
  tauFormula = tau;
  curveParams.tau = formulaTau;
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
}

int stepsCoveringSamples(const CurveSamples& samples, double h, int most) {
  if (samples.s.size() < 2 || !(h > 0)) return 0;
  const double last = samples.s.back();
  if (!(last >= h)) return 0;
  // A hair over an exact multiple still counts as reaching it.
  const double count = std::floor(last / h * (1.0 + 1e-12)) + 1.0;
  return count >= most ? most : static_cast<int>(count);
}

bool isCustomCurve(const CurveParams& p) {
  return p.kappa == formulaKappa || p.kappa == sampledKappa || p.tau == formulaTau ||
         p.tau == sampledTau;
}

std::string customCurveDescription(const CurveParams& p) {
  if (p.kappa == sampledKappa && p.tau == sampledTau)
    return "Curvature and torsion from " + curveSampleName;
  std::string text;
  if (p.kappa == formulaKappa) text = "Kappa = " + kappaFormula.text();
  if (p.tau == formulaTau) text += (text.empty() ? "Tau = " : ", Tau = ") + tauFormula.text();
  return text;
}

std::string currentKappaText() {
  return curveParams.kappa == formulaKappa && curveParams.tau == formulaTau ? kappaFormula.text()
                                                                            : "1";
}

std::string currentTauText() {
  return curveParams.kappa == formulaKappa && curveParams.tau == formulaTau ? tauFormula.text()
                                                                            : "0";
}

void resetCustomCurve() {
  kappaFormula = Formula{};
  tauFormula = Formula{};
  curveSamples = CurveSamples{};
  curveSampleName.clear();
  curveSamplePath.clear();
}
