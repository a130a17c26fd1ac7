#pragma once

// Curves whose true shape is known in closed form, for testing the
// integrators and the numbers the report gives.

#include <cmath>
#include <functional>

#include "curve/curve_params.h"
#include "math/vector3.h"

namespace closed_form {

constexpr double pi = 3.14159265358979323846;

// A point given in the start frame's axes.
using Exact = std::function<Vector3(double s)>;

// --- the curves ---

inline double one(double) { return 1.0; }
inline double two(double) { return 2.0; }
inline double zero(double) { return 0.0; }
inline double half(double) { return 0.5; }
inline double twenty(double) { return 20.0; }

// Constant kappa and tau: the circular helix about the Darboux vector.
inline Exact helix(double k, double t) {
  return [k, t](double s) {
    const double c2 = k * k + t * t;
    const double c = std::sqrt(c2);
    return Vector3(t * t / c2 * s + k * k / (c2 * c) * std::sin(c * s),
                   k / c2 * (1.0 - std::cos(c * s)), k * t / c2 * (s - std::sin(c * s) / c));
  };
}

// The clothoid kappa = s: (C(s), S(s), 0) with C, S the Fresnel integrals of
// cos(u^2 / 2) and sin(u^2 / 2), by 8-point Gauss-Legendre on panels of 1/200.
inline double clothoidCurvature(double s) { return s; }
inline Vector3 clothoid(double s) {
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
inline double coneKappa(double s) { return coneA / (s + coneS0); }
inline double coneTau(double s) { return coneB / (s + coneS0); }
inline Vector3 cone(double s) {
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
inline double precessionKappa(double s) { return -std::sqrt(3.0) * std::sin(s); }
inline double precessionTau(double s) { return std::sqrt(3.0) * std::cos(s); }
inline Vector3 precession(double s) {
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

}  // namespace closed_form
