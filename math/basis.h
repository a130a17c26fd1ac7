#pragma once

#include "math/vector3.h"

// A frame of three axes in world coordinates. Seen as a matrix the axes are
// its rows, so coordinates() is the matrix times the vector.
struct Basis {
  Vector3 X{1.0, 0.0, 0.0};
  Vector3 Y{0.0, 1.0, 0.0};
  Vector3 Z{0.0, 0.0, 1.0};

  constexpr Basis() = default;
  constexpr Basis(const Vector3& x, const Vector3& y, const Vector3& z) : X(x), Y(y), Z(z) {}

  // (dot(v, X), dot(v, Y), dot(v, Z)).
  Vector3 coordinates(const Vector3& v) const;
  // Gram-Schmidt keeping the direction of X; Z is rebuilt as X x Y.
  Basis reorthonormalise();
  // The program's own turning rule: each axis turns about a fixed world axis,
  // and the second component written reads the first one already updated.
  // That is not an exact rotation (it shears and shortens the axes), which is
  // why every caller re-orthonormalises afterwards.
  void rotateX(double angle);
  void rotateY(double angle);
  void rotateZ(double angle);
};
