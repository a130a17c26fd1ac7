/*
 * Expresses vectors in a frame and turns that frame through one shared pair update, whose
 * distortion reorthonormalise() then removes.
 */
#include "math/basis.h"

#include <cmath>
#include <initializer_list>

Vector3 Basis::coordinates(const Vector3& v) const { return {dot(v, X), dot(v, Y), dot(v, Z)}; }

Basis Basis::reorthonormalise() {
  normalise(X);
  const double d = dot(X, Y);
  if (d != 0.0) {
    // Needs X already at unit length: only then is d * X the part of Y along X.
    Y = subtract(Y, scale(d, X));
  }
  normalise(Y);
  Z = cross(X, Y);
  return *this;
}

namespace {

// p' = c*p - s*q, then q' = c*q + s*p' with the new p'.
void turnPair(double& p, double& q, double c, double s) {
  p = c * p - s * q;
  q = c * q + s * p;
}

}  // namespace

void Basis::rotateX(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  for (Vector3* axis : {&X, &Y, &Z}) turnPair(axis->y, axis->z, c, s);
}

// The pair is (z, x), so a small positive angle moves Z towards +X.
void Basis::rotateY(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  for (Vector3* axis : {&X, &Y, &Z}) turnPair(axis->z, axis->x, c, s);
}

void Basis::rotateZ(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  for (Vector3* axis : {&X, &Y, &Z}) turnPair(axis->x, axis->y, c, s);
}
