/*
 * Measures a built ribbon and writes the measurements as text or JSON. For the specified
 * integrator, an observer keeps the kappa and tau values the build used; the report steps the
 * frame again from them and is refused if a station differs. For the accurate one, kappa and tau
 * are called again at the stations, unless the curve draws per step. The recording, the replay
 * positions and one running integral are file-level state, so there is one recording at a time.
 * The order is recordCurveValues(true), a build watched through reportObserver(), reportRibbon,
 * then reportText or reportJson.
 */
#include "tools/ribbon_report.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "curve/bound_curve.h"
#include "curve/curve_state.h"
#include "curve/custom_curve.h"

namespace {

// What the build used, step by step: kappa twice and tau, at the end of
// every step that shapes a station.
std::vector<double> kappaValues;
// One tau for every two kappas, so entry j belongs with kappaValues[2j] and kappaValues[2j + 1].
std::vector<double> tauValues;
int buildSteps = 0;  // of the build being recorded
// Decides only whether reportObserver hands out the recorder; the recorder itself does not look at
// it.
bool recording = false;

// n stations are joined by n - 1 steps, so a full recording of 5 steps holds 8 kappas and 4 taus.
// A build that stopped early leaves fewer and fails here.
bool buildComplete() {
  const std::size_t used = buildSteps > 0 ? static_cast<std::size_t>(buildSteps) - 1 : 0;
  return kappaValues.size() == 2 * used && tauValues.size() == used;
}

// Keeps what a build of the specified integrator used, for its report.
class ValueRecorder : public BuildObserver {
 public:
  // The old values go whichever integrator runs. After an accurate build buildSteps stays 0, so a
  // report for the specified integrator is refused instead of replaying an earlier build.
  void started(const BoundCurve&, Integrator integrator, int steps, double) override {
    kappaValues.clear();
    tauValues.clear();
    buildSteps = 0;
    on_ = integrator == Integrator::specified;
    if (on_) buildSteps = steps;
  }
  void station(int i, double, const FrenetFrame&, const StepValues& v) override {
    // Station 0's values were read by no step.
    if (!on_ || i == 0) return;
    // Tangent first, then normal: replayKappa hands the values out in this order, so it has to
    // match the order in which specifiedStep asks for them.
    kappaValues.push_back(v.kappaForTangent);
    kappaValues.push_back(v.kappaForNormal);
    tauValues.push_back(v.tau);
  }

 private:
  bool on_ = false;
};
ValueRecorder valueRecorder;

// Equal, or both not a number in the same places.
bool same(const Vector3& a, const Vector3& b) {
  // NaN compares unequal to itself, so without the second test a ribbon that ran into NaN could
  // never be confirmed by its own replay.
  auto eq = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
  return eq(a.x, b.x) && eq(a.y, b.y) && eq(a.z, b.z);
}

// NaN sticks: a NaN b is taken, and a NaN a is kept because b > a is then false. One broken frame
// therefore shows in the final drift.
double largestOf(double a, double b) {
  return b > a || std::isnan(b) ? b : a;
}

// Infinities and NaN print alike on every C library.
std::string number(double v, const char* format) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  // The longest double in %.17g, such as -1.7976931348623157e+308, takes 24 characters, so the
  // formats used here fit.
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

}  // namespace

// Switching either way drops the recording, so this has to come before the build whose report is
// wanted. Called between the build and a specified report, it makes reportRibbon return false.
void recordCurveValues(bool on) {
  recording = on;
  kappaValues.clear();
  tauValues.clear();
  buildSteps = 0;
}

BuildObserver* reportObserver() {
  return recording ? &valueRecorder : nullptr;
}

