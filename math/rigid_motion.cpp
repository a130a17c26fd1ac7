#include "math/rigid_motion.h"

#include <cmath>

TurnCoefficients turnCoefficients(double q) {
  const double theta = std::sqrt(q);
  if (theta < 0.05) {
    // Taylor series; the next terms are below 1e-19 here.
    return {1.0 - q / 6.0 * (1.0 - q / 20.0 * (1.0 - q / 42.0 * (1.0 - q / 72.0))),
            0.5 * (1.0 - q / 12.0 * (1.0 - q / 30.0 * (1.0 - q / 56.0 * (1.0 - q / 90.0)))),
            (1.0 - q / 20.0 * (1.0 - q / 42.0 * (1.0 - q / 72.0 * (1.0 - q / 110.0)))) / 6.0};
  }
  // sin and cos of the same angle: one call where the library pairs them.
  const double half = std::sin(0.5 * theta);
  const double halfCos = std::cos(0.5 * theta);
  const double sine = 2.0 * half * halfCos;
  return {sine / theta, 2.0 * half * half / q, (theta - sine) / (q * theta)};
}
