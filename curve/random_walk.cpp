#include "curve/random_walk.h"

#include "curve/curve_params.h"

void resetRandomWalks() {
  const CurveState atStart;
  kappaWalk = atStart.kappaWalk;
  tauWalk = atStart.tauWalk;
  randomGenerator = atStart.randomGenerator;
}

std::uint16_t nextRandom() {
  unsigned s = randomGenerator.state;
  unsigned c = randomGenerator.counter;
  randomGenerator.state = static_cast<std::uint16_t>(((s << 1) | s) ^ c ^ (s >> 1));
  randomGenerator.counter = static_cast<std::uint16_t>(c + 1);
  return randomGenerator.state;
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
  randomGenerator.state = low;
  randomGenerator.counter = 0;
}

void seedRandom() {
  seedRandomFromTime(std::time(nullptr));
}

namespace {

// Each walk restarts at 1.0 at the first step of a build (s is then exactly
// the step size) and moves by 0.4 on every call; an odd draw goes up.
double stepWalk(double& walk, double s) {
  if (s == curveParams.stepSize) walk = 1.0;
  if (randomBelow(2) != 0)
    walk = walk + 0.4;
  else
    walk = walk - 0.4;
  return walk;
}

}  // namespace

double randomKappa(double s) {
  double walk = stepWalk(kappaWalk, s);
  return curveParams.kappaMultiplier * walk;
}

double randomTau(double s) {
  double walk = stepWalk(tauWalk, s);
  return curveParams.tauMultiplier * walk;
}
