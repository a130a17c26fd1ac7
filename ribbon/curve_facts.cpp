#include "ribbon/curve_facts.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "curve/curve_params.h"

namespace {

constexpr double pi = 3.14159265358979323846;

bool drawsPerStep(CurveFunction f) { return f == randomKappa || f == randomTau; }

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
    detail += ", to the end";
  }
  if (!detail.empty()) m += " (" + detail + ")";
  return m;
}

std::string curveUndefinedMessage(CurveFunction kappa, CurveFunction tau, int steps, double h) {
  const NonFiniteSteps k = findNonFinite(kappa, steps, h);
  const NonFiniteSteps t = findNonFinite(tau, steps, h);
  if (k.found() && (!t.found() || k.first <= t.first)) return nonFiniteMessage("kappa", k, h);
  if (t.found()) return nonFiniteMessage("tau", t, h);
  return "";
}

int lastDefinedStation(CurveFunction kappa, CurveFunction tau, int steps, double h) {
  const NonFiniteSteps k = findNonFinite(kappa, steps, h);
  const NonFiniteSteps t = findNonFinite(tau, steps, h);
  int first = steps;  // the first step whose values are not finite
  if (k.found() && k.first < first) first = k.first;
  if (t.found() && t.first < first) first = t.first;
  // The values at s = i h shape station i (its frame, and the next point):
  // the stations before it are defined.
  return first < steps ? first - 1 : steps - 1;
}

double stepTurn(double h, double kappa, double tau) {
  return std::fabs(h) * std::sqrt(kappa * kappa + tau * tau);
}

double largestStepTurn(CurveFunction kappa, CurveFunction tau, int steps, double h) {
  double largest = 0;
  if (drawsPerStep(kappa) || drawsPerStep(tau)) return largest;
  for (int i = 1; i < steps; ++i) {
    const double turn = stepTurn(h, kappa(i * h), tau(i * h));
    if (std::isfinite(turn) && turn > largest) largest = turn;
  }
  return largest;
}

double polygonWrithe(const Vector3* p, int count, bool loop) {
  // Each pair of segments adds the solid angle under which one sees the
  // other, signed by their crossing; adjacent segments add nothing.
  auto unitCross = [](const Vector3& a, const Vector3& b, bool& ok) {
    Vector3 c = cross(a, b);
    const double l = length(c);
    ok = l > 1e-300;
    return ok ? scale(1.0 / l, c) : c;
  };
  auto arcsine = [](double x) { return std::asin(x < -1.0 ? -1.0 : x > 1.0 ? 1.0 : x); };
  double sum = 0;
  for (int i = 0; i + 1 < count; ++i)
    for (int j = i + 2; j + 1 < count; ++j) {
      if (loop && i == 0 && j + 2 == count) continue;  // they meet at the first point
      const Vector3 &p1 = p[i], &p2 = p[i + 1], &p3 = p[j], &p4 = p[j + 1];
      const Vector3 r13 = subtract(p3, p1), r14 = subtract(p4, p1);
      const Vector3 r23 = subtract(p3, p2), r24 = subtract(p4, p2);
      bool a, b, c, d;
      const Vector3 n1 = unitCross(r13, r14, a), n2 = unitCross(r14, r24, b);
      const Vector3 n3 = unitCross(r24, r23, c), n4 = unitCross(r23, r13, d);
      if (!(a && b && c && d)) continue;  // touching or in one line: no solid angle
      const double omega =
          arcsine(dot(n1, n2)) + arcsine(dot(n2, n3)) + arcsine(dot(n3, n4)) + arcsine(dot(n4, n1));
      const double side = dot(cross(subtract(p4, p3), subtract(p2, p1)), r13);
      sum += side > 0 ? omega : side < 0 ? -omega : 0.0;
    }
  return 2.0 * sum / (4.0 * pi);
}

