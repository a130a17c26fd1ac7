/*
 * Checks Basis against values worked out by hand: its default, its coordinates, its repair to unit
 * perpendicular axes, and its three turns. Each turn test first pins the raw, skewed axes the turn
 * leaves and then the axes after reorthonormalise, so a change in either step shows up by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "math/basis.h"

namespace {

// Cut short of pi/6 by about 1e-10, which stays inside the tolerance below.
constexpr double thirtyDegrees = 0.5235987755;
constexpr double tolerance = 1e-9;

void expectNear(const Vector3& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

void expectIdentity(const Basis& b) {
  expectNear(b.X, 1, 0, 0);
  expectNear(b.Y, 0, 1, 0);
  expectNear(b.Z, 0, 0, 1);
}

TEST(Basis, DefaultIsIdentity) {
  expectIdentity(Basis());
}

TEST(Basis, CoordinatesTakeOneAxisEach) {
  const Vector3 v(2, 3, 4);
  expectNear(Basis().coordinates(v), 2, 3, 4);
  expectNear(Basis({0, 1, 0}, {0, 0, 1}, {1, 0, 0}).coordinates(v), 3, 4, 2);
}

TEST(Basis, ReorthonormaliseKeepsDirectionOfX) {
  // X and Y are neither unit nor perpendicular, and Z is arbitrary: the result must come from X
  // and Y alone, with Y losing its part along X.
  Basis b({2, 0, 0}, {1, 1, 0}, {5, 5, 5});
  const Basis copy = b.reorthonormalise();
  expectIdentity(b);
  expectIdentity(copy);
}

TEST(Basis, ReorthonormaliseWithParallelAxesIsDegenerate) {
  // Parallel X and Y span no plane, so Z comes out as zero rather than NaN, and Y is merely scaled
  // to unit length.
  Basis b({1, 0, 0}, {3, 0, 0}, {0, 0, 1});
  b.reorthonormalise();
  expectNear(b.X, 1, 0, 0);
  expectNear(b.Y, 1, 0, 0);
  expectNear(b.Z, 0, 0, 0);
}

TEST(Basis, ZeroAngleChangesNothing) {
  Basis b({0.6, 0.8, 0}, {-0.8, 0.6, 0}, {0, 0, 1});
  const Basis before = b;
  b.rotateX(0.0);
  b.rotateY(0.0);
  b.rotateZ(0.0);
  for (auto [got, want] : {std::pair{b.X, before.X}, {b.Y, before.Y}, {b.Z, before.Z}})
    expectNear(got, want.x, want.y, want.z);
}

// The program's turning rule is not an exact rotation: the second component
// reads the first one already written.
TEST(Basis, RotateXThenReorthonormalise) {
  const double r3 = std::sqrt(3.0);
  Basis b;
  b.rotateX(thirtyDegrees);
  expectNear(b.X, 1, 0, 0);
  // For the old Y (0, 1, 0), y becomes cos 30 = r3/2, then z becomes sin 30 times that new y,
  // r3/4, instead of 1/2.
  expectNear(b.Y, 0, r3 / 2, r3 / 4);
  expectNear(b.Z, 0, -0.5, r3 / 2 - 0.25);
  b.reorthonormalise();
  const double r5 = std::sqrt(5.0);
  expectNear(b.Y, 0, 2 / r5, 1 / r5);
  expectNear(b.Z, 0, -1 / r5, 2 / r5);
}

TEST(Basis, RotateYThenReorthonormalise) {
  const double r3 = std::sqrt(3.0);
  Basis b;
  b.rotateY(thirtyDegrees);
  // Here z is written first, as -0.5, and x then reads it: r3/2 + 0.5 * -0.5.
  expectNear(b.X, r3 / 2 - 0.25, 0, -0.5);
  expectNear(b.Y, 0, 1, 0);
  expectNear(b.Z, r3 / 4, 0, r3 / 2);
  b.reorthonormalise();
  const double lx = std::hypot(r3 / 2 - 0.25, 0.5);
  expectNear(b.X, (r3 / 2 - 0.25) / lx, 0, -0.5 / lx);
  expectNear(b.Z, 0.5 / lx, 0, (r3 / 2 - 0.25) / lx);
  // The error survives the repair: a turn of 30 degrees ends as one of about 39.1.
  EXPECT_NEAR(std::atan2(0.5, r3 / 2 - 0.25) * 180 / M_PI, 39.1, 0.05);
}

TEST(Basis, RotateZThenReorthonormalise) {
  const double r3 = std::sqrt(3.0);
  Basis b;
  b.rotateZ(thirtyDegrees);
  expectNear(b.X, r3 / 2, r3 / 4, 0);
  expectNear(b.Y, -0.5, r3 / 2 - 0.25, 0);
  expectNear(b.Z, 0, 0, 1);
  b.reorthonormalise();
  // X keeps its direction (r3/2, r3/4), a slope of 1/2, so this turn ends at about 26.6 degrees.
  const double r5 = std::sqrt(5.0);
  expectNear(b.X, 2 / r5, 1 / r5, 0);
  expectNear(b.Y, -1 / r5, 2 / r5, 0);
  expectNear(b.Z, 0, 0, 1);
}

}  // namespace
