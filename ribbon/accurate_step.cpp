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
//   estimate meets a fixed tolerance (accurateSubsteps).

#include "ribbon/accurate_step.h"

#include <algorithm>
#include <cmath>

#include "curve/curve_samples.h"
#include "curve/custom_curve.h"
#include "math/rigid_motion.h"

namespace {

int forcedSubsteps = 0;

// The fifth power of the tolerance each stretch is held to, 1e-11.
double substepTolerance5 = 1e-55;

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

bool drawsPerStep(CurveFunction f) {
  f = readThrough(f);
  return f == randomKappa || f == randomTau;
}

Twist generator(double kappa, double tau) {
  return {Vector3(tau, 0.0, kappa), Vector3(1.0, 0.0, 0.0)};
}

// The generator of the Magnus expansion for Y' = A Y from A at the Gauss
// nodes, A = -X (the step's motion is then the inverse's inverse).
struct Generators {
  Twist sixth;
  Twist fourth;
};

Generators magnus(const Twist x[3], double H) {
  const Twist a1 = scaleTwist(-1.0, x[0]);
  const Twist a2 = scaleTwist(-1.0, x[1]);
  const Twist a3 = scaleTwist(-1.0, x[2]);
  const Twist alpha1 = scaleTwist(H, a2);
  const Twist alpha2 = scaleTwist(rootFifteen * H / 3.0, addTwists(a3, scaleTwist(-1.0, a1)));
  const Twist alpha3 =
      scaleTwist(10.0 * H / 3.0, addTwists(addTwists(a3, scaleTwist(-2.0, a2)), a1));
  const Twist c1 = bracket(alpha1, alpha2);
  const Twist c2 = scaleTwist(-1.0 / 60.0, bracket(alpha1, addTwists(scaleTwist(2.0, alpha3), c1)));
  const Twist base = addTwists(alpha1, scaleTwist(1.0 / 12.0, alpha3));
  const Twist left = addTwists(scaleTwist(-20.0, alpha1), addTwists(scaleTwist(-1.0, alpha3), c1));
  const Twist sixth = addTwists(base, scaleTwist(1.0 / 240.0, bracket(left, addTwists(alpha2, c2))));
  const Twist fourth = addTwists(base, scaleTwist(-1.0 / 12.0, c1));
  return {scaleTwist(-1.0, sixth), scaleTwist(-1.0, fourth)};
}

double squaredSize(const Twist& t) {
  return motion::inner(t.angular, t.angular) + motion::inner(t.linear, t.linear);
}

// F times a vector given in F's axes.
Vector3 inFrame(const FrenetFrame& f, const Vector3& v) {
  using namespace motion;
  return plus(plus(times(v.x, f.tangent), times(v.y, f.normal)), times(v.z, f.binormal));
}

FrenetFrame moved(const FrenetFrame& f, const Motion& m) {
  FrenetFrame next;
  next.tangent = inFrame(f, m.column[0]);
  next.normal = inFrame(f, m.column[1]);
  next.binormal = inFrame(f, m.column[2]);
  next.position = motion::plus(f.position, inFrame(f, m.shift));
  return next;
}

void sampleNodes(const Source& kappa, const Source& tau, double a, double H, Twist x[3],
                 double k[3], double t[3]) {
  for (int j = 0; j < 3; ++j) {
    const double at = a + gaussNode[j] * H;
    k[j] = kappa.at(at);
    t[j] = tau.at(at);
    x[j] = generator(k[j], t[j]);
  }
}

// The squared size of the difference of the two generators.
double estimateOf(const Generators& g) { return squaredSize(subtractTwists(g.sixth, g.fourth)); }

// The substeps for a stretch whose two generators differ by sqrt(squared).
//
// That difference e falls as the fifth power of the stretch, the
// sixth-order error as the seventh: cut into n, each substep's error is about
// e^(7/5) / n^7, and n of them add up to e^(7/5) / n^6, which is to stay below
// the tolerance t: n = (e^(7/5) / t)^(1/6). One stretch in one substep is the
// common case, e^7 <= t^5, which needs no power function.
int substepsFor(double squared) {
  if (forcedSubsteps > 0) return forcedSubsteps;
  const double e7 = squared * squared * squared * std::sqrt(squared);
  if (!(e7 > substepTolerance5)) return 1;  // also for a value that is not a number
  const double needed = std::pow(e7 / substepTolerance5, 1.0 / 30.0);
  return needed > 64.0 ? 64 : static_cast<int>(std::ceil(needed));
}

// One smooth stretch [a, a + H], cut into substeps as needed.
FrenetFrame stretch(FrenetFrame f, const Source& kappa, const Source& tau, double a, double H) {
  Twist x[3];
  double k[3], t[3];
  sampleNodes(kappa, tau, a, H, x, k, t);
  if (k[0] == k[1] && k[1] == k[2] && t[0] == t[1] && t[1] == t[2])
    return moved(f, exponential(scaleTwist(H, x[1])));
  const Generators whole = magnus(x, H);
  const int n = substepsFor(estimateOf(whole));
  if (n <= 1) return moved(f, exponential(whole.sixth));
  const double piece = H / n;
  for (int i = 0; i < n; ++i) {
    sampleNodes(kappa, tau, a + i * piece, piece, x, k, t);
    f = moved(f, exponential(magnus(x, piece).sixth));
  }
  return f;
}

}  // namespace

void forceAccurateSubsteps(int count) { forcedSubsteps = count; }
void setSubstepTolerance(double t) { substepTolerance5 = std::pow(t, 5.0); }

int accurateSubsteps(double h, const double kappa[3], const double tau[3]) {
  Twist x[3];
  for (int j = 0; j < 3; ++j) x[j] = generator(kappa[j], tau[j]);
  return substepsFor(estimateOf(magnus(x, h)));
}

FrenetFrame accurateStep(const FrenetFrame& from, double s, double h, CurveFunction kappaF,
                         CurveFunction tauF) {
  const double end = s + h;
  Source kappa{kappaF, drawsPerStep(kappaF), 0.0};
  Source tau{tauF, drawsPerStep(tauF), 0.0};
  if (kappa.held) kappa.value = kappaF(end);
  if (tau.held) tau.value = tauF(end);
  if (kappa.held && tau.held)
    return moved(from, exponential(scaleTwist(h, generator(kappa.value, tau.value))));

  FrenetFrame f = from;
  double a = s;
  // Curvature and torsion come from the same samples, a file's or the
  // Trefoil Knot's.
  const CurveSamples* samples = samplesBehind(kappaF);
  if (!samples) samples = samplesBehind(tauF);
  if (samples) {
    const std::vector<double>& at = samples->s;
    auto next = std::upper_bound(at.begin(), at.end(), a);
    for (; next != at.end() && *next < end; ++next) {
      f = stretch(f, kappa, tau, a, *next - a);
      a = *next;
    }
  }
  return stretch(f, kappa, tau, a, end - a);
}
