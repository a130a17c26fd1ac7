#pragma once

// Closing a periodic curve: for kappa and tau that repeat with some period,
// the multipliers nearest the given ones for which the curve closes after a
// whole number of periods, frame and all. One period carries the start frame
// by a rigid motion g; the curve closes after q periods exactly when g^q is
// the identity, that is when g turns by a whole fraction 2 pi p / q of a turn
// (p = 1 .. q/2) and moves nothing along its axis: two conditions, for the two
// multipliers, found by Newton's method.

#include <string>

#include "ribbon/frenet_step.h"

// Follows one period of the curve with the two multipliers from the start
// frame; false where the curve is not defined with them.
struct PeriodMap {
  virtual ~PeriodMap() = default;
  virtual bool endOfPeriod(double kappaMultiplier, double tauMultiplier, FrenetFrame& end) = 0;
};

struct ClosingResult {
  bool found = false;
  double kappaMultiplier = 0.0;
  double tauMultiplier = 0.0;
  int turns = 0;  // p: the period's rotation is 2 pi p / repeats
  // Why nothing was found, for the user; empty when found.
  std::string reason;
};

// The closing multipliers for `repeats` periods (2 to 1000) nearest
// (kappaMultiplier, tauMultiplier), each within a factor 2 of its start.
ClosingResult findClosingMultipliers(PeriodMap& map, int repeats, double kappaMultiplier,
                                     double tauMultiplier);

// The rotation angle (0 .. pi) and the shift along the rotation's axis of the
// motion that carries frame `a` to frame `b`.
void periodMotion(const FrenetFrame& a, const FrenetFrame& b, double& angle, double& axialShift);
