/*
 * Reads a closing request from text and works out the multipliers, step size and number of
 * stations that bring the curve back to its start. planClosing divides the period into whole steps
 * and gives findClosingMultipliers a ProgramPeriod, which integrates one period for the
 * multipliers it is handed. Each such run borrows the shared curveParams and restores them, so a
 * plan alone changes nothing. applyClosing then installs a plan, which must come from a
 * planClosing that returned true.
 */
#include "app/close_the_curve.h"

#include <cmath>
#include <cstdio>

#include "app/program_context.h"
#include "curve/bound_curve.h"
#include "curve/curve_state.h"
#include "curve/formula.h"
#include "ribbon/frenet_step.h"
#include "text/numbers.h"

namespace {

// The most stations a build takes (as --steps allows).
constexpr int mostSteps = 1000000;
// These limits are also written out in the messages below, so the two must change together.
constexpr int fewestRepeats = 2;
constexpr int mostRepeats = 1000;

// One period of the current curve from the start frame, by the accurate
// step over the stations' own arc lengths (s = s + h from 0, as a build
// steps), the multipliers put in curveParams as the curve functions read
// them and given back afterwards.
struct ProgramPeriod : PeriodMap {
  BoundCurve curve;
  // steps * h is one period; planClosing sets both before the search.
  int steps = 0;
  double h = 0;
  bool endOfPeriod(double kappaMultiplier, double tauMultiplier, FrenetFrame& end) override {
    const double keptKappa = program().curve.curveParams.kappaMultiplier,
                 keptTau = program().curve.curveParams.tauMultiplier;
    program().curve.curveParams.kappaMultiplier = kappaMultiplier;
    program().curve.curveParams.tauMultiplier = tauMultiplier;
    FrenetFrame f = startFrame();
    double s = 0.0;
    for (int i = 0; i < steps; ++i) {
      f = accurateStep(f, s, h, curve, nullptr);
      s = s + h;
    }
    program().curve.curveParams.kappaMultiplier = keptKappa;
    program().curve.curveParams.tauMultiplier = keptTau;
    end = f;
    // A formula that divides by zero within the period can leave the frame infinite or NaN. The
    // end is written even then, so the result must be looked at before it is used.
    return std::isfinite(f.position.x) && std::isfinite(f.position.y) &&
           std::isfinite(f.position.z) && std::isfinite(f.tangent.x) && std::isfinite(f.normal.x) &&
           std::isfinite(f.binormal.x);
  }
};

}  // namespace

bool readClosingPeriod(const std::string& text, double& period, std::string& why) {
  // A formula without a variable: s is then an unknown name.
  Formula f;
  std::string error;
  if (!compileFormula(text, f, error, '\0')) {
    why = "the period '" + text + "' is not a number or a formula of numbers (" + error + ")";
    return false;
  }
  const double value = f.evaluate(0.0);
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(value > 0.0) || !std::isfinite(value)) {
    why = "the period '" + text + "' is not a positive number";
    return false;
  }
  period = value;
  return true;
}

bool readClosingRepeats(const std::string& text, int& repeats, std::string& why) {
  long long v = 0;
  if (readWholeNumber(text, fewestRepeats, mostRepeats, v) != NumberStatus::ok) {
    why = "the number of periods '" + text + "' is not a whole number from 2 to 1000";
    return false;
  }
  repeats = static_cast<int>(v);
  return true;
}

bool readClosingRequest(const std::string& text, ClosingRequest& request, std::string& why) {
  const std::size_t comma = text.rfind(',');
  if (comma == std::string::npos) {
    why = "'" + text + "' is not PERIOD,REPEATS (e.g. 2*pi,4)";
    return false;
  }
  // Read into a local, so a good period followed by bad repeats leaves the caller's request
  // untouched.
  ClosingRequest r;
  if (!readClosingPeriod(text.substr(0, comma), r.period, why) ||
      !readClosingRepeats(text.substr(comma + 1), r.repeats, why))
    return false;
  request = r;
  return true;
}

bool planClosing(const ClosingRequest& request, ClosingPlan& plan, std::string& why) {
  const BoundCurve curve = currentCurve(program().curve);
  if (!curve.whole()) {
    why = "there is no curve to close";
    return false;
  }
  if (!curve.pure()) {
    why =
        "the Random type draws its curvature and torsion afresh at every step: they repeat "
        "with no period, so the curve cannot be closed";
    return false;
  }
  // Checked here too, as a request need not have come through the readers. At least 2 repeats also
  // keeps the division below from dividing by zero.
  if (!(request.period > 0.0) || !std::isfinite(request.period) ||
      request.repeats < fewestRepeats || request.repeats > mostRepeats) {
    why = "the period must be a positive number and the number of periods from 2 to 1000";
    return false;
  }
  // Steps of about the current size that cover a period exactly, as many as
  // a build may take for all the periods.
  const double wanted = program().curve.curveParams.stepSize > 0.0
                            ? request.period / program().curve.curveParams.stepSize
                            : 1.0;
  // A period of 6.28319 with a step size of 0.05 gives 125.66, so 126 steps.
  double perPeriod = std::round(wanted);
  // One station is held back for the end of the curve: 4 repeats allow 249999 steps a period,
  // which makes 999997 stations.
  const double most = std::floor(double(mostSteps - 1) / request.repeats);
  // A step more than twice the period rounds to 0 and is raised to 1. Both limits are applied
  // while the value is still a double, since converting one too large for an int is undefined.
  if (!(perPeriod >= 1.0)) perPeriod = 1.0;
  if (perPeriod > most) perPeriod = most;
  ProgramPeriod map;
  map.curve = curve;
  map.steps = static_cast<int>(perPeriod);
  // Taken from the rounded count, not the old step size, so that the steps end on the period:
  // 6.28319 / 126 is about 0.049867.
  map.h = request.period / perPeriod;
  const ClosingResult result =
      findClosingMultipliers(map, request.repeats, program().curve.curveParams.kappaMultiplier,
                             program().curve.curveParams.tauMultiplier);
  if (!result.found) {
    why = result.reason;
    return false;
  }
  plan.request = request;
  plan.result = result;
  plan.stepsPerPeriod = map.steps;
  plan.stepSize = map.h;
  // Stations are one more than the steps between them: 4 periods of 126 steps need 505.
  plan.steps = request.repeats * map.steps + 1;
  return true;
}

void applyClosing(const ClosingPlan& plan) {
  program().curve.curveParams.kappaMultiplier = plan.result.kappaMultiplier;
  program().curve.curveParams.tauMultiplier = plan.result.tauMultiplier;
  program().curve.curveParams.steps = plan.steps;
  program().curve.curveParams.stepSize = plan.stepSize;
  // The multipliers were found with accurateStep; another integrator would end the curve at a
  // slightly different place.
  program().curve.integrator = Integrator::accurate;
}

// The fraction is turns over repeats: 1 turn in 4 periods reads "1/4 of a turn". The multipliers
// get 15 digits because closing depends on their exact values.
std::string closingText(const ClosingPlan& plan) {
  char text[300];
  std::snprintf(text, sizeof text,
                "closing: %d periods of %.6g, each turning %d/%d of a turn, with kappa "
                "multiplier %.15g and tau multiplier %.15g",
                plan.request.repeats, plan.request.period, plan.result.turns, plan.request.repeats,
                plan.result.kappaMultiplier, plan.result.tauMultiplier);
  return text;
}