namespace {

// The recorded values handed out again in the order they were called.
std::size_t kappaRead = 0, tauRead = 0;
// The argument is ignored: the position in the recording decides the value. Past the end it gives
// NaN and leaves kappaRead at the size, which reportRibbon relies on for its last step and its
// final count.
double replayKappa(double) {
  return kappaRead < kappaValues.size() ? kappaValues[kappaRead++] : std::nan("");
}
double replayTau(double) {
  return tauRead < tauValues.size() ? tauValues[tauRead++] : std::nan("");
}

// Raises `drift` to the largest departure seen so far, so the caller passes the same variable for
// every station. Perpendicular axes with a tangent of length 1.001 give 0.001.
void frameDriftOf(const Vector3& T, const Vector3& N, const Vector3& B, double& drift) {
  const double d[] = {std::fabs(dot(T, N)), std::fabs(dot(T, B)), std::fabs(dot(N, B)),
                      std::fabs(length(T) - 1.0)};
  for (double x : d) drift = largestOf(drift, x);
}

// The integral of |kappa|, kept beside the report because RibbonReport's kappaIntegral is signed.
// reportRibbon clears it at the start and reads it for curves that draw per step.
double absoluteKappaIntegral = 0;

// Adds one step ending at s. The integrals take k1 alone, while the maxima look at both kappas: k1
// = 3, k2 = 0 and t = 4 give a turn rate of 5. Values that are not finite are kept out of the
// maxima but do enter the integrals.
void countValues(RibbonReport& r, double s, double h, double k1, double k2, double t) {
  r.kappaIntegral = r.kappaIntegral + h * k1;
  absoluteKappaIntegral += h * std::fabs(k1);
  r.tauIntegral = r.tauIntegral + h * t;
  for (double k : {k1, k2}) {
    if (std::fabs(k) > r.largestKappa && std::isfinite(k)) r.largestKappa = std::fabs(k);
    const double rate = std::sqrt(k * k + t * t);
    if (rate > r.largestTurnRate && std::isfinite(rate)) r.largestTurnRate = rate;
  }
  if (!std::isfinite(k1) || !std::isfinite(k2) || !std::isfinite(t)) {
    // Counts the step once, however many of its three values are bad; the old count of 0 marks the
    // first, whose s is kept.
    if (r.nonFinite++ == 0) r.firstNonFiniteAt = s;
  }
}

}  // namespace

