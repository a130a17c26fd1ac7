#include "math/vector3.h"

#include <cmath>

double length(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Vector3 normalise(Vector3& v) {
  const double l = length(v);
  if (l < 0.0001 || std::isnan(l)) {
    v = Vector3(1.0, 0.0, 0.0);
  } else {
    v.x = v.x / l;
    v.y = v.y / l;
    v.z = v.z / l;
  }
  return v;
}

Vector3 add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

Vector3 subtract(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vector3 scale(double s, const Vector3& v) { return {s * v.x, s * v.y, s * v.z}; }

double dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
