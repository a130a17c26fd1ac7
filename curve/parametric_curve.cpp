/*
 * Evaluates a curve's formulas and their first three derivatives at t, derives curvature, torsion
 * and frame from them, and tabulates arc length. ParametricArcLength::build cuts the range into
 * pieces and fills pieceT and pieceS, index for index; sAt and tAt find a piece there and
 * integrate or solve only inside it, and kappaAt and tauAt go through tAt back to the formulas.
 * build must succeed before these lookups, and it keeps only a pointer to the curve, which must
 * outlive them.
 */
#include "curve/parametric_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "curve/formula_jet.h"

namespace {

// Seven-point Gauss-Legendre nodes on [-1, 1] and their weights.
constexpr double nodes[7] = {-0.9491079123427585, -0.7415311855993945, -0.4058451513773972, 0.0,
                             0.4058451513773972,  0.7415311855993945,  0.9491079123427585};
constexpr double weights[7] = {0.1294849661688697, 0.2797053914892766, 0.3818300505051189,
                               0.4179591836734694, 0.3818300505051189, 0.2797053914892766,
                               0.1294849661688697};

// The frame exists where r' is not 0 and r'' is not along it, relative to
// their sizes (a straight line, r'' = 0, has none).
constexpr double collinear = 1e-12;

bool finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const ParametricPoint& p) {
  return finite(p.r) && finite(p.d1) && finite(p.d2) && finite(p.d3);
}

// Why the frame fails at p, or null where it exists.
const char* frameProblem(const ParametricPoint& p) {
  // Tested first because comparisons with NaN are false, so a NaN would slip past the tests below.
  if (!finite(p)) return "a value or derivative is not a number";
  const double speed = length(p.d1);
  if (speed == 0.0) return "r' = 0";
  // |r' x r''| is |r'| |r''| times the sine of their angle, so this limits the sine alone: sizes 2
  // and 3 need a cross product above 6e-12.
  if (length(cross(p.d1, p.d2)) <= collinear * speed * length(p.d2) || length(p.d2) == 0.0)
    return "r'' is along r'";
  return nullptr;
}

std::string shortNumber(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

}  // namespace

ParametricPoint parametricPoint(const ParametricCurve& curve, double t) {
  const Jet x = FormulaJet::at(curve.x, t);
  const Jet y = FormulaJet::at(curve.y, t);
  const Jet z = FormulaJet::at(curve.z, t);
  ParametricPoint p;
  p.r = {x.value(), y.value(), z.value()};
  p.d1 = {x.first(), y.first(), z.first()};
  p.d2 = {x.second(), y.second(), z.second()};
  p.d3 = {x.third(), y.third(), z.third()};
  return p;
}

double parametricKappa(const ParametricPoint& p) {
  const double speed = length(p.d1);
  return length(cross(p.d1, p.d2)) / (speed * speed * speed);
}

double parametricTau(const ParametricPoint& p) {
  const Vector3 b = cross(p.d1, p.d2);
  return dot(b, p.d3) / dot(b, b);
}

// Divides by |r'| and |r' x r''|, so the frame must exist at p. N needs no scaling, since B and T
// are perpendicular unit vectors.
void parametricFrame(const ParametricPoint& p, Vector3& T, Vector3& N, Vector3& B) {
  T = scale(1.0 / length(p.d1), p.d1);
  const Vector3 b = cross(p.d1, p.d2);
  B = scale(1.0 / length(b), b);
  N = cross(B, T);
}

// Takes the coordinates of p - from in (T0, N0, B0) and reuses them along (T, N, B); distances are
// kept only while both frames are orthonormal.
Vector3 ParametricPlacement::apply(const Vector3& p) const {
  const Vector3 d = subtract(p, from);
  return add(to, add(add(scale(dot(T0, d), T), scale(dot(N0, d), N)), scale(dot(B0, d), B)));
}

ParametricPlacement placeParametric(const ParametricCurve& curve, const Vector3& origin,
                                    const Vector3& T, const Vector3& N, const Vector3& B) {
  ParametricPlacement p;
  const ParametricPoint start = parametricPoint(curve, curve.t0);
  p.from = start.r;
  parametricFrame(start, p.T0, p.N0, p.B0);
  p.to = origin;
  p.T = T;
  p.N = N;
  p.B = B;
  return p;
}

double ParametricArcLength::speed(double t) const {
  Jet j[3] = {FormulaJet::at(curve->x, t), FormulaJet::at(curve->y, t),
              FormulaJet::at(curve->z, t)};
  return std::sqrt(j[0].first() * j[0].first() + j[1].first() * j[1].first() +
                   j[2].first() * j[2].first());
}

double ParametricArcLength::lengthWithin(double a, double b) const {
  // Maps the nodes from [-1, 1] to [a, b]. The weights sum to 2, so a = 2, b = 6 and a constant
  // speed of 3 give 2 * (2 * 3) = 12.
  const double middle = 0.5 * (a + b), half = 0.5 * (b - a);
  double sum = 0.0;
  for (int i = 0; i < 7; ++i) sum += weights[i] * speed(middle + half * nodes[i]);
  return half * sum;
}

