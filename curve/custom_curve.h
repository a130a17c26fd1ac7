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

// Installs the formulas as curveParams' functions (steps, stepSize and width
// stay). The caller tells the frame step (rebuildPending).
void useFormulas(const Formula& kappa, const Formula& tau);
// The same for the samples of a file; `path` names it.
void useSamples(CurveSamples samples, const std::string& path);
// The number of stations of step size h that cover the samples' range from
// s = 0 to the last sample (station i at s = i h), at most `most`; 0 when the
// samples are one point or end before s = h, so that the type's steps stay.
int stepsCoveringSamples(const CurveSamples& samples, double h, int most);
// Opening samples: curveParams' steps set so that the ribbon covers the
// samples' range at the current step size (stepsCoveringSamples, at most
// mostCoveringSteps, the largest --steps); they stay where the samples
// are too short for one step. The window, the page and the renderer do
// this whenever samples are opened and the steps were not given.
inline constexpr int mostCoveringSteps = 1000000;
void coverSamplesWithSteps(const CurveSamples& samples);
// A curve given as r(t): its arc length is found and its curvature and
// torsion become curveParams' functions (the multipliers apply to them as
// to every curve). False with `why` when nothing of it can be drawn (no
// Frenet frame at its start, an empty range). Where the frame fails further
// on, parametricArc.stopped() says where, and the functions are no number
// beyond it, as for any curve undefined from some s on.
bool useParametric(const ParametricCurve& curve, std::string& why);
// The steps that cover the curve's length at the current step size.
void coverParametricWithSteps();
double parametricKappaAt(double s);
double parametricTauAt(double s);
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