double frameAngle(const RibbonStation& a, const RibbonStation& b, double width) {
  auto axes = [width](const RibbonStation& s, Vector3 out[3]) {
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
  return std::atan2(sine, 0.5 * (trace - 1.0));
}

double integrateOverSteps(CurveFunction f, int steps, double h, bool absolute) {
  static const double node[3] = {0.5 - 0.3872983346207417, 0.5, 0.5 + 0.3872983346207417};
  static const double weight[3] = {5.0 / 18.0, 8.0 / 18.0, 5.0 / 18.0};
  double sum = 0;
  for (int i = 0; i + 1 < steps; ++i)
    for (int j = 0; j < 3; ++j) {
      const double v = f((i + node[j]) * h);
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
    const double d = length(subtract(stations[i].centre, f.position));
    if (!(d <= worst)) worst = d;
    for (int r = 0; r < refine; ++r) {
      f = step(f, s, small, kappa, tau);
      s = s + small;
    }
  }
  return worst;
}

CurveFacts curveFacts(const RibbonStation* stations, int steps, double h, double width,
                      CurveFunction kappa, CurveFunction tau, Integrator integrator) {
  CurveFacts c;
  if (steps <= 0) return c;
  c.length = (steps - 1) * h;
  const bool drawn = drawsPerStep(kappa) || drawsPerStep(tau);
  if (!drawn) {
    c.totalCurvature = integrateOverSteps(kappa, steps, h, true);
    c.totalTorsion = integrateOverSteps(tau, steps, h, false);
  } else {
    // One value per step, as the builds use them; these calls draw anew.
    for (int i = 1; i < steps; ++i) {
      c.totalCurvature += h * std::fabs(kappa(i * h));
      c.totalTorsion += h * tau(i * h);
    }
  }
  c.twist = c.totalTorsion / (2.0 * pi);
  c.endGap = length(subtract(stations[steps - 1].centre, stations[0].centre));
  c.frameAngle = frameAngle(stations[0], stations[steps - 1], width);
  c.closed = steps > 2 && c.endGap < closedTolerance && c.frameAngle < closedTolerance;
  if (steps <= writheLimit) {
    std::vector<Vector3> points(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) points[i] = stations[i].centre;
    if (c.closed) points[steps - 1] = points[0];
    c.writhe = polygonWrithe(points.data(), steps, c.closed);
    c.writheKnown = true;
  }
  c.linking = c.twist + c.writhe;
  if (!drawn) {
    c.errorKnown = true;
    c.errorEstimate =
        integrator == Integrator::specified
            ? largestDistance(stations, steps, h, accurateStep, kappa, tau)
            : largestDistance(stations, steps, h, accurateStep, kappa, tau, 2);
  }
  return c;
}

namespace {

std::string shown(double v, const char* format = "%.6g") {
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

std::string curveFactsText(const CurveFacts& f, Integrator integrator) {
  std::string t;
  t += "Length = " + shown(f.length) + "\n";
  t += "Total curvature = " + shown(f.totalCurvature) + " (a closed curve has at least " +
       SPIRELLE_PI_TIMES("2") " = 6.283, a knotted one more than " SPIRELLE_PI_TIMES("4") +
       " = 12.566)\n";
  t += "Total torsion = " + shown(f.totalTorsion) + "\n";
  t += "Twist = " + shown(f.twist) + " (the total torsion over " SPIRELLE_PI_TIMES("2") ")\n";
  t += "Writhe = " +
       (f.writheKnown ? shown(f.writhe)
                      : "not computed above " + std::to_string(writheLimit) + " stations") +
       " (of the stations' polygon)\n";
  t += "End gap = " + shown(f.endGap, "%.3g") +
       ", angle between the first and the last frame = " + shown(f.frameAngle, "%.3g") +
       " rad\n";
  if (f.closed)
    t += f.writheKnown ? "Closed: linking number " + shown(std::round(f.linking), "%.0f") +
                             " (twist + writhe = " + shown(f.linking) + ")\n"
                       : "Closed\n";
  if (f.errorKnown)
    t += "Distance from the true curve: about " + shown(f.errorEstimate, "%.3g") +
         (integrator == Integrator::accurate ? " (against steps of half the size)"
                                             : " (against the accurate integrator)");
  else
    t += "Distance from the true curve: none (the Random type has no single true curve)";
  return t;
}
