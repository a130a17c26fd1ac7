#include "ribbon/curve_facts.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <vector>

#include "curve/bound_curve.h"
#include "curve/curve_params.h"
#include "curve/custom_curve.h"
#include "curve/formula.h"
#include "ribbon/accurate_step.h"
#include "ribbon/build_observer.h"

namespace {

constexpr double pi = 3.14159265358979323846;

std::string arcLength(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", s);
  return text;
}

}  // namespace

NonFiniteSteps findNonFinite(CurveFunction f, int steps, double h) {
  NonFiniteSteps r;
  if (drawsPerStep(f)) return r;
  for (int i = 1; i < steps; ++i) {
    // Past the largest arc length a double holds, s itself is undefined:
    // that is the step size's fault, not the function's.
    if (!std::isfinite(i * h)) break;
    if (std::isfinite(f(i * h))) {
      // Set once, at the first finite value after the first failure. With failures at steps 3, 4
      // and 7 the result is first 3, count 3, finiteAgain 5: a later gap adds to the count but
      // does not move finiteAgain.
      if (r.count && !r.finiteAgain) r.finiteAgain = i;
    } else {
      if (!r.count) r.first = i;
      ++r.count;
    }
  }
  return r;
}

std::string nonFiniteMessage(const char* name, const NonFiniteSteps& w, double h) {
  std::string m = std::string(name) + " is not a finite number at s = " + arcLength(w.first * h);
  const int more = w.count - 1;
  std::string detail;
  if (more > 0) detail = "and at " + std::to_string(more) + (more == 1 ? " more step" : " more steps");
  if (w.finiteAgain) {
    if (!detail.empty()) detail += "; ";
    detail += "first finite again at s = " + arcLength(w.finiteAgain * h);
  } else if (more > 0) {
    // No finite value followed the first failure, so the failures run on to the last step scanned.
    // A single failure at the last step gets no bracket at all.
    detail += ", to the end";
  }
  if (!detail.empty()) m += " (" + detail + ")";
  return m;
}

std::string curveUndefinedMessage(CurveFunction kappa, CurveFunction tau, int steps, double h) {
  const NonFiniteSteps k = findNonFinite(kappa, steps, h);
  const NonFiniteSteps t = findNonFinite(tau, steps, h);
  // On a tie kappa is the one named, since a message speaks of one function only.
  if (k.found() && (!t.found() || k.first <= t.first)) return nonFiniteMessage("kappa", k, h);
  if (t.found()) return nonFiniteMessage("tau", t, h);
  return "";
}

int lastDefinedStation(CurveFunction kappa, CurveFunction tau, int steps, double h) {
  const NonFiniteSteps k = findNonFinite(kappa, steps, h);
  const NonFiniteSteps t = findNonFinite(tau, steps, h);
  // The scan starts at step 1, so first - 1 is never below station 0. With steps = 10, kappa
  // failing at 4 and tau at 6, first becomes 4 and the answer is station 3.
  int first = steps;  // the first step whose values are not finite
  if (k.found() && k.first < first) first = k.first;
  if (t.found() && t.first < first) first = t.first;
  // The values at s = i h shape station i (its frame, and the next point):
  // the stations before it are defined.
  return first < steps ? first - 1 : steps - 1;
}

double stepTurn(double h, double kappa, double tau) {
  // The length of the Darboux vector times the step: h = 0.1, kappa = 3, tau = 4 turn the frame by
  // 0.5 rad. The absolute value keeps the turn positive for a negative h.
  return std::fabs(h) * std::sqrt(kappa * kappa + tau * tau);
}

double largestStepTurn(CurveFunction kappa, CurveFunction tau, int steps, double h) {
  double largest = 0;
  if (drawsPerStep(kappa) || drawsPerStep(tau)) return largest;
  for (int i = 1; i < steps; ++i) {
    const double turn = stepTurn(h, kappa(i * h), tau(i * h));
    // Undefined steps are passed over, so the result stays finite; curveUndefinedMessage is what
    // reports them.
    if (std::isfinite(turn) && turn > largest) largest = turn;
  }
  return largest;
}