// False means the ribbon could not be matched to the values behind it. The refusals at the top
// leave `r` as it was; a mismatch found during the replay leaves it partly filled, so `r` is to be
// used only after true.
bool reportRibbon(const BuiltRibbon& built, int steps, double stepSize, double width,
                  RibbonReport& r, Integrator integrator, CurveFunction kappa, CurveFunction tau,
                  BuildObserver* watch) {
  const RibbonStation* const stations = built.ribbon;
  const RibbonTurn& ribbonTurn = built.ribbonTurn;
  if (steps <= 0) return false;
  const bool replayed = integrator == Integrator::specified;
  // The replay needs a whole recording of exactly this many steps.
  if (replayed && (buildSteps != steps || !buildComplete())) return false;
  if (!replayed && (!kappa || !tau)) return false;
  // Clears the closing fields as well, and nothing below sets them, so a caller that wants them
  // reported fills them in afterwards.
  r = RibbonReport{};
  absoluteKappaIntegral = 0;
  r.integrator = integrator;
  r.steps = steps;
  r.stepSize = stepSize;
  const double h = stepSize;

  // Sums the straight chords between neighbouring stations; a single station gives 0.
  for (int i = 0; i + 1 < steps; ++i)
    r.length = r.length + length(subtract(stations[i + 1].centre, stations[i].centre));

  if (replayed) {
    // The frame of every station, stepped again by the build's own step from
    // the values the build was given: the same numbers, which the stations
    // confirm.
    kappaRead = tauRead = 0;
    FrenetFrame f = startFrame();
    double s = 0.0;
    for (int i = 0; i < steps; ++i) {
      const RibbonStation& station = stations[i];
      const Vector3 edge = add(f.position, scale(width, f.normal));
      // A rotation-minimising ribbon's edge is turned off N: its centre
      // line is the Frenet ribbon's all the same.
      const bool frenetEdge = ribbonTurn.frame == RibbonFrame::frenet;
      // The comparison is exact, so a different start frame or step size, or for a Frenet ribbon a
      // different width, can end the report here.
      if (!same(station.centre, f.position) ||
          (frenetEdge && (!same(station.edge, edge) || !same(station.normal, f.binormal))))
        return false;
      frameDriftOf(f.tangent, f.normal, f.binormal, r.frameDrift);
      StepValues v;
      // Runs for the last station too, where the recording is used up and the replay returns NaN.
      // That does no harm, as the resulting frame is neither compared nor counted.
      f = specifiedStep(f, s, h, replayKappa, replayTau, &v);
      // Moved on before counting, so a bad value is reported at the s of the station it shaped:
      // with h = 0.1, the first step's is 0.1.
      s = s + h;
      // The last step's frame is dropped by the build: it shapes no station,
      // and its values were not kept.
      if (i + 1 < steps) countValues(r, s, h, v.kappaForTangent, v.kappaForNormal, v.tau);
    }
    // Catches a step that asks for fewer values than the recorder kept for it, which would leave
    // some unread.
    if (kappaRead != kappaValues.size() || tauRead != tauValues.size()) return false;
  } else {
    // The accurate build's frames, as the stations hold them.
    for (int i = 0; i < steps; ++i) {
      const RibbonStation& station = stations[i];
      // The stations hold no tangent. The unit direction to the edge comes from dividing by the
      // width, and its cross product with the normal gives the tangent.
      const Vector3 N = scale(1.0 / width, subtract(station.edge, station.centre));
      frameDriftOf(cross(N, station.normal), N, station.normal, r.frameDrift);
    }
    // A curve that draws per step is not called again here, so its integrals, largest kappa and
    // count of bad steps stay 0 in this branch.
    const bool drawn = curveOf(kappa, tau).drawsPerStep();
    // Starts at 1 to match the replay, where station 0 adds nothing. With 4 stations and h = 0.5
    // the values are taken at 0.5, 1 and 1.5, each weighted by h, covering a length of 1.5.
    for (int i = 1; i < steps && !drawn; ++i) {
      const double k = kappa(i * h);
      countValues(r, i * h, h, k, k, tau(i * h));
    }
  }
  const double gap = length(subtract(stations[steps - 1].centre, stations[0].centre));
  // A ribbon of no length, or one whose length is NaN, gets 0 instead of a division. A gap of 0.2
  // over a length of 10 gives 0.02.
  r.closureError = r.length > 0 ? gap / r.length : 0.0;
  const CurveSamples* samples = curveOf(kappa, tau).samples;
  // This part reads the curve bound now, not anything stored in `built`, so the curve that was
  // built must still be bound when the report is made.
  if (boundCurveState().curveParams.kappaSource == CurveSource::parametric) {
    r.parametric = true;
    r.parametricStopped = boundCurveState().parametricArc.stopped();
    const FrenetFrame start = startFrame();
    const ParametricPlacement place =
        placeParametric(boundCurveState().parametricCurve, start.position, start.tangent,
                        start.normal, start.binormal);
    double largest = 0.0;
    for (int i = 0; i < steps; ++i) {
      const double s = i * h;
      // Beyond the end of the arc there is no point of r(t) to compare with.
      if (s > boundCurveState().parametricArc.length()) break;
      const Vector3 on = place.apply(
          parametricPoint(boundCurveState().parametricCurve, boundCurveState().parametricArc.tAt(s))
              .r);
      const double d = length(subtract(stations[i].centre, on));
      if (!(d <= largest)) largest = d;
    }
    r.parametricDistance = largest;
  }
  // The address tells whether this curve uses the bound samples. factsText notes a mismatch above
  // half a step: with step size 0.1 and a length of 10, samples ending at 9.9 are noted, at 9.96
  // not.
  if (samples == &boundCurveState().curveSamples && samples->s.size() > 1) {
    r.sampled = true;
    r.samplesEnd = samples->s.back();
  }
  // One bad value leaves the facts at their defaults; both output functions then omit them by
  // testing nonFinite.
  if (kappa && tau && r.nonFinite == 0) {
    r.facts =
        curveFacts(stations, steps, stepSize, width, kappa, tau, integrator, ribbonTurn, watch);
    // The Random type's totals are of the values the build drew.
    if (replayed && curveOf(kappa, tau).drawsPerStep()) {
      r.facts.totalCurvature = absoluteKappaIntegral;
      r.facts.totalTorsion = r.tauIntegral;
      r.facts.twist = ribbonTwist(r.tauIntegral, ribbonTurn);
      // Follows the twist just replaced; the writhe depends on the stations alone and is kept.
      r.facts.linking = r.facts.twist + r.facts.writhe;
    }
    // The check sees what lies between the stations too.
    if (r.facts.largestTurnRate > r.largestTurnRate) r.largestTurnRate = r.facts.largestTurnRate;
  }
  // Has to follow the raise of largestTurnRate above. A step size of 0.1 and a rate of 6 give 0.6
  // rad, over the 0.5 rad named in the warning.
  r.largestStepAngle = h * r.largestTurnRate;
  return true;
}

