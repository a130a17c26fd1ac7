#pragma once

// A curvature or torsion function of the arc length s.
using CurveFunction = double (*)(double s);

enum class CurveType : int {
  Pseudobaseball = 0,
  Helix = 1,
  Vortex = 2,
  PhoneCord = 3,
  Ruffle = 4,
  Random = 5,
  Circle = 6,
  Clothoid = 7,
  ConicalHelix = 8,
  ClosedPrecession = 9,
  TrefoilKnot = 10,
};

// Where one of the curve's two functions comes from: a type's (the row of
// `type` in curve/curve_catalogue.h), the user's formula, or a file's
// samples. Each is set with its function (installCurveType, useFormulas,
// useSamples, custom_curve.h); what the program knows of its curve (the
// type shown, the user's curve, curve/bound_curve.h's currentCurve) reads
// it, never the function's address. `none` for functions put in place by
// hand (tests and probes).
enum class CurveSource : signed char { none, type, formula, samples, parametric };

// The five parameters every ribbon build reads, and the current curve type's
// two functions.
struct CurveParams {
  int steps = 125;
  double stepSize = 0.1;
  double width = 0.3;
  double kappaMultiplier = 1.0;
  double tauMultiplier = 1.0;
  CurveFunction kappa = nullptr;
  CurveFunction tau = nullptr;
  CurveSource kappaSource = CurveSource::none;
  CurveSource tauSource = CurveSource::none;
  CurveType type = CurveType::Pseudobaseball;  // where a source is `type`
};

// The two ways a build follows the frame: the program's own first-order step
// and the accurate integrator (ribbon/frenet_step.h). The program's choice
// is the curve's record's `integrator` (curve_state.h).
enum class Integrator { specified, accurate };

// Which way the ribbon's edge leaves the curve: along the principal normal N
// (the program's own ribbon), or along the rotation-minimising normal
// M = cos(theta) N + sin(theta) B, theta(s) = -(integral of tau from 0 to s),
// which does not turn about the tangent; `closedBishop` is that ribbon with
// the turn its ends meet by on a closed curve spread evenly along it, so that
// it closes. The program's choice is the curve's record's `frame` (curve_state.h).
enum class RibbonFrame { frenet, bishop, closedBishop };

// Installs the type's functions and its steps, stepSize and width presets
// (its row of curve_catalogue.h) in curveParams, keeping both multipliers.
// The program calls it through applyCurveType (state/program_state.h),
// which also tells the frame step.
void installCurveType(CurveType type);

// The functions of the six types; each reads the multipliers when called.
double pseudobaseballKappa(double s);
double pseudobaseballTau(double s);
double helixKappa(double s);
double helixTau(double s);
double vortexKappa(double s);
double vortexTau(double s);
double phoneCordKappa(double s);
double phoneCordTau(double s);
double ruffleKappa(double s);
double ruffleTau(double s);
double randomKappa(double s);
double randomTau(double s);
// The textbook gallery's: each a curve known in closed form.
double circleKappa(double s);
double circleTau(double s);
double clothoidKappa(double s);
double clothoidTau(double s);
double conicalHelixKappa(double s);
double conicalHelixTau(double s);
double closedPrecessionKappa(double s);
double closedPrecessionTau(double s);
// The Trefoil Knot's, from its samples (curve/trefoil.h).
double trefoilKappa(double s);
double trefoilTau(double s);
