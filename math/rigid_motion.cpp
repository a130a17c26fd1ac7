#include "math/rigid_motion.h"

#include <cmath>

namespace {

// (-1)^k / (2k + 1)!, (-1)^k / (2k + 2)! and (-1)^k / (2k + 3)!, k = 0 to 6.
constexpr double factorial(int n) { return n <= 1 ? 1.0 : n * factorial(n - 1); }
constexpr double term(int k, int offset) {
  return (k % 2 ? -1.0 : 1.0) / factorial(2 * k + offset);
}
constexpr int terms = 7;

// sum over k of term(k, offset) q^k, by Horner's rule.
double series(double q, int offset) {
  double sum = term(terms - 1, offset);
  for (int k = terms - 2; k >= 0; --k) sum = sum * q + term(k, offset);
  return sum;
}

}  // namespace

TurnCoefficients turnCoefficients(double q) {
  if (q < 0.16) {
    // Below a turn of 0.4 the Taylor series, seven terms each: the first one
    // left out is below 3e-18 of the sum. No square root or sine is needed,
    // which is most of an accurate substep's exponential, and the series
    // gives the same bits on every platform.
    return {series(q, 1), series(q, 2), series(q, 3)};
  }
  const double theta = std::sqrt(q);
  // sin and cos of the same angle: one call where the library pairs them.
  const double half = std::sin(0.5 * theta);
  const double halfCos = std::cos(0.5 * theta);
  const double sine = 2.0 * half * halfCos;
  return {sine / theta, 2.0 * half * half / q, (theta - sine) / (q * theta)};
}
