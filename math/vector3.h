#pragma once

// A point or a direction in space. All geometry of the program is done in
// doubles, in the order the formulas are written, so that both platforms agree
// to the last bit.
struct Vector3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr Vector3() = default;
  constexpr Vector3(double x, double y, double z) : x(x), y(y), z(z) {}
};

double length(const Vector3& v);
// Makes v unit length in place and returns a copy. A vector shorter than
// 0.0001, or one whose length is not a number, becomes (1, 0, 0).
Vector3 normalise(Vector3& v);
Vector3 add(const Vector3& a, const Vector3& b);
Vector3 subtract(const Vector3& a, const Vector3& b);
Vector3 scale(double s, const Vector3& v);
double dot(const Vector3& a, const Vector3& b);
Vector3 cross(const Vector3& a, const Vector3& b);
