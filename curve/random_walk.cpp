/*
 * Produces curvature and torsion values that wander up and down by random steps, scaled by the
 * curve's multipliers. Both walks draw from one generator in the bound curve state, so the order
 * of randomKappa and randomTau calls decides which draw each gets.
 */
#include "curve/random_walk.h"

#include "curve/curve_params.h"
#include "curve/curve_state.h"

void resetRandomWalks() {
  const CurveState atStart;
  boundCurveState().kappaWalk = atStart.kappaWalk;
  boundCurveState().tauWalk = atStart.tauWalk;
  boundCurveState().randomGenerator = atStart.randomGenerator;
}

std::uint16_t nextRandom() {
  unsigned s = boundCurveState().randomGenerator.state;
  unsigned c = boundCurveState().randomGenerator.counter;
  // The cast keeps 16 bits. State 1 with counter 0 gives 3, then counter 1 gives 7; the counter
  // also moves the state off 0, where the shifts alone would hold it.
  boundCurveState().randomGenerator.state =
      static_cast<std::uint16_t>(((s << 1) | s) ^ c ^ (s >> 1));
  boundCurveState().randomGenerator.counter = static_cast<std::uint16_t>(c + 1);
  return boundCurveState().randomGenerator.state;
}

std::uint16_t randomBelow(std::uint16_t n) {
  if (n == 0) return 0;
  return static_cast<std::uint16_t>(nextRandom() % n);
}

void seedRandomFromTime(std::time_t now) {
  auto low = static_cast<std::uint16_t>(static_cast<unsigned long long>(now) & 0xFFFFu);
  if (low == 0) {
    nextRandom();
    return;
  }
  boundCurveState().randomGenerator.state = low;
  boundCurveState().randomGenerator.counter = 0;
}

void seedRandom() {
  seedRandomFromTime(std::time(nullptr));
}

namespace {

// Each walk restarts at 1.0 at the first step of a build (s is then exactly
// the step size) and moves by 0.4 on every call; an odd draw goes up.
double stepWalk(double& walk, double s) {
  // The restart comes before the move, so the first step returns 1.4 or 0.6, not 1.0.
  if (s == boundCurveState().curveParams.stepSize) walk = 1.0;
  if (randomBelow(2) != 0)
    walk = walk + 0.4;
  else
    walk = walk - 0.4;
  return walk;
}

}  // namespace

double randomKappa(double s) {
  double walk = stepWalk(boundCurveState().kappaWalk, s);
  return boundCurveState().curveParams.kappaMultiplier * walk;
}

double randomTau(double s) {
  double walk = stepWalk(boundCurveState().tauWalk, s);
  return boundCurveState().curveParams.tauMultiplier * walk;
}