namespace {

const char* integratorName(Integrator i) {
  return i == Integrator::accurate ? "accurate" : "specified";
}

// Whether the report warns that the ribbon is too coarse to trust: for the
// specified integrator where a step turns the frame too far; for the
// accurate one, whose stations lie on the curve at any step, where its own
// estimate does not hold or is above a millionth.
bool tooCoarse(const RibbonReport& r) {
  if (r.integrator != Integrator::accurate) return r.largestStepAngle > coarseStepAngle;
  // Bad values have a warning of their own, and without an estimate there is nothing to judge by.
  if (r.nonFinite || !r.facts.errorKnown) return false;
  // Written as a negated <= so that a NaN estimate counts as too coarse.
  return !r.facts.estimateHolds || !(r.facts.errorEstimate <= accurateTrustLimit);
}

std::string factsText(const RibbonReport& r) {
  const CurveFacts& f = r.facts;
  if (r.nonFinite) return "";
  std::string t;
  t += "numbers of the curve:\n";
  t += "integrator: " + std::string(integratorName(r.integrator)) + "\n";
  t += "arc length of the curve, (steps - 1) times the step size: " + number(f.length, "%.6g") +
       "\n";
  // Where the samples and the drawing part: the one is not the other's curve.
  if (r.sampled && std::fabs(r.samplesEnd - f.length) > 0.5 * r.stepSize)
    t += "note: the samples go from s = 0 to " + number(r.samplesEnd, "%.6g") +
         ", the ribbon is drawn from s = 0 to " + number(f.length, "%.6g") + "\n";
  t += "total curvature, the integral of |kappa| over the curve: " +
       number(f.totalCurvature, "%.6g") +
       " (a closed curve has at least 2 pi = 6.28319, a knotted one more than 4 pi = 12.5664)\n";
  t += "total torsion, the integral of tau over the curve: " +
       valueAbove(f.totalTorsion, f.torsionBound) + "\n";
  if (f.frame == RibbonFrame::frenet)
    t += "twist of the ribbon: " + valueAbove(f.twist, f.twistBound) +
         " (total torsion over 2 pi)\n";
  else
    t += std::string("ribbon: rotation-minimising") +
         (f.frame == RibbonFrame::closedBishop ? ", closed on a closed curve" : "") +
         "\ntwist of the ribbon: " + valueAbove(f.twist, f.twistBound) + " (" +
         twistMeaning(f) + ")\n";
  if (f.writheKnown)
    t += "writhe of the stations' polygon: " + valueAbove(f.writhe, f.writheBound) + "\n";
  else
    t += "writhe of the stations' polygon: not computed above " + std::to_string(writheLimit) +
         " stations\n";
  t += "end gap: " + number(f.endGap, "%.3g") + ", angle between the first and the last frame: " +
       number(f.frameAngle, "%.3g") + " rad\n";
  if (f.closed && f.frame != RibbonFrame::frenet)
    t += "holonomy: the rotation-minimising ribbon's ends meet turned by " +
         number(f.holonomy, "%.9g") + " rad" +
         (f.ribbonClosed ? ", spread evenly along the ribbon; its " + closedRibbonEnds(f) + "\n"
                         : std::string("\n"));
  // The linking number needs both a closed ribbon and a computed writhe: a twist of 1.25 and a
  // writhe of 0.75 make 2. A closed curve lacking either gets the bare word below, and an open one
  // no line.
  if (f.ribbonClosed && f.writheKnown) {
    t += "closed: linking number " + std::to_string(f.linkingNumber) +
         " (of the ribbon's centre line and edge; twist + writhe = " +
         valueAbove(f.linking, f.writheBound + f.torsionBound) + ")\n";
    if (f.linkingCoarse)
      t += "note: the stations are too coarse to stand for the smooth ribbon: its linking "
           "number may differ; make the step size smaller\n";
  } else if (f.closed) {
    t += "closed\n";
  }
  // A NaN estimate means a check was due but gave no number, so it is caught first and its cause
  // printed in place of "nan".
  if (f.errorKnown && std::isnan(f.errorEstimate)) {
    t += f.substepLimitReached
             ? "estimated distance from the true curve: not known (the substep limit was "
               "reached: the estimate does not hold; make the step size smaller)\n"
             : "estimated distance from the true curve: not known (the run to check it "
               "against would take too many pieces)\n";
  } else if (f.errorKnown) {
    t += "estimated distance from the true curve: " + number(f.errorEstimate, "%.3g") +
         (r.integrator == Integrator::accurate
              ? " (against a tighter run of the same curve)\n"
              : " (against the accurate integrator at the same stations)\n");
    if (!f.unsmooth.empty()) t += f.unsmooth + ": the estimate does not hold\n";
    // The limit has advice of its own; the plain sentence is left for an estimate that fails with
    // neither reason given.
    if (f.substepLimitReached)
      t += "the substep limit was reached: the estimate does not hold; make the step size "
           "smaller\n";
    else if (!f.estimateHolds && f.unsmooth.empty())
      t += "the estimate does not hold\n";
  } else {
    t += "estimated distance from the true curve: none (the Random type has no single true "
         "curve)\n";
  }
  if (r.parametric) {
    t += "largest distance of the stations from r(t), laid on the ribbon's start: " +
         number(r.parametricDistance, "%.3g") + "\n";
    if (!r.parametricStopped.empty()) t += "note: " + r.parametricStopped + ": the curve ends there\n";
  }
  return t;
}

}  // namespace

