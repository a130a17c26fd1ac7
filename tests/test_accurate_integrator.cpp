// Both integrators against curves whose true shape is known in closed form:
// the accurate one meets its goals at the step sizes a picture uses, the
// specified one keeps its first order.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "math/vector3.h"
#include "ribbon/accurate_step.h"
#include "ribbon/frenet_step.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// A point given in the start frame's axes.
using Exact = std::function<Vector3(double s)>;

// --- the curves ---

double one(double) { return 1.0; }
double two(double) { return 2.0; }
double zero(double) { return 0.0; }
double half(double) { return 0.5; }
double twenty(double) { return 20.0; }

// Constant kappa and tau: the circular helix about the Darboux vector.
Exact helix(double k, double t) {
  return [k, t](double s) {
    const double c2 = k * k + t * t;
    const double c = std::sqrt(c2);
    return Vector3(t * t / c2 * s + k * k / (c2 * c) * std::sin(c * s),
                   k / c2 * (1.0 - std::cos(c * s)), k * t / c2 * (s - std::sin(c * s) / c));
  };
}

// The clothoid kappa = s: (C(s), S(s), 0) with C, S the Fresnel integrals of
// cos(u^2 / 2) and sin(u^2 / 2), by 8-point Gauss-Legendre on panels of 1/200.
double clothoidKappa(double s) { return s; }
Vector3 clothoid(double s) {
  static const double x[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                              0.9602898564975363};
  static const double w[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                              0.1012285362903763};
  long double c = 0, sn = 0;
  const int panels = static_cast<int>(std::ceil(s * 200.0));
  const double width = panels ? s / panels : 0.0;
  for (int p = 0; p < panels; ++p) {
    const double mid = (p + 0.5) * width;
    for (int j = 0; j < 4; ++j)
      for (double sign : {-1.0, 1.0}) {
        const double u = mid + sign * x[j] * width / 2;
        c += w[j] * width / 2 * std::cos(u * u / 2);
        sn += w[j] * width / 2 * std::sin(u * u / 2);
      }
  }
  return Vector3(static_cast<double>(c), static_cast<double>(sn), 0.0);
}

// The conical helix kappa = a / (s + s0), tau = b / (s + s0): its tangent
// keeps the angle phi (tan phi = a / b) with a fixed axis and turns about it
// by nu ln((s + s0) / s0), nu = sqrt(a^2 + b^2).
constexpr double coneA = 2.0, coneB = 1.0, coneS0 = 1.0;
double coneKappa(double s) { return coneA / (s + coneS0); }
double coneTau(double s) { return coneB / (s + coneS0); }
Vector3 cone(double s) {
  const double nu = std::sqrt(coneA * coneA + coneB * coneB);
  const double cosPhi = coneB / nu, sinPhi = coneA / nu;
  const double sigma = s + coneS0;
  const double l = nu * std::log(sigma / coneS0);
  const double d = 1.0 + nu * nu;
  const double e1 = sinPhi * (sigma * (std::cos(l) + nu * std::sin(l)) - coneS0) / d;
  const double e2 = sinPhi * (sigma * (std::sin(l) - nu * std::cos(l)) + coneS0 * nu) / d;
  const double u = cosPhi * s;
  // axis u = cos phi T0 + sin phi B0, e1 = sin phi T0 - cos phi B0, e2 = N0
  return Vector3(cosPhi * u + sinPhi * e1, e2, sinPhi * u - cosPhi * e1);
}

// Constant precession, kappa = w sin(m s), tau = w cos(m s) with w = -sqrt 3,
// m = 1: its Darboux vector turns at a constant rate about a fixed axis, and
// the curve closes after 2 pi (nu = sqrt(w^2 + m^2) = 2).
double precessionKappa(double s) { return -std::sqrt(3.0) * std::sin(s); }
double precessionTau(double s) { return std::sqrt(3.0) * std::cos(s); }
Vector3 precession(double s) {
  const double w = -std::sqrt(3.0), m = 1.0, nu = 2.0;
  const double x = (nu + m) / (2 * nu) * std::sin((nu - m) * s) / (nu - m) -
                   (nu - m) / (2 * nu) * std::sin((nu + m) * s) / (nu + m);
  const double y = -(nu + m) / (2 * nu) * std::cos((nu - m) * s) / (nu - m) +
                   (nu - m) / (2 * nu) * std::cos((nu + m) * s) / (nu + m);
  const double z = w / (nu * m) * std::sin(m * s);
  const double y0 = -(nu + m) / (2 * nu) / (nu - m) + (nu - m) / (2 * nu) / (nu + m);
  const Vector3 d(x, y - y0, z);
  // In the frame at s = 0: T0 = (m, 0, w) / nu, N0 = (w, 0, -m) / nu, and
  // B0 = -y (these formulas are the mirror image, torsion -tau).
  return Vector3((m * d.x + w * d.z) / nu, (w * d.x - m * d.z) / nu, -d.y);
}