namespace {

// The solid angle under which segment p1p2 sees segment p3p4, signed by
// their crossing: each pair's share of the Gauss integral. False where they
// touch or lie in one line (no solid angle).
bool signedSolidAngle(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4,
                      double& signedOmega, double& omega) {
  auto unitCross = [](const Vector3& a, const Vector3& b, bool& ok) {
    Vector3 c = cross(a, b);
    const double l = length(c);
    ok = l > 1e-300;
    return ok ? scale(1.0 / l, c) : c;
  };
  auto arcsine = [](double x) { return std::asin(x < -1.0 ? -1.0 : x > 1.0 ? 1.0 : x); };
  const Vector3 r13 = subtract(p3, p1), r14 = subtract(p4, p1);
  const Vector3 r23 = subtract(p3, p2), r24 = subtract(p4, p2);
  bool a, b, c, d;
  const Vector3 n1 = unitCross(r13, r14, a), n2 = unitCross(r14, r24, b);
  const Vector3 n3 = unitCross(r24, r23, c), n4 = unitCross(r23, r13, d);
  if (!(a && b && c && d)) return false;
  omega = arcsine(dot(n1, n2)) + arcsine(dot(n2, n3)) + arcsine(dot(n3, n4)) + arcsine(dot(n4, n1));
  const double side = dot(cross(subtract(p4, p3), subtract(p2, p1)), r13);
  signedOmega = side > 0 ? omega : side < 0 ? -omega : 0.0;
  return true;
}

}  // namespace

double polygonWrithe(const Vector3* p, int count, bool loop, double* magnitude) {
  // Each pair of segments adds the solid angle under which one sees the
  // other, signed by their crossing; adjacent segments add nothing.
  double sum = 0;
  for (int i = 0; i + 1 < count; ++i)
    for (int j = i + 2; j + 1 < count; ++j) {
      if (loop && i == 0 && j + 2 == count) continue;  // they meet at the first point
      double signedOmega = 0.0, omega = 0.0;
      if (!signedSolidAngle(p[i], p[i + 1], p[j], p[j + 1], signedOmega, omega)) continue;
      sum += signedOmega;
      if (magnitude) *magnitude += std::fabs(omega);
    }
  if (magnitude) *magnitude *= 2.0 / (4.0 * pi);
  return 2.0 * sum / (4.0 * pi);
}

double polygonLinking(const Vector3* a, const Vector3* b, int count) {
  double sum = 0;
  for (int i = 0; i + 1 < count; ++i)
    for (int j = 0; j + 1 < count; ++j) {
      double signedOmega = 0.0, omega = 0.0;
      if (signedSolidAngle(a[i], a[i + 1], b[j], b[j + 1], signedOmega, omega)) sum += signedOmega;
    }
  return sum / (4.0 * pi);
}

namespace {

// Where one formula's seams change sign on the grid: the arc length of the
// first change, found to rounding between the two grid points; -1: none.
double firstSeam(const Formula& f, double length, double resolution) {
  constexpr int most = 64;
  double before[most], after[most];
  // Not more than four million points, and at least 64.
  double points = std::ceil(length * resolution);
  if (points > 4e6) points = 4e6;
  if (points < 64) points = 64;
  const long n = static_cast<long>(points);
  const int count = f.unsmoothArguments(0.0, before, most);
  if (count == 0) return -1.0;
  // A change of sign, or a landing on zero; leaving a zero is the landing's
  // (or the start's, where the curve begins at the seam: no harm there).
  auto changes = [](double x, double y) { return (x < 0 && y >= 0) || (x > 0 && y <= 0); };
  double previous = 0.0;
  for (long i = 1; i <= n; ++i) {
    const double s = length * static_cast<double>(i) / static_cast<double>(n);
    f.unsmoothArguments(s, after, most);
    for (int k = 0; k < count; ++k) {
      if (!changes(before[k], after[k])) continue;
      // Halved down to rounding: the change lies in [lo, hi].
      double lo = previous, hi = s;
      double low[most];
      f.unsmoothArguments(lo, low, most);
      for (int r = 0; r < 80 && hi - lo > 0; ++r) {
        const double mid = lo + 0.5 * (hi - lo);
        if (mid <= lo || mid >= hi) break;
        double m[most];
        f.unsmoothArguments(mid, m, most);
        if (changes(low[k], m[k]))
          hi = mid;
        else {
          lo = mid;
          for (int j = 0; j < count; ++j) low[j] = m[j];
        }
      }
      return 0.5 * (lo + hi);
    }
    for (int k = 0; k < count; ++k) before[k] = after[k];
    previous = s;
  }
  return -1.0;
}

}  // namespace

