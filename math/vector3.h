#pragma once

#include <cmath>

// A point or a direction in space. All geometry of the program is done in
// doubles, in the order the formulas are written, so that both platforms agree
// to the last bit. The operations are inline, so that the build and the frame
// loop pay no call for them; the build's -ffp-contract=off keeps each product
// and sum rounded on its own there too, as written.
struct Vector3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr Vector3() = default;
  constexpr Vector3(double x, double y, double z) : x(x), y(y), z(z) {}
};

inline double length(const Vector3& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Makes v unit length in place and returns a copy. A vector shorter than
// 0.0001, or one whose length is not a number, becomes (1, 0, 0).
inline Vector3 normalise(Vector3& v) {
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

inline Vector3 add(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vector3 subtract(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vector3 scale(double s, const Vector3& v) {
  return {s * v.x, s * v.y, s * v.z};
}

inline double dot(const Vector3& a, const Vector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
