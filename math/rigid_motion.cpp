#include "math/rigid_motion.h"

#include <cmath>

namespace {

// The series' coefficients, (-1)^k / (2k + offset)! for k = 0 to 6, worked
// out by the compiler.
constexpr int terms = 7;
struct Coefficients {
  double c[terms];
};
constexpr Coefficients coefficientsFor(int offset) {
  Coefficients r{};
  double factorial = 1.0;
  for (int n = 2; n <= offset; ++n) factorial *= n;
  for (int k = 0; k < terms; ++k) {
    r.c[k] = (k % 2 ? -1.0 : 1.0) / factorial;
    factorial *= (2 * k + offset + 1) * (2 * k + offset + 2);
  }
  return r;
}
constexpr Coefficients sineSeries = coefficientsFor(1);   // sin(t) / t
constexpr Coefficients cosineSeries = coefficientsFor(2);  // (1 - cos t) / t^2
constexpr Coefficients shiftSeries = coefficientsFor(3);   // (t - sin t) / t^3

// The sum of the series at q = t^2, by Horner's rule.
inline double series(const Coefficients& k, double q) {
  double sum = k.c[terms - 1];
  for (int i = terms - 2; i >= 0; --i) sum = sum * q + k.c[i];
  return sum;
}

}  // namespace

TurnCoefficients turnCoefficients(double q) {
  if (q < 0.16) {
    // Below a turn of 0.4 the Taylor series, seven terms each: the first one
    // left out is below 3e-18 of the sum. No square root or sine is needed,
    // which is most of an accurate substep's exponential, and the series
    // gives the same bits on every platform.
    return {series(sineSeries, q), series(cosineSeries, q), series(shiftSeries, q)};
  }
  const double theta = std::sqrt(q);
  // sin and cos of the same angle: one call where the library pairs them.
  const double half = std::sin(0.5 * theta);
  const double halfCos = std::cos(0.5 * theta);
  const double sine = 2.0 * half * halfCos;
  return {sine / theta, 2.0 * half * half / q, (theta - sine) / (q * theta)};
}

static_assert(sineSeries.c[1] == -1.0 / 6.0 && cosineSeries.c[1] == -1.0 / 24.0 &&
              shiftSeries.c[0] == 1.0 / 6.0 && shiftSeries.c[1] == -1.0 / 120.0);
