#pragma once

#include "math/vector3.h"

// Rigid motions of space and their generators, for following a moving frame
// exactly: a frame that turns at the constant rate `angular` while its origin
// moves at the constant velocity `linear`, both in the frame's own axes, is
// carried in one arc length unit by exponential(twist). The arithmetic here
// is inline: an accurate step does a few hundred of these operations.

namespace motion {
inline Vector3 plus(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 minus(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 times(double k, const Vector3& v) { return {k * v.x, k * v.y, k * v.z}; }
inline double inner(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 outer(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
}  // namespace motion

// A generator of rigid motions: angular and linear velocity.
struct Twist {
  Vector3 angular;
  Vector3 linear;
};

inline Twist addTwists(const Twist& a, const Twist& b) {
  return {motion::plus(a.angular, b.angular), motion::plus(a.linear, b.linear)};
}
inline Twist subtractTwists(const Twist& a, const Twist& b) {
  return {motion::minus(a.angular, b.angular), motion::minus(a.linear, b.linear)};
}
inline Twist scaleTwist(double k, const Twist& a) {
  return {motion::times(k, a.angular), motion::times(k, a.linear)};
}
// The commutator a b - b a of the two generators seen as 4x4 matrices.
inline Twist bracket(const Twist& a, const Twist& b) {
  return {motion::outer(a.angular, b.angular),
          motion::minus(motion::outer(a.angular, b.linear), motion::outer(b.angular, a.linear))};
}

// A rigid motion: the rotation's columns (the images of the three axes) and
// the translation.
struct Motion {
  Vector3 column[3];
  Vector3 shift;
};

// The motion a constant twist produces: Rodrigues' rotation and its
// translation, with series where the closed forms would cancel. The rotation
// is orthonormal to rounding for every twist.
Motion exponential(const Twist& twist);
