#pragma once

#include <string>

#include "curve/curve_params.h"
#include "ribbon/ribbon_core.h"

// How far a ribbon can be trusted: readouts of the ribbon as the build made
// it, from the very curvature and torsion values the build was given.
struct RibbonReport {
  int steps = 0;
  double stepSize = 0;
  double length = 0;            // along the station centres
  double kappaIntegral = 0;     // sum of h * kappa over the steps between stations
  double tauIntegral = 0;       // the same for tau
  double largestKappa = 0;      // largest finite |kappa| the build used
  double largestStepAngle = 0;  // step size times largestKappa
  double frameDrift = 0;        // largest |T.N|, |T.B|, |N.B|, | |T| - 1 | over the stations
  double closureError = 0;      // gap between the first and last station over the length
  int nonFinite = 0;            // steps whose curvature or torsion was no finite number
  double firstNonFiniteAt = 0;  // the arc length of the first of them
  // For a curve from a sample file, the lines its value came from there
  // ("sample lines 2 and 3"); empty for every other curve.
  std::string firstNonFiniteLines;
};

// Step angles above this make a ribbon too coarse to trust.
constexpr double coarseStepAngle = 0.5;

// While recordCurveValues(true) holds, the functions to hand a build in
// place of `kappa` and `tau`: they call them and keep what they gave, for
// the report of that build. Before, `kappa` and `tau` themselves.
void recordCurveValues(bool on);
CurveFunction recordingKappa(CurveFunction kappa);
CurveFunction recordingTau(CurveFunction tau);

// The report of the last recorded build, whose stations are `stations`
// (`steps` of them, from steps, stepSize and width); false when no whole
// build was recorded, or the stations are not its own.
bool reportRibbon(const RibbonStation* stations, int steps, double stepSize, double width,
                  RibbonReport& report);

std::string reportText(const RibbonReport& report);
std::string reportJson(const RibbonReport& report);
