#pragma once

#include "math/vector3.h"

// Rigid motions of space and their generators, for following a moving frame
// exactly: a frame that turns at the constant rate `angular` while its origin
// moves at the constant velocity `linear`, both in the frame's own axes, is
// carried in one arc length unit by exponential(twist). The arithmetic here
// is inline, on vector3.h's operations: an accurate step does a few hundred
// of them.

// A generator of rigid motions: angular and linear velocity.
struct Twist {
  Vector3 angular;
  Vector3 linear;
};

inline Twist scaleTwist(double k, const Twist& a) {
  return {scale(k, a.angular), scale(k, a.linear)};
}

// A rigid motion: the rotation's columns (the images of the three axes) and
// the translation.
struct Motion {
  Vector3 column[3];
  Vector3 shift;
};

// The coefficients of a turn by the angular velocity w, q = |w|^2:
// R = I + a [w] + b [w]^2 and, for the translation, V = I + b [w] + c [w]^2.
struct TurnCoefficients {
  double a, b, c;
};
TurnCoefficients turnCoefficients(double q);

// The motion a constant twist produces: Rodrigues' rotation and its
// translation, with series where the closed forms would cancel. The rotation
// is orthonormal to rounding for every twist. Inline, as the accurate step
// takes one or more per step: [w]^2 = w w^T - q I, so the rotation's entries
// are written out rather than turned column by column.
inline Motion exponential(const Twist& twist) {
  const Vector3& w = twist.angular;
  const double xx = w.x * w.x, yy = w.y * w.y, zz = w.z * w.z;
  const TurnCoefficients k = turnCoefficients(xx + yy + zz);
  const double bxy = k.b * w.x * w.y, bxz = k.b * w.x * w.z, byz = k.b * w.y * w.z;
  const double ax = k.a * w.x, ay = k.a * w.y, az = k.a * w.z;
  Motion m;
  m.column[0] = Vector3(1.0 - k.b * (yy + zz), bxy + az, bxz - ay);
  m.column[1] = Vector3(bxy - az, 1.0 - k.b * (xx + zz), byz + ax);
  m.column[2] = Vector3(bxz + ay, byz - ax, 1.0 - k.b * (xx + yy));
  const Vector3 wv = cross(w, twist.linear);
  m.shift = add(twist.linear, add(scale(k.b, wv), scale(k.c, cross(w, wv))));
  return m;
}