struct Curve {
  const char* name;
  CurveFunction kappa, tau;
  Exact exact;
};

// Largest distance of the stations from the true curve over s <= length.
double largestError(FrenetStepper step, const Curve& c, double h, double upTo = 20.0) {
  const FrenetFrame start = startFrame();
  FrenetFrame f = start;
  double s = 0.0, worst = 0.0;
  const int steps = static_cast<int>(std::floor(upTo / h + 1e-9)) + 1;
  for (int i = 0; i < steps; ++i) {
    const Vector3 e = c.exact(i * h);
    const Vector3 truth = add(add(scale(e.x, start.tangent), scale(e.y, start.normal)),
                              scale(e.z, start.binormal));
    const double d = ::length(subtract(f.position, truth));
    if (!(d <= worst)) worst = d;
    f = step(f, s, h, c.kappa, c.tau);
    s = s + h;
  }
  return worst;
}

const Curve constantCurves[] = {
    {"helix", one, one, helix(1.0, 1.0)},
    {"circle", two, zero, helix(2.0, 0.0)},
    {"steep helix", half, twenty, helix(0.5, 20.0)},
};
const Curve smoothCurves[] = {
    {"clothoid", clothoidKappa, zero, clothoid},
    {"conical helix", coneKappa, coneTau, cone},
    {"constant precession", precessionKappa, precessionTau, precession},
};

TEST(AccurateIntegrator, IsExactForConstantCurvatureAndTorsionAtAnyStep) {
  for (const Curve& c : constantCurves)
    for (double h : {0.01, 0.1, 0.2, 0.5, 1.0, 3.0}) {
      SCOPED_TRACE(std::string(c.name) + " at h = " + std::to_string(h));
      EXPECT_LE(largestError(accurateStep, c, h), 1e-12);
    }
}

TEST(AccurateIntegrator, MeetsOneInABillionOnSmoothCurvesAtThePictureSteps) {
  for (const Curve& c : smoothCurves)
    for (double h : {0.05, 0.1, 0.2}) {
      SCOPED_TRACE(std::string(c.name) + " at h = " + std::to_string(h));
      EXPECT_LE(largestError(accurateStep, c, h), 1e-9);
    }
}

TEST(AccurateIntegrator, WithoutSubstepsItIsOfSixthOrder) {
  forceAccurateSubsteps(1);
  for (const Curve& c : smoothCurves) {
    SCOPED_TRACE(c.name);
    const double coarse = largestError(accurateStep, c, 0.1, 5.0);
    const double fine = largestError(accurateStep, c, 0.05, 5.0);
    EXPECT_GT(coarse / fine, 40.0);  // 2^6 = 64 in the limit
  }
  forceAccurateSubsteps(0);
}

TEST(SpecifiedIntegrator, KeepsItsFirstOrder) {
  for (const Curve* list : {constantCurves, smoothCurves})
    for (int i = 0; i < 3; ++i) {
      const Curve& c = list[i];
      SCOPED_TRACE(c.name);
      const double coarse = largestError(stepperOf(Integrator::specified), c, 0.02, 5.0);
      const double fine = largestError(stepperOf(Integrator::specified), c, 0.01, 5.0);
      // Halving the step halves the error; on the flat clothoid the step's
      // errors partly cancel and it quarters it.
      EXPECT_GT(coarse, 1e-3);
      EXPECT_GT(coarse / fine, 1.6);
      EXPECT_LT(coarse / fine, 4.4);
    }
}

}  // namespace