bool ParametricArcLength::build(const ParametricCurve& c, std::string& error) {
  curve = &c;
  pieceT.assign(1, c.t0);
  pieceS.assign(1, 0.0);
  stop.clear();
  if (!std::isfinite(c.t0) || !std::isfinite(c.t1) || !(c.t1 > c.t0)) {
    error = "the range of t must run from a smaller to a larger number";
    return false;
  }
  if (const char* problem = frameProblem(parametricPoint(c, c.t0))) {
    error = "r(t) has no Frenet frame at t = " + shortNumber(c.t0) + " (" + problem + ")";
    return false;
  }

  // Pieces short enough that seven nodes hold the length to about 1e-14,
  // taken from the start; each piece's end is checked for the frame, and a
  // tangent or binormal that turns over between two ends (a cusp, an
  // inflection) ends the range there.
  const double span = c.t1 - c.t0;
  const double shortest = span * 1e-12;
  double a = c.t0, b = c.t1;
  ParametricPoint previous = parametricPoint(c, c.t0);
  const int pieceLimit = 1 << 20;
  while (a < c.t1 && static_cast<int>(pieceT.size()) < pieceLimit) {
    const double whole = lengthWithin(a, b);
    const double middle = 0.5 * (a + b);
    const double halves = lengthWithin(a, middle) + lengthWithin(middle, b);
    // The allowance grows with the length so far: 4e-15 up to a length of 1, 1e-12 at 250. A NaN
    // makes this false.
    const bool settled = std::fabs(whole - halves) <= 4e-15 * std::max(1.0, pieceS.back() + halves);
    // A piece whose length is not finite is halved down to the shortest size and then ends the
    // loop; a finite one still unsettled at that size is accepted.
    if (!std::isfinite(halves) || (!settled && b - a > shortest)) {
      if (b - a <= shortest) break;
      b = middle;
      continue;
    }
    const ParametricPoint end = parametricPoint(c, b);
    const char* problem = frameProblem(end);
    // A negative dot product is a turn of more than 90 degrees since the last accepted end. A
    // smooth curve can do that over a long piece, so only a turn that persists at the shortest
    // size ends the range.
    const bool turned = dot(previous.d1, end.d1) < 0.0 ||
                        dot(cross(previous.d1, previous.d2), cross(end.d1, end.d2)) < 0.0;
    if (problem || turned) {
      if (b - a > shortest) {
        b = middle;
        continue;
      }
      stop = "r(t) has no Frenet frame near t = " + shortNumber(b) + " (" +
             (problem ? problem : "r'' turns over") + ")";
      break;
    }
    pieceT.push_back(b);
    pieceS.push_back(pieceS.back() + halves);
    previous = end;
    a = b;
    // The next piece may be longer than this one again.
    b = std::min(c.t1, a + 2.0 * (b - pieceT[pieceT.size() - 2]));
    // A tiny step can round away beside a large t; trying the whole rest instead avoids an empty
    // piece.
    if (b <= a) b = c.t1;
  }
  if (stop.empty() && a < c.t1) {
    stop = "r(t) is too irregular near t = " + shortNumber(a) +
           " for its length to be found: the curve ends there";
  }
  if (pieceT.size() < 2) {
    error = stop;
    return false;
  }
  return true;
}

double ParametricArcLength::sAt(double t) const {
  if (t <= pieceT.front()) return 0.0;
  if (t >= pieceT.back()) return pieceS.back();
  const std::size_t i =
      static_cast<std::size_t>(std::upper_bound(pieceT.begin(), pieceT.end(), t) - pieceT.begin()) - 1;
  return pieceS[i] + lengthWithin(pieceT[i], t);
}

double ParametricArcLength::tAt(double s) const {
  if (s <= 0.0) return pieceT.front();
  if (s >= pieceS.back()) return pieceT.back();
  const std::size_t i =
      static_cast<std::size_t>(std::upper_bound(pieceS.begin(), pieceS.end(), s) - pieceS.begin()) - 1;
  double lo = pieceT[i], hi = pieceT[i + 1];
  // The first guess is linear: for t from 1 to 3 and s from 10 to 14, s = 11 starts at 1.5. The
  // divisor is above 0 because pieceS[i] <= s < pieceS[i + 1].
  double t = lo + (hi - lo) * (s - pieceS[i]) / (pieceS[i + 1] - pieceS[i]);
  // Newton on s(t) = s, kept inside the piece; ds/dt = |r'| > 0 there.
  for (int iteration = 0; iteration < 50; ++iteration) {
    const double gap = pieceS[i] + lengthWithin(pieceT[i], t) - s;
    if (gap > 0.0) hi = t; else lo = t;
    double next = t - gap / speed(t);
    // Written as a negation so that a NaN step also falls back to the midpoint of the bracket.
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::fabs(next - t) <= 1e-15 * std::max(1.0, std::fabs(t))) return next;
    t = next;
  }
  return t;
}

double ParametricArcLength::kappaAt(double s) const {
  return parametricKappa(parametricPoint(*curve, tAt(s)));
}

double ParametricArcLength::tauAt(double s) const {
  return parametricTau(parametricPoint(*curve, tAt(s)));
}
