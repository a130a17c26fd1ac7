/*
 * Collects the curve options into a CurveOptions and then installs them in the program's shared
 * curve state. Each value is parsed as it is read, the combination is checked once all are in, and
 * only applyCurveOptions changes anything outside the struct.
 */
#include "tools/curve_options.h"

#include "curve/custom_curve.h"

bool isCurveOption(const std::string& name) {
  return name == "--kappa" || name == "--tau" || name == "--curve" || name == "--integrator";
}

const char* integratorOptionName(Integrator integrator) {
  return integrator == Integrator::accurate ? "accurate" : "specified";
}

bool readIntegratorName(const std::string& name, Integrator& integrator) {
  if (name == "specified") {
    integrator = Integrator::specified;
  } else if (name == "accurate") {
    integrator = Integrator::accurate;
  } else {
    return false;
  }
  return true;
}

// The has flags are set only after a value parses. A name outside the four returns true with
// nothing read, so isCurveOption has to be asked first, and a new option belongs in both.
bool readCurveOption(const std::string& name, const std::string& value, CurveOptions& o,
                     std::string& problem) {
  if (name == "--kappa") {
    if (!compileFormula(value, o.kappa, problem)) return false;
    o.hasKappa = true;
  } else if (name == "--tau") {
    if (!compileFormula(value, o.tau, problem)) return false;
    o.hasTau = true;
  } else if (name == "--curve") {
    if (!readCurveSampleFile(value, o.samples, problem)) return false;
    o.curvePath = value;
    o.hasCurve = true;
  } else if (name == "--integrator") {
    if (!readIntegratorName(value, o.integrator)) {
      problem = "'" + value + "' is neither specified nor accurate";
      return false;
    }
  }
  return true;
}

bool readReportOption(bool hasValue, const std::string& value, CurveOptions& o,
                      std::string& problem) {
  // hasValue tells a bare --report from "--report=", whose empty value is refused.
  if (hasValue && value != "json") {
    problem = "'" + value + "' is not json (--report alone prints text)";
    return false;
  }
  o.report = hasValue ? CurveOptions::Report::json : CurveOptions::Report::text;
  return true;
}

bool checkCurveOptions(const CurveOptions& o, std::string& problem) {
  // With both formulas present the message names only --kappa.
  if (o.hasCurve && (o.hasKappa || o.hasTau)) {
    problem = std::string("--curve gives the curvature and the torsion both; leave out ") +
              (o.hasKappa ? "--kappa" : "--tau");
    return false;
  }
  return true;
}

void applyCurveOptions(const CurveOptions& o) {
  // Set even when no option was given, so the struct's default replaces any earlier choice.
  ribbonIntegrator = o.integrator;
  if (o.hasCurve) useSamples(o.samples, o.curvePath);
  if (o.hasKappa) useKappaFormula(o.kappa);
  if (o.hasTau) useTauFormula(o.tau);
}