std::string unsmoothPlace(CurveFunction kappa, CurveFunction tau, double length,
                          double resolution) {
  if (!(length > 0) || !std::isfinite(length)) return "";
  double at = -1.0;
  const char* name = nullptr;
  if (const Formula* k = formulaBehind(kappa)) {
    at = firstSeam(*k, length, resolution);
    if (at >= 0) name = "kappa";
  }
  if (const Formula* t = formulaBehind(tau)) {
    const double tauAt = firstSeam(*t, length, resolution);
    if (tauAt >= 0 && (!name || tauAt < at)) {
      at = tauAt;
      name = "tau";
    }
  }
  if (!name) return "";
  return std::string(name) + " is not smooth near s = " + arcLength(at);
}

double valueOrZero(double value, double bound) {
  return std::fabs(value) < bound ? 0.0 : value;
}

std::string valueAbove(double value, double bound, const char* format) {
  if (std::fabs(value) < bound) {
    // The bound up to the next power of ten.
    int exponent = static_cast<int>(std::ceil(std::log10(bound)));
    if (std::pow(10.0, exponent - 1) >= bound) --exponent;
    const double power = std::pow(10.0, exponent);
    char text[48];
    std::snprintf(text, sizeof text, "0 (below %.0e)", power);
    // "1e-15", not "1e-15" with a padded exponent on any C library.
    std::string t = text;
    const std::size_t e = t.find("e-0");
    if (e != std::string::npos) t.erase(e + 2, 1);
    const std::size_t ep = t.find("e+0");
    if (ep != std::string::npos) t.erase(ep + 2, 1);
    const std::size_t plus = t.find("e+");
    if (plus != std::string::npos) t.erase(plus + 1, 1);
    return t;
  }
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

double frameAngle(const RibbonStation& a, const RibbonStation& b, double width) {
  auto axes = [width](const RibbonStation& s, Vector3 out[3]) {
    // Undoes how the stations were laid out: the edge is width along N from the centre and the
    // stored normal is B, so N x B gives T back. The width must not be zero.
    out[1] = scale(1.0 / width, subtract(s.edge, s.centre));
    out[2] = s.normal;
    out[0] = cross(out[1], out[2]);
  };
  Vector3 u[3], v[3];
  axes(a, u);
  axes(b, v);
  // trace(V U^T) = 1 + 2 cos(angle)
  const double trace = dot(u[0], v[0]) + dot(u[1], v[1]) + dot(u[2], v[2]);
  // Near 0 the cosine loses the angle; the sine (half the size of the
  // rotation's skew part) keeps it.
  Vector3 skew(0, 0, 0);
  for (int i = 0; i < 3; ++i) skew = add(skew, cross(u[i], v[i]));
  const double sine = 0.5 * length(skew);
  // For a turn of 1e-9 rad the cosine rounds to exactly 1, but the sine still holds 1e-9. The sine
  // is never negative, so atan2 stays within 0 to pi.
  return std::atan2(sine, 0.5 * (trace - 1.0));
}

double integrateOverSteps(CurveFunction f, int steps, double h, bool absolute) {
  static const double node[3] = {0.5 - 0.3872983346207417, 0.5, 0.5 + 0.3872983346207417};
  static const double weight[3] = {5.0 / 18.0, 8.0 / 18.0, 5.0 / 18.0};
  double sum = 0;
  for (int i = 0; i + 1 < steps; ++i)
    for (int j = 0; j < 3; ++j) {
      const double v = f((i + node[j]) * h);
      // The weights add up to 1, so a constant f gives f * h per step; polynomials up to degree
      // five come out exact apart from rounding.
      sum += weight[j] * h * (absolute ? std::fabs(v) : v);
    }
  return sum;
}

double largestDistance(const RibbonStation* stations, int steps, double h, FrenetStepper step,
                       CurveFunction kappa, CurveFunction tau, int refine) {
  if (refine < 1) refine = 1;
  FrenetFrame f = startFrame();
  const double small = h / refine;
  double s = 0, worst = 0;
  for (int i = 0; i < steps; ++i) {
    // Compared before stepping: station i is held against the frame after i * refine small steps,
    // and station 0 against the start frame.
    const double d = length(subtract(stations[i].centre, f.position));
    // Written this way round so that a distance that is NaN is taken as well; d > worst would drop
    // it.
    if (!(d <= worst)) worst = d;
    for (int r = 0; r < refine; ++r) {
      f = step(f, s, small, kappa, tau);
      s = s + small;
    }
  }
  return worst;
}

namespace {

// The pieces a unit of length the reference run and the search for seams
// take, so that they see what lies between the stations and between the
// nodes: 1024, fewer on a long curve (2 million pieces in all at most).
double resolutionFor(double length) {
  const double most = 2e6;
  return length * 1024.0 > most ? most / length : 1024.0;
}

}  // namespace

double ribbonTwist(double totalTorsion, const RibbonTurn& turn) {
  switch (turn.frame) {
    case RibbonFrame::frenet:
      return totalTorsion / (2.0 * pi);
    case RibbonFrame::bishop:
      return 0.0;
    case RibbonFrame::closedBishop:
      return turn.ribbonClosed ? -turn.holonomy / (2.0 * pi) : 0.0;
  }
  return 0.0;
}

CurveFacts curveFacts(const RibbonStation* stations, int steps, double h, double width,
                      CurveFunction kappa, CurveFunction tau, Integrator integrator,
                      const RibbonTurn& turn, BuildObserver* watch) {
  CurveFacts c;
  if (steps <= 0) return c;
  // The two runs over the stations: the build's steps again, then the
  // reference run, each half of the work.
  const bool twoRuns = integrator == Integrator::accurate;
  auto stop = [&](int i, int run) {
    if (!watch || i == 0 || i % stationsBetweenAsks != 0) return false;
    const int done = twoRuns ? (run * steps + i) / 2 : i;
    if (watch->goOn(done, steps)) return false;
    c = CurveFacts{};
    c.stopped = true;
    return true;
  };
  c.length = (steps - 1) * h;
  const bool drawn = drawsPerStep(kappa) || drawsPerStep(tau);
  AccurateTally tally;
  double reference = 0;  // the largest distance of the stations from the reference run
  bool referenced = false;
  if (!drawn && integrator == Integrator::accurate) {
    // The build's own steps, again, to learn whether one of them ran out
    // of substeps.
    FrenetFrame f = startFrame();
    double s = 0;
    bool limit = false;
    for (int i = 0; i + 1 < steps; ++i, s = s + h) {
      if (stop(i, 0)) return c;
      f = accurateStepNoting(f, s, h, kappa, tau, limit);
    }
    c.substepLimitReached = limit;
  }
  if (!drawn && !c.substepLimitReached) {
    // A run that shares no node and no piece with the one it checks,
    // tighter, and fine enough to see what lies between the stations and
    // between the build's nodes: its distance from the stations is the
    // estimate; its pieces give the totals and the largest turn rate. It
    // gives up past a number of pieces that would take seconds.
    const double resolution = resolutionFor(std::fabs(c.length));
    const long most = 8000000L + 64L * steps;
    FrenetFrame f = startFrame();
    double s = 0;
    referenced = true;
    for (int i = 0; i < steps; ++i) {
      if (stop(i, twoRuns ? 1 : 0)) return c;
      const double d = length(subtract(stations[i].centre, f.position));
      if (!(d <= reference)) reference = d;
      if (i + 1 == steps) break;
      if (tally.pieces > most) {
        referenced = false;
        break;
      }
      // Station i + 1 at (i + 1) h, so that the totals are over the arc
      // length the report names.
      const double next = (i + 1) * h;
      f = referenceStep(f, s, next, kappa, tau, resolution, tally);
      s = next;
    }
  }
  if (referenced) {
    c.totalCurvature = tally.absoluteKappa.value();
    c.totalTorsion = tally.tau.value();
    // The careful sum rounds by at most about twice the unit roundoff times
    // the sum of its terms' sizes.
    c.torsionBound = 2.0 * DBL_EPSILON * tally.roundingScale;
    c.largestTurnRate = tally.largestRate;
  } else if (!drawn) {
    // Three Gauss nodes a step, as far as they go.
    c.totalCurvature = integrateOverSteps(kappa, steps, h, true);
    c.totalTorsion = integrateOverSteps(tau, steps, h, false);
    c.largestTurnRate = h != 0 ? largestStepTurn(kappa, tau, steps, h) / std::fabs(h) : 0.0;
  } else {
    // One value per step, as the builds use them; these calls draw anew.
    for (int i = 1; i < steps; ++i) {
      c.totalCurvature += h * std::fabs(kappa(i * h));
      c.totalTorsion += h * tau(i * h);
    }
  }
  c.frame = turn.frame;
  c.twist = ribbonTwist(c.totalTorsion, turn);
  c.twistBound = turn.frame == RibbonFrame::frenet ? c.torsionBound / (2.0 * pi) : 0.0;
  c.endGap = length(subtract(stations[steps - 1].centre, stations[0].centre));
  c.frameAngle = frameAngle(stations[0], stations[steps - 1], width);
  if (turn.frame == RibbonFrame::frenet) {
    c.closed = steps > 2 && c.endGap < closedTolerance && c.frameAngle < closedTolerance;
    c.ribbonClosed = c.closed;
  } else {
    // The build saw whether the curve's own frame came back.
    c.closed = turn.curveClosed;
    c.holonomy = turn.holonomy;
    c.ribbonClosed = turn.ribbonClosed;
  }
  c.ribbonEndsApart =
      std::fmax(c.endGap, length(subtract(stations[steps - 1].edge, stations[0].edge)));
  if (steps <= writheLimit) {
    std::vector<Vector3> points(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) points[i] = stations[i].centre;
    if (c.closed) points[steps - 1] = points[0];
    double magnitude = 0;
    c.writhe = polygonWrithe(points.data(), steps, c.closed, &magnitude);
    // Its pairs' solid angles, each good to a few units of rounding, add up
    // with the rounding of their sum.
    c.writheBound = 8.0 * DBL_EPSILON * magnitude * std::sqrt(static_cast<double>(steps));
    c.writheKnown = true;
    if (c.ribbonClosed) {
      std::vector<Vector3> edges(static_cast<std::size_t>(steps));
      for (int i = 0; i < steps; ++i) edges[i] = stations[i].edge;
      edges[steps - 1] = edges[0];
      const double linking = polygonLinking(points.data(), edges.data(), steps);
      c.linkingNumber = std::isfinite(linking) ? std::lround(linking) : 0;
    }
  }
  c.linking = c.twist + c.writhe;
  if (!drawn) {
    c.errorKnown = true;
    c.unsmooth = unsmoothPlace(kappa, tau, c.length, resolutionFor(std::fabs(c.length)));
    c.errorEstimate = referenced ? reference : std::nan("");
    c.estimateHolds = referenced && !c.substepLimitReached && !tally.limitReached &&
                      tally.finite && c.unsmooth.empty() && std::isfinite(reference);
  } else {
    c.estimateHolds = false;
  }
  if (c.ribbonClosed && c.writheKnown)
    c.linkingCoarse = (!drawn && h * c.largestTurnRate > 0.5) ||
                      !(std::fabs(c.linking - static_cast<double>(c.linkingNumber)) <= 0.1);
  return c;
}

namespace {

std::string shown(double v, const char* format = "%.6g") {
  // Spelled out by hand because the C library's text for these values differs between platforms.
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

}  // namespace

// A multiple of pi, its number and "pi" joined by a no-break space (UTF-8),
// so that a box wrapping the line never parts them.
#define SPIRELLE_PI_TIMES(n) n "\xC2\xA0pi"

std::string twistMeaning(const CurveFacts& f) {
  switch (f.frame) {
    case RibbonFrame::frenet:
      return "the total torsion over " SPIRELLE_PI_TIMES("2");
    case RibbonFrame::bishop:
      return "the rotation-minimising ribbon does not turn about its curve";
    case RibbonFrame::closedBishop:
      return f.ribbonClosed ? "the holonomy taken back, over " SPIRELLE_PI_TIMES("2")
                            : "the rotation-minimising ribbon does not turn about its curve";
  }
  return "";
}

std::string closedRibbonEnds(const CurveFacts& f) {
  if (f.ribbonEndsApart < seamTolerance)
    return "ends meet (" + shown(f.ribbonEndsApart, "%.2g") + " apart)";
  return "ends are " + shown(f.ribbonEndsApart, "%.2g") +
         " apart (the curve itself closes only that nearly)";
}

std::string curveFactsText(const CurveFacts& f, Integrator integrator) {
  // First which integrator drew the ribbon, and how near the true curve.
  std::string t = integrator == Integrator::accurate
                      ? "Integrator: accurate"
                      : "Integrator: the program's own stepping";
  if (f.errorKnown)
    t += ", about " + shown(f.errorEstimate, "%.3g") + " from the true curve\n";
  else
    t += " (the Random type has no single true curve)\n";
  t += "Length = " + shown(f.length) + "\n";
  t += "Total curvature = " + shown(f.totalCurvature) + " (a closed curve has at least " +
       SPIRELLE_PI_TIMES("2") " = 6.283, a knotted one more than " SPIRELLE_PI_TIMES("4") +
       " = 12.566)\n";
  t += "Total torsion = " + valueAbove(f.totalTorsion, f.torsionBound) + "\n";
  t += "Twist = " + valueAbove(f.twist, f.twistBound) + " (" + twistMeaning(f) + ")\n";
  t += "Writhe = " +
       (f.writheKnown ? valueAbove(f.writhe, f.writheBound)
                      : "not computed above " + std::to_string(writheLimit) + " stations") +
       " (of the stations' polygon)\n";
  t += "End gap = " + shown(f.endGap, "%.3g") +
       ", angle between the first and the last frame = " + shown(f.frameAngle, "%.3g") +
       " rad\n";
  if (f.closed && !f.ribbonClosed)
    t += "Closed curve: the ribbon's ends meet turned by the holonomy angle " +
         shown(f.holonomy, "%.6g") + " rad (close the ribbon to spread it along it)\n";
  if (f.closed && f.frame == RibbonFrame::closedBishop && f.ribbonClosed)
    t += "Closed ribbon: the holonomy angle " + shown(f.holonomy, "%.6g") +
         " rad spread evenly along it\nThe ribbon's " + closedRibbonEnds(f) + "\n";
  if (f.ribbonClosed && f.writheKnown) {
    t += "Closed: linking number " + std::to_string(f.linkingNumber) +
         " (of the ribbon's centre line and edge; twist + writhe = " +
         valueAbove(f.linking, f.writheBound + f.torsionBound) + ")\n";
    if (f.linkingCoarse)
      t += "The stations are too coarse to stand for the smooth ribbon: its linking number may "
           "differ\n";
  } else if (f.closed) {
    t += "Closed\n";
  }
  if (f.errorKnown && std::isnan(f.errorEstimate)) {
    t += f.substepLimitReached
             ? "Distance from the true curve: not known (the substep limit was reached: the "
               "estimate does not hold)"
             : "Distance from the true curve: not known (the run to check it against would "
               "take too many pieces)";
  } else if (f.errorKnown) {
    t += "Distance from the true curve: about " + shown(f.errorEstimate, "%.3g") +
         (integrator == Integrator::accurate ? " (against a tighter run of the same curve)"
                                             : " (against the accurate integrator)");
    if (!f.unsmooth.empty())
      t += "\n" + f.unsmooth + ": the estimate does not hold";
    else if (f.substepLimitReached)
      t += "\nThe substep limit was reached: the estimate does not hold";
    else if (!f.estimateHolds)
      t += "\nThe estimate does not hold";
  } else {
    t += "Distance from the true curve: none (the Random type has no single true curve)";
  }
  return t;
}
