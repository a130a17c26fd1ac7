// The accurate step.
//
// The frame F = [T N B] and the point P obey F' = F W(s), P' = F e1, where W
// is the turn at the Darboux rate (tau, 0, kappa) in the frame's own axes: a
// rigid motion g = (F, P) with g' = g X(s), X = ((tau, 0, kappa), (1, 0, 0)).
// Over a stretch of length H the step takes g to g exp(Omega), Omega the
// sixth-order Magnus generator from X at the three Gauss-Legendre nodes, and
// exp the exact exponential of math/rigid_motion.h. For constant kappa and
// tau, Omega = H X and the step is exact; the frame stays orthonormal to
// rounding whatever the curve.
//
// Where the step is split:
// - at every sample a curve read from samples crosses (a file's or the
//   Trefoil Knot's), since its values are
//   linear only between two samples;
// - the Random type's values are one draw per step, constant within it: the
//   step calls kappa and tau once each, at s + h as the specified step does,
//   and is exact;
// - into substeps where kappa and tau vary fast within a step: the
//   difference between the sixth-order generator and the fourth-order one
//   from the same nodes measures the stretch's local error; the stretch is
//   cut into n equal substeps with n the smallest count whose scaled
//   estimate meets the tolerance of its length (an error per unit length,
//   so that the errors of many short steps add up to no more than those of
//   a few long ones), and every substep is estimated again from its own
//   nodes and cut again where it needs it, up to a limit of substeps a step.

#include "ribbon/accurate_step.h"

#include <algorithm>
#include <cmath>

#include "curve/curve_samples.h"
#include "curve/bound_curve.h"
#include "math/rigid_motion.h"

