#pragma once

// Close the Curve: for a curve whose kappa and tau repeat with a period the
// user names, the multipliers nearest the current ones that close it after
// a number of periods (ribbon/close_curve.h finds them), and the length,
// steps and integrator that draw it closed. Parameters > Close the Curve...
// and --close PERIOD,REPEATS both come here.

#include <string>

#include "ribbon/close_curve.h"

struct ClosingRequest {
  double period = 0;
  int repeats = 0;
};

// The period: a positive number or a formula without s ("2*pi"); the
// repeats: a whole number from 2 to 1000. False with `why` set.
bool readClosingPeriod(const std::string& text, double& period, std::string& why);
bool readClosingRepeats(const std::string& text, int& repeats, std::string& why);
// "PERIOD,REPEATS", split at the last comma (a formula may hold one).
bool readClosingRequest(const std::string& text, ClosingRequest& request, std::string& why);

// What closing the current curve comes to.
struct ClosingPlan {
  ClosingRequest request;
  ClosingResult result;  // the multipliers and the turns of a period
  int steps = 0;         // repeats * stepsPerPeriod + 1 stations
  double stepSize = 0;   // period / stepsPerPeriod, near the current step size
  int stepsPerPeriod = 0;
};

// Finds the closing multipliers for the current curve (curveParams, with
// the accurate integrator over the program's curve value) without changing
// anything; false with `why` set for the user: a curve that draws afresh
// at every step (Random), no curve, or no solution.
bool planClosing(const ClosingRequest& request, ClosingPlan& plan, std::string& why);
// Puts a found plan in place: the multipliers, the steps and step size, the
// accurate integrator. The caller tells the frame step.
void applyClosing(const ClosingPlan& plan);

// The report's line: "closing: 4 periods of 6.28319, each turning 1/4 of a
// turn, with kappa multiplier ... and tau multiplier ...".
std::string closingText(const ClosingPlan& plan);
