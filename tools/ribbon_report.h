#pragma once

#include <string>

#include "curve/curve_params.h"
#include "ribbon/build_observer.h"
#include "ribbon/curve_facts.h"
#include "ribbon/frenet_step.h"
#include "ribbon/ribbon_core.h"

// How far a ribbon can be trusted, and the numbers of its curve: readouts of
// the ribbon as the build made it.
struct RibbonReport {
  Integrator integrator = Integrator::specified;
  int steps = 0;
  double stepSize = 0;
  double length = 0;            // along the station centres
  double kappaIntegral = 0;     // sum of h * kappa over the steps between stations
  double tauIntegral = 0;       // the same for tau
  double largestKappa = 0;      // largest finite |kappa| the build used
  double largestStepAngle = 0;  // the largest turn of a step, h * sqrt(kappa^2 + tau^2)
  double largestTurnRate = 0;   // the largest sqrt(kappa^2 + tau^2) behind it
  double frameDrift = 0;        // largest |T.N|, |T.B|, |N.B|, | |T| - 1 | over the stations
  double closureError = 0;      // gap between the first and last station over the length
  int nonFinite = 0;            // steps whose curvature or torsion was no finite number
  double firstNonFiniteAt = 0;  // the arc length of the first of them
  CurveFacts facts;             // the lesson's numbers
  bool sampled = false;         // a curve from samples, which cover s = 0 ..
  double samplesEnd = 0;        // this last sample
  // A curve given as r(t): the largest distance of the stations from r(t)
  // laid on the ribbon's start, and where r(t) stopped having a frame.
  bool parametric = false;
  double parametricDistance = 0;
  std::string parametricStopped;
  // Where the curve was closed (--close): the line that says how, and the
  // periods and multipliers found.
  bool closing = false;
  std::string closingLine;
  int closingRepeats = 0;
  double closingPeriod = 0;
  double kappaMultiplier = 0, tauMultiplier = 0;
};

// Step turns above this make a ribbon of the specified integrator too
// coarse to trust; an accurate one, an estimated distance from the true curve
// above this (or one that does not hold).
constexpr double coarseStepAngle = 0.5;
constexpr double accurateTrustLimit = 1e-6;

// While recordCurveValues(true) holds, the observer to hand a build
// (buildRibbon, rebuildAndDraw): it keeps the values a build of the
// specified integrator used, for the report of that build, so that it is of
// the very values the build used (the Random type's draws too). Otherwise
// null.
void recordCurveValues(bool on);
BuildObserver* reportObserver();

// The report of the last build, `built` (its `steps` stations from steps,
// stepSize and width, by `integrator` from kappa and tau, and how its edge
// turned).
// For the specified integrator the frames are stepped again from the
// recorded values through the same step; false when no whole build was
// recorded or the stations are not its own.
// `watch`, when given, hears how far the curve's facts have come
// (curveFacts).
bool reportRibbon(const BuiltRibbon& built, int steps, double stepSize, double width,
                  RibbonReport& report, Integrator integrator = Integrator::specified,
                  CurveFunction kappa = nullptr, CurveFunction tau = nullptr,
                  BuildObserver* watch = nullptr);

std::string reportText(const RibbonReport& report);
std::string reportJson(const RibbonReport& report);