namespace {

int forcedSubsteps = 0;

// The error each unit of arc length is held to.
double toleranceDensity = 1e-13;

constexpr double rootFifteen = 3.872983346207416885;
// The nodes of three-point Gauss-Legendre quadrature on [0, 1].
constexpr double gaussNode[3] = {0.5 - rootFifteen / 10.0, 0.5, 0.5 + rootFifteen / 10.0};

// A curvature or torsion source: its function, or the one value it holds
// over the whole step (the Random type's draws).
struct Source {
  CurveFunction f;
  bool held;
  double value;
  double at(double s) const { return held ? value : f(s); }
};

Twist generator(double kappa, double tau) {
  return {Vector3(tau, 0.0, kappa), Vector3(1.0, 0.0, 0.0)};
}

// Kappa and tau at the three Gauss nodes of a stretch.
struct Nodes {
  double k[3];
  double t[3];
  bool constant() const { return k[0] == k[1] && k[1] == k[2] && t[0] == t[1] && t[1] == t[2]; }
};

Nodes nodesOf(const Source& kappa, const Source& tau, double a, double H) {
  Nodes n;
  for (int j = 0; j < 3; ++j) {
    const double at = a + gaussNode[j] * H;
    n.k[j] = kappa.at(at);
    n.t[j] = tau.at(at);
  }
  return n;
}

// The sixth-order Magnus generator of g' = g X over a stretch of length H,
// from X at the Gauss nodes X_j, with
//   b1 = H X_2, b2 = (sqrt(15) H / 3)(X_3 - X_1), b3 = (10 H / 3)(X_3 - 2 X_2 + X_1),
//   C1 = [b1, b2], C2 = [b1, 2 b3 - C1] / 60,
//   Omega = b1 + b3 / 12 + [20 b1 + b3 + C1, b2 + C2] / 240
// (the usual formula for Y' = A Y, applied to Y = g^-1 and A = -X). The
// fourth-order generator from the same nodes is b1 + b3 / 12 + C1 / 12.
//
// X's angular part (tau, 0, kappa) has no normal component and its linear
// part is e1 at every node, so b2 and b3 are angular and in the T-B plane,
// and C1 is along N alone; the formula is written out with those zeros. When
// `estimate` is given, it receives the squared size of the difference of the
// two generators.
Twist sixthOrder(const Nodes& n, double H, double* estimate = nullptr) {
  const double r = rootFifteen * H / 3.0, q = 10.0 * H / 3.0;
  // b1's angular part (x1, 0, z1), linear (H, 0, 0); b2 (x2, 0, z2); b3 (x3, 0, z3).
  const double x1 = H * n.t[1], z1 = H * n.k[1];
  const double x2 = r * (n.t[2] - n.t[0]), z2 = r * (n.k[2] - n.k[0]);
  const double x3 = q * ((n.t[2] - 2.0 * n.t[1]) + n.t[0]);
  const double z3 = q * ((n.k[2] - 2.0 * n.k[1]) + n.k[0]);
  // C1 = (b1 x b2, -(b2 x e1 H)) = ((0, c, 0), (0, -H z2, 0)).
  const double c = z1 * x2 - x1 * z2;
  const double cl = -H * z2;
  // C2 = [b1, M] / 60, M = 2 b3 - C1: angular (2 x3, -c, 2 z3), linear (0, -cl, 0).
  const Vector3 w1(x1, 0.0, z1), v1(H, 0.0, 0.0);
  const Vector3 wm(2.0 * x3, -c, 2.0 * z3), vm(0.0, -cl, 0.0);
  const Vector3 w2c = scale(1.0 / 60.0, cross(w1, wm));
  const Vector3 v2c = scale(1.0 / 60.0, subtract(cross(w1, vm), cross(wm, v1)));
  // [L, R] with L = 20 b1 + b3 + C1 and R = b2 + C2.
  const Vector3 wl(20.0 * x1 + x3, c, 20.0 * z1 + z3), vl(20.0 * H, cl, 0.0);
  const Vector3 wr(x2 + w2c.x, w2c.y, z2 + w2c.z);
  const Vector3& vr = v2c;
  const Vector3 wb = cross(wl, wr);
  const Vector3 vb = subtract(cross(wl, vr), cross(wr, vl));
  const Vector3 wBase(x1 + x3 * (1.0 / 12.0), 0.0, z1 + z3 * (1.0 / 12.0)), vBase(H, 0.0, 0.0);
  const Twist sixth{add(wBase, scale(1.0 / 240.0, wb)), add(vBase, scale(1.0 / 240.0, vb))};
  if (estimate) {
    // Sixth minus fourth: [L, R] / 240 - C1 / 12.
    const Vector3 dw(wb.x, wb.y - 20.0 * c, wb.z);
    const Vector3 dv(vb.x, vb.y - 20.0 * cl, vb.z);
    *estimate = (dot(dw, dw) + dot(dv, dv)) * (1.0 / (240.0 * 240.0));
  }
  return sixth;
}

// F times a vector given in F's axes.
Vector3 inFrame(const FrenetFrame& f, const Vector3& v) {
  return add(add(scale(v.x, f.tangent), scale(v.y, f.normal)), scale(v.z, f.binormal));
}

FrenetFrame moved(const FrenetFrame& f, const Motion& m) {
  FrenetFrame next;
  next.tangent = inFrame(f, m.column[0]);
  next.normal = inFrame(f, m.column[1]);
  next.binormal = inFrame(f, m.column[2]);
  next.position = add(f.position, inFrame(f, m.shift));
  return next;
}

// The substeps for a stretch of length H whose two generators differ by
// sqrt(squared), held to `density` per unit length.
//
// That difference e falls as the fifth power of the stretch, the
// sixth-order error as the seventh: cut into n, each substep's error is about
// e^(7/5) / n^7, and n of them add up to e^(7/5) / n^6, which is to stay below
// density * H: the smallest n with n^30 >= e^7 / (density H)^5. Found by
// counting up rather than by a power function, so that every platform's
// library chooses the same n; above `most`, most + 1.
int substepsFor(double squared, double H, double density, int most) {
  const double e7 = squared * squared * squared * std::sqrt(squared);
  const double allowed = density * H;
  const double allowed5 = allowed * allowed * allowed * allowed * allowed;
  if (!(e7 > allowed5)) return 1;  // also for a value that is not a number
  const double ratio = e7 / allowed5;
  for (int n = 2; n <= most; ++n) {
    const double n6 = static_cast<double>(n) * n * n * n * n * n;
    const double n30 = n6 * n6 * n6 * n6 * n6;
    if (n30 >= ratio) return n;
  }
  return most + 1;
}

// How one run of steps is held: the error per unit length, the fewest
// pieces a stretch is cut into before its own estimate is asked, and how
// many substeps a step may take in all.
struct Control {
  double density;
  int fewest;          // at least so many pieces a stretch (and resolution a unit length)
  double resolution;
  int budget;          // substeps left to the current step
  bool limitReached;   // a stretch wanted more than the budget left
  AccurateTally* tally;
};

void count(Control& c, const Nodes& n, double H) {
  AccurateTally* t = c.tally;
  if (!t) return;
  static const double weight[3] = {5.0 / 18.0, 8.0 / 18.0, 5.0 / 18.0};
  for (int j = 0; j < 3; ++j) {
    t->absoluteKappa.add(weight[j] * H * std::fabs(n.k[j]));
    t->tau.add(weight[j] * H * n.t[j]);
    t->roundingScale += weight[j] * H * std::fabs(n.t[j]);
    const double rate = std::sqrt(n.k[j] * n.k[j] + n.t[j] * n.t[j]);
    if (rate > t->largestRate) t->largestRate = rate;
    if (!std::isfinite(rate)) t->finite = false;
  }
  ++t->pieces;
}

// The stretch [a, b] whose nodes are `n`: one sixth-order step where its
// own estimate allows, else cut into equal pieces, each estimated again.
// The pieces meet at the same arc lengths on both sides, so that their
// lengths add up to b - a to rounding, however many there are.
FrenetFrame stretch(FrenetFrame f, const Source& kappa, const Source& tau, double a, double b,
                    const Nodes& n, Control& c, bool top) {
  const double H = b - a;
  if (n.constant() && !(top && c.fewest > 1 && std::fabs(H) * c.resolution > 1.0)) {
    count(c, n, H);
    return moved(f, exponential(scaleTwist(H, generator(n.k[1], n.t[1]))));
  }
  double estimate = 0.0;
  const Twist omega = sixthOrder(n, H, &estimate);
  int pieces;
  if (forcedSubsteps > 0)
    pieces = top ? forcedSubsteps : 1;
  else {
    pieces = substepsFor(estimate, H, c.density, c.budget);
    // The generator's series holds for turns well below pi: at most a
    // radian a piece, by the nodes' rates.
    double rate = 0.0;
    for (int j = 0; j < 3; ++j)
      rate = std::fmax(rate, std::sqrt(n.k[j] * n.k[j] + n.t[j] * n.t[j]));
    const double turn = std::fabs(H) * rate;
    if (turn > 1.0 && pieces < turn)
      pieces = turn < 1e9 ? static_cast<int>(std::ceil(turn)) : c.budget + 1;
    if (top && c.fewest > 1) {
      const double least = std::ceil(std::fabs(H) * c.resolution);
      int fewest = c.fewest;
      if (least > fewest) fewest = least < 1e5 ? static_cast<int>(least) : 100000;
      if (pieces < fewest) pieces = fewest;
    }
  }
  if (pieces <= 1) {
    count(c, n, H);
    return moved(f, exponential(omega));
  }
  if (pieces > c.budget) {
    // The step has not the substeps its error asks for: as many as are
    // left, each taken whole.
    c.limitReached = true;
    pieces = c.budget;
    if (pieces <= 1) {
      count(c, n, H);
      return moved(f, exponential(omega));
    }
  }
  c.budget -= pieces;
  double start = a;
  for (int i = 0; i < pieces; ++i) {
    const double end = i + 1 == pieces ? b : a + H * (i + 1) / pieces;
    f = stretch(f, kappa, tau, start, end, nodesOf(kappa, tau, start, end - start), c, false);
    start = end;
  }
  return f;
}

FrenetFrame stepWith(const FrenetFrame& from, double s, double end, const BoundCurve& curve,
                     Control& c, StepValues* values = nullptr) {
  const double h = end - s;
  Source kappa{curve.kappaFunction, curve.kappaDraws, 0.0};
  Source tau{curve.tauFunction, curve.tauDraws, 0.0};
  if (kappa.held) kappa.value = curve.kappa(end);
  if (tau.held) tau.value = curve.tau(end);
  if (values) {
    // A pure function read once more where the step ends.
    const double k = kappa.held ? kappa.value : curve.kappa(end);
    *values = StepValues{k, k, tau.held ? tau.value : curve.tau(end)};
  }
  if (kappa.held && tau.held)
    return moved(from, exponential(scaleTwist(h, generator(kappa.value, tau.value))));

  FrenetFrame f = from;
  double a = s;
  // Curvature and torsion come from the same samples, a file's or the
  // Trefoil Knot's: a step is split at every sample it crosses.
  if (const CurveSamples* samples = curve.samples) {
    const std::vector<double>& at = samples->s;
    auto next = std::upper_bound(at.begin(), at.end(), a);
    for (; next != at.end() && *next < end; ++next) {
      f = stretch(f, kappa, tau, a, *next, nodesOf(kappa, tau, a, *next - a), c, true);
      a = *next;
    }
  }
  return stretch(f, kappa, tau, a, end, nodesOf(kappa, tau, a, end - a), c, true);
}

// The substeps one step may take: 64, or 1024 per unit of its length on a
// longer step.
int budgetOf(double h) {
  const double b = 1024.0 * std::fabs(h);
  return b < 64.0 ? 64 : b < 1e6 ? static_cast<int>(b) : 1000000;
}

}  // namespace

