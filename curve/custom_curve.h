#pragma once

#include <string>

#include "curve/curve_params.h"
#include "curve/curve_samples.h"
#include "curve/curve_state.h"
#include "curve/formula.h"

// The user's own curve: a curvature and a torsion formula, or both read from
// a file of samples (kappaFormula, tauFormula, curveSamples, curveSampleName
// and curveSamplePath, fields of the curve's record). The functions below
// are CurveFunctions like those of the six types and apply the multipliers
// the same way, kappaMultiplier times the formula's value.

double formulaKappa(double s);
double formulaTau(double s);
double sampledKappa(double s);
double sampledTau(double s);

// The samples a curve function reads between, linearly: the file's for
// sampledKappa and sampledTau, the Trefoil Knot's for its functions (or for
// a function passing theirs through, below); null for any other function.
// The accurate integrator splits its steps at them.
const CurveSamples* samplesBehind(CurveFunction f);

// The function whose values `f` passes on: a function that reads another and
// keeps its values (the lesson view's, app/lesson_curve.cpp) names it through
// setReadThrough; any other function is its own.
CurveFunction readThrough(CurveFunction f);
void setReadThrough(CurveFunction (*through)(CurveFunction f));

// Installs the formulas as curveParams' functions (steps, stepSize and width
// stay). The caller tells the frame step (rebuildPending).
void useFormulas(const Formula& kappa, const Formula& tau);
// The same for the samples of a file; `path` names it.
void useSamples(CurveSamples samples, const std::string& path);
// The number of stations of step size h that cover the samples' range from
// s = 0 to the last sample (station i at s = i h), at most `most`; 0 when the
// samples are one point or end before s = h, so that the type's steps stay.
int stepsCoveringSamples(const CurveSamples& samples, double h, int most);
// Only one of the two, for the renderer's --kappa or --tau alone.
void useKappaFormula(const Formula& kappa);
void useTauFormula(const Formula& tau);

// Whether curveParams' functions are the user's, wholly or in part.
bool isCustomCurve(const CurveParams& params);
// What the user's functions are, for a second line under the parameters:
// "Kappa = 1, Tau = s" or "Curvature and torsion from FILE"; empty for the
// six types.
std::string customCurveDescription(const CurveParams& params);

// The formulas the Custom dialog starts from: the current ones, or "1" and
// "0" when the curve is not made of formulas.
std::string currentKappaText();
std::string currentTauText();

// Forgets the formulas and samples (for tests and the fuzzer).
void resetCustomCurve();

// The formula a curve function evaluates (kappaFormula for formulaKappa,
// tauFormula for formulaTau, or behind a function passing theirs through);
// null for any other function.
const Formula* formulaBehind(CurveFunction f);
