#include "math/rigid_motion.h"

#include <cmath>

namespace {

// w x v and w x (w x v) as matrices: the columns of [w] and [w]^2.
Vector3 turnOf(const Vector3& w, const Vector3& v, double a, double b) {
  using namespace motion;
  const Vector3 wv = outer(w, v);
  return plus(v, plus(times(a, wv), times(b, outer(w, wv))));
}

}  // namespace

Motion exponential(const Twist& twist) {
  const Vector3& w = twist.angular;
  const double q = motion::inner(w, w);
  const double theta = std::sqrt(q);
  // R = I + a [w] + b [w]^2, V = I + b [w] + c [w]^2.
  double a, b, c;
  if (theta < 0.05) {
    // Taylor series; the next terms are below 1e-19 here.
    a = 1.0 - q / 6.0 * (1.0 - q / 20.0 * (1.0 - q / 42.0 * (1.0 - q / 72.0)));
    b = 0.5 * (1.0 - q / 12.0 * (1.0 - q / 30.0 * (1.0 - q / 56.0 * (1.0 - q / 90.0))));
    c = (1.0 - q / 20.0 * (1.0 - q / 42.0 * (1.0 - q / 72.0 * (1.0 - q / 110.0)))) / 6.0;
  } else {
    // sin and cos of the same angle: one call where the library pairs them.
    const double half = std::sin(0.5 * theta);
    const double halfCos = std::cos(0.5 * theta);
    const double sine = 2.0 * half * halfCos;
    a = sine / theta;
    b = 2.0 * half * half / q;
    c = (theta - sine) / (q * theta);
  }
  Motion m;
  m.column[0] = turnOf(w, Vector3(1.0, 0.0, 0.0), a, b);
  m.column[1] = turnOf(w, Vector3(0.0, 1.0, 0.0), a, b);
  m.column[2] = turnOf(w, Vector3(0.0, 0.0, 1.0), a, b);
  m.shift = turnOf(w, twist.linear, b, c);
  return m;
}
