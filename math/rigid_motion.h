#pragma once

#include "math/vector3.h"

// Rigid motions of space and their generators, for following a moving frame
// exactly: a frame that turns at the constant rate `angular` while its origin
// moves at the constant velocity `linear`, both in the frame's own axes, is
// carried in one arc length unit by exponential(twist).

// A generator of rigid motions: angular and linear velocity.
struct Twist {
  Vector3 angular;
  Vector3 linear;
};

Twist addTwists(const Twist& a, const Twist& b);
Twist scaleTwist(double k, const Twist& a);
// The commutator a b - b a of the two generators seen as 4x4 matrices.
Twist bracket(const Twist& a, const Twist& b);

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