std::string reportText(const RibbonReport& r) {
  std::string t;
  t += "steps: " + std::to_string(r.steps) + ", step size: " + number(r.stepSize, "%.6g") + "\n";
  t += "length: " + number(r.length, "%.6g") + "\n";
  t += "integral of kappa: " + number(r.kappaIntegral, "%.6g") + "\n";
  t += "integral of tau: " + number(r.tauIntegral, "%.6g") + "\n";
  t += "largest step angle: " + number(r.largestStepAngle, "%.6g") +
       " rad (step size times the largest sqrt(kappa^2 + tau^2), " +
       number(r.largestTurnRate, "%.6g") + ")\n";
  t += "frame drift from orthonormal: " + number(r.frameDrift, "%.3g") + "\n";
  t += "closure error: " + number(r.closureError, "%.6g") +
       " (gap between the first and the last station over the length)\n";
  t += factsText(r);
  if (r.closing) t += r.closingLine + "\n";
  // The same test feeds the JSON key tooCoarse, so both outputs agree.
  if (tooCoarse(r))
    t += r.integrator == Integrator::accurate
             ? "warning: the estimated distance from the true curve does not hold or is above "
               "1e-06: the ribbon is too coarse to trust; make the step size smaller\n"
             : "warning: the largest step angle is above 0.5 rad: the ribbon is too coarse to "
               "trust; make the step size smaller\n";
  if (r.nonFinite)
    t += "warning: at " + std::to_string(r.nonFinite) +
         " steps the curvature or the torsion is no finite number, the first at s = " +
         number(r.firstNonFiniteAt, "%.6g") + "\n";
  return t;
}

namespace {

// 17 significant digits let a double be read back exactly. JSON has no infinity or NaN, so these
// become null.
std::string jsonNumber(double v) {
  return std::isfinite(v) ? number(v, "%.17g") : "null";
}

}  // namespace

