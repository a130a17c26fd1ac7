#include "ribbon/close_curve.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double pi = 3.14159265358979323846;

// The frame's axes as the columns of a rotation, and their product
// b a^T: the rotation that carries a's axes onto b's.
void rotationBetween(const FrenetFrame& a, const FrenetFrame& b, double r[3][3]) {
  const Vector3 fa[3] = {a.tangent, a.normal, a.binormal};
  const Vector3 fb[3] = {b.tangent, b.normal, b.binormal};
  const auto component = [](const Vector3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; };
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 3; ++k) sum += component(fb[k], i) * component(fa[k], j);
      r[i][j] = sum;
    }
}

struct Residual {
  bool defined = false;
  double angle = 0.0;  // the period's rotation less the target
  double shift = 0.0;  // along the axis
};

Residual residualOf(PeriodMap& map, double k, double t, double target) {
  Residual r;
  const FrenetFrame start = startFrame();
  FrenetFrame end;
  if (!map.endOfPeriod(k, t, end)) return r;
  double angle = 0.0, shift = 0.0;
  periodMotion(start, end, angle, shift);
  if (!std::isfinite(angle) || !std::isfinite(shift)) return r;
  r.defined = true;
  r.angle = angle - target;
  r.shift = shift;
  return r;
}

bool withinFactorTwo(double value, double start) {
  const double ratio = value / start;
  return ratio >= 0.5 && ratio <= 2.0;
}

// Newton's method on the two residuals from (k, t), the Jacobian by central
// differences; false where it leaves the factor-2 box or does not settle.
bool solve(PeriodMap& map, double target, double k0, double t0, double& k, double& t) {
  k = k0;
  t = t0;
  for (int iteration = 0; iteration < 40; ++iteration) {
    const Residual r = residualOf(map, k, t, target);
    if (!r.defined) return false;
    const double size = std::fabs(r.angle) + std::fabs(r.shift);
    if (size < 1e-13) return true;
    const double dk = 1e-7 * std::fabs(k), dt = 1e-7 * std::fabs(t);
    const Residual kp = residualOf(map, k + dk, t, target), km = residualOf(map, k - dk, t, target);
    const Residual tp = residualOf(map, k, t + dt, target), tm = residualOf(map, k, t - dt, target);
    if (!kp.defined || !km.defined || !tp.defined || !tm.defined) return false;
    const double a11 = (kp.angle - km.angle) / (2 * dk), a12 = (tp.angle - tm.angle) / (2 * dt);
    const double a21 = (kp.shift - km.shift) / (2 * dk), a22 = (tp.shift - tm.shift) / (2 * dt);
    const double det = a11 * a22 - a12 * a21;
    if (!std::isfinite(det) || det == 0.0) return false;
    double stepK = (a22 * r.angle - a12 * r.shift) / det;
    double stepT = (-a21 * r.angle + a11 * r.shift) / det;
    // Keep each step to a tenth of the value, so that a far guess walks in.
    const double most = std::fmax(std::fabs(stepK) / (0.1 * std::fabs(k)),
                                  std::fabs(stepT) / (0.1 * std::fabs(t)));
    if (most > 1.0) {
      stepK /= most;
      stepT /= most;
    }
    k -= stepK;
    t -= stepT;
    if (!withinFactorTwo(k, k0) || !withinFactorTwo(t, t0)) return false;
    if (size < 1e-10 && std::fabs(stepK) < 1e-15 * std::fabs(k) &&
        std::fabs(stepT) < 1e-15 * std::fabs(t))
      return true;
  }
  const Residual last = residualOf(map, k, t, target);
  return last.defined && std::fabs(last.angle) + std::fabs(last.shift) < 1e-11;
}

}  // namespace

void periodMotion(const FrenetFrame& a, const FrenetFrame& b, double& angle, double& axialShift) {
  double r[3][3];
  rotationBetween(a, b, r);
  const double trace = r[0][0] + r[1][1] + r[2][2];
  const Vector3 skew(r[2][1] - r[1][2], r[0][2] - r[2][0], r[1][0] - r[0][1]);
  // atan2 keeps the angle accurate near 0 and pi, where acos of the trace is not.
  angle = std::atan2(length(skew), trace - 1.0);
  Vector3 axis = skew;
  const double l = length(axis);
  if (l < 1e-300) {
    axialShift = 0.0;
    return;
  }
  axis = scale(1.0 / l, axis);
  // The motion takes a's point to b's: x -> R (x - pa) + pb, whose shift
  // along the axis is the same for every point.
  axialShift = dot(axis, subtract(b.position, a.position));
}

ClosingResult findClosingMultipliers(PeriodMap& map, int repeats, double kappaMultiplier,
                                     double tauMultiplier) {
  ClosingResult result;
  if (repeats < 2 || repeats > 1000) {
    result.reason = "the number of periods must be a whole number from 2 to 1000";
    return result;
  }
  if (!(kappaMultiplier != 0.0 && tauMultiplier != 0.0) || !std::isfinite(kappaMultiplier) ||
      !std::isfinite(tauMultiplier)) {
    result.reason = "both multipliers must be numbers other than 0 to search near them";
    return result;
  }
  // Each whole fraction of a turn is a solution of its own; the nearest wins.
  double best = 0.0;
  for (int p = 1; 2 * p <= repeats; ++p) {
    const double target = 2.0 * pi * p / repeats;
    double k = 0.0, t = 0.0;
    if (!solve(map, target, kappaMultiplier, tauMultiplier, k, t)) continue;
    const double distance = std::fabs(std::log(k / kappaMultiplier)) +
                            std::fabs(std::log(t / tauMultiplier));
    if (!result.found || distance < best) {
      result.found = true;
      result.kappaMultiplier = k;
      result.tauMultiplier = t;
      result.turns = p;
      best = distance;
    }
  }
  if (!result.found) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "no multipliers within a factor 2 of %g and %g close the curve after %d periods",
                  kappaMultiplier, tauMultiplier, repeats);
    result.reason = text;
  }
  return result;
}
