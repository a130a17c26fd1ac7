#pragma once

#include <string>

#include "curve/curve_samples.h"
#include "curve/formula.h"
#include "ribbon/frenet_step.h"

// spirelle-render's options for the user's own curve and the report:
// --kappa FORMULA, --tau FORMULA, --curve FILE.csv, --integrator NAME,
// --report[=json].
struct CurveOptions {
  bool hasKappa = false, hasTau = false, hasCurve = false;
  Formula kappa, tau;
  CurveSamples samples;
  std::string curvePath;
  enum class Report { none, text, json } report = Report::none;
  Integrator integrator = Integrator::specified;
};

// "specified" or "accurate", as --integrator and the page address write it.
const char* integratorOptionName(Integrator integrator);
bool readIntegratorName(const std::string& name, Integrator& integrator);

// Whether `name` is one of the options above that takes a value.
bool isCurveOption(const std::string& name);
// Reads one of them; false with `problem` set (without the option's name)
// when the value is refused.
bool readCurveOption(const std::string& name, const std::string& value, CurveOptions& options,
                     std::string& problem);
// Reads --report (without a value) or --report=json.
bool readReportOption(bool hasValue, const std::string& value, CurveOptions& options,
                      std::string& problem);
// The options together; false with `problem` set when they contradict.
bool checkCurveOptions(const CurveOptions& options, std::string& problem);

// Puts the curve in place of the type's functions, after the type's presets.
void applyCurveOptions(const CurveOptions& options);