// Writes one object on one line. Every key after the first brings its own leading comma, so
// optional keys can be left out without breaking the syntax.
std::string reportJson(const RibbonReport& r) {
  std::string j = "{";
  j += "\"steps\":" + std::to_string(r.steps);
  j += ",\"stepSize\":" + jsonNumber(r.stepSize);
  j += ",\"length\":" + jsonNumber(r.length);
  j += ",\"kappaIntegral\":" + jsonNumber(r.kappaIntegral);
  j += ",\"tauIntegral\":" + jsonNumber(r.tauIntegral);
  j += ",\"largestKappa\":" + jsonNumber(r.largestKappa);
  j += ",\"largestStepAngle\":" + jsonNumber(r.largestStepAngle);
  j += std::string(",\"tooCoarse\":") + (tooCoarse(r) ? "true" : "false");
  j += ",\"frameDrift\":" + jsonNumber(r.frameDrift);
  j += ",\"closureError\":" + jsonNumber(r.closureError);
  j += ",\"nonFiniteSteps\":" + std::to_string(r.nonFinite);
  if (r.nonFinite) j += ",\"firstNonFiniteAt\":" + jsonNumber(r.firstNonFiniteAt);
  j += std::string(",\"integrator\":\"") + integratorName(r.integrator) + "\"";
  // With bad values the keys in this block are absent, not null, so a reader checks nonFiniteSteps
  // first.
  if (!r.nonFinite) {
    const CurveFacts& f = r.facts;
    j += ",\"curveLength\":" + jsonNumber(f.length);
    if (r.sampled) j += ",\"samplesEnd\":" + jsonNumber(r.samplesEnd);
    if (r.parametric) j += ",\"parametricDistance\":" + jsonNumber(r.parametricDistance);
    j += ",\"totalCurvature\":" + jsonNumber(f.totalCurvature);
    j += ",\"totalTorsion\":" + jsonNumber(valueOrZero(f.totalTorsion, f.torsionBound));
    j += ",\"totalTorsionBound\":" + jsonNumber(f.torsionBound);
    if (f.frame != RibbonFrame::frenet)
      j += std::string(",\"frame\":\"") + frameOptionName(f.frame) + "\"";
    j += ",\"twist\":" + jsonNumber(valueOrZero(f.twist, f.twistBound));
    j += ",\"writhe\":" +
         (f.writheKnown ? jsonNumber(valueOrZero(f.writhe, f.writheBound)) : std::string("null"));
    j += ",\"endGap\":" + jsonNumber(f.endGap);
    j += ",\"frameAngle\":" + jsonNumber(f.frameAngle);
    j += std::string(",\"closed\":") + (f.closed ? "true" : "false");
    if (f.frame != RibbonFrame::frenet && f.closed) {
      j += ",\"holonomy\":" + jsonNumber(f.holonomy);
      j += std::string(",\"ribbonClosed\":") + (f.ribbonClosed ? "true" : "false");
      if (f.ribbonClosed) j += ",\"ribbonEndsApart\":" + jsonNumber(f.ribbonEndsApart);
    }
    if (f.ribbonClosed && f.writheKnown) {
      j += ",\"linkingNumber\":" + std::to_string(f.linkingNumber);
      j += ",\"twistPlusWrithe\":" + jsonNumber(valueOrZero(f.linking, f.writheBound + f.torsionBound));
      j += std::string(",\"linkingTooCoarse\":") + (f.linkingCoarse ? "true" : "false");
    }
    j += ",\"errorEstimate\":" + (f.errorKnown ? jsonNumber(f.errorEstimate) : std::string("null"));
    // Written even without an estimate, and then false.
    j += std::string(",\"estimateHolds\":") + (f.errorKnown && f.estimateHolds ? "true" : "false");
    if (f.errorKnown && !f.unsmooth.empty()) j += ",\"notSmooth\":\"" + f.unsmooth + "\"";
    j += std::string(",\"substepLimitReached\":") + (f.substepLimitReached ? "true" : "false");
  }
  if (r.closing) {
    j += ",\"closingPeriods\":" + std::to_string(r.closingRepeats);
    j += ",\"closingPeriod\":" + jsonNumber(r.closingPeriod);
    j += ",\"kappaMultiplier\":" + jsonNumber(r.kappaMultiplier);
    j += ",\"tauMultiplier\":" + jsonNumber(r.tauMultiplier);
  }
  j += "}\n";
  return j;
}