void forceAccurateSubsteps(int count) { forcedSubsteps = count; }
void setSubstepTolerance(double t) { toleranceDensity = t; }

int accurateSubsteps(double h, const double kappa[3], const double tau[3]) {
  Nodes n;
  for (int j = 0; j < 3; ++j) {
    n.k[j] = kappa[j];
    n.t[j] = tau[j];
  }
  double estimate = 0.0;
  sixthOrder(n, h, &estimate);
  return forcedSubsteps > 0 ? forcedSubsteps : substepsFor(estimate, h, toleranceDensity, budgetOf(h));
}

FrenetFrame accurateStep(const FrenetFrame& from, double s, double h, CurveFunction kappa,
                         CurveFunction tau) {
  return accurateStep(from, s, h, curveOf(kappa, tau), nullptr);
}

FrenetFrame accurateStep(const FrenetFrame& from, double s, double h, const BoundCurve& curve,
                         StepValues* values) {
  Control c{toleranceDensity, 1, 0.0, budgetOf(h), false, nullptr};
  return stepWith(from, s, s + h, curve, c, values);
}

FrenetFrame accurateStepNoting(const FrenetFrame& from, double s, double h, CurveFunction kappa,
                               CurveFunction tau, bool& limitReached) {
  Control c{toleranceDensity, 1, 0.0, budgetOf(h), false, nullptr};
  const FrenetFrame f = stepWith(from, s, s + h, curveOf(kappa, tau), c);
  if (c.limitReached) limitReached = true;
  return f;
}

FrenetFrame referenceStep(const FrenetFrame& from, double s, double end, CurveFunction kappa,
                          CurveFunction tau, double resolution, AccurateTally& tally) {
  const double h = end - s;
  // A thousand times tighter, and never fewer than three pieces a stretch:
  // no node and no piece of the run it checks is one of its own.
  double fine = std::ceil(std::fabs(h) * resolution);
  if (fine > 1e5) fine = 1e5;
  Control c{toleranceDensity * 1e-3, 3, resolution, 0, false, &tally};
  c.budget = 4 * budgetOf(h) + 2 * static_cast<int>(fine) + 64;
  const FrenetFrame f = stepWith(from, s, end, curveOf(kappa, tau), c);
  if (c.limitReached) tally.limitReached = true;
  return f;
}
