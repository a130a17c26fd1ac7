/*
 * Checks the vector helpers against results worked out by hand, and normalise at its limits: it
 * writes the unit vector into its argument as well as returning it, and a vector shorter than
 * 0.0001 or with a NaN part becomes (1, 0, 0).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/vector3.h"

namespace {

void expectVector(const Vector3& v, double x, double y, double z) {
  EXPECT_DOUBLE_EQ(v.x, x);
  EXPECT_DOUBLE_EQ(v.y, y);
  EXPECT_DOUBLE_EQ(v.z, z);
}

TEST(Vector3, ConstructionAndArithmetic) {
  expectVector(Vector3(), 0, 0, 0);
  const Vector3 a(1, 2, 3), b(4, -5, 6);
  expectVector(add(a, b), 5, -3, 9);
  expectVector(subtract(a, b), -3, 7, -3);
  expectVector(scale(2.0, a), 2, 4, 6);
  EXPECT_DOUBLE_EQ(dot(a, b), 4 - 10 + 18);
  EXPECT_DOUBLE_EQ(length(Vector3(2, 3, 6)), 7.0);
}

TEST(Vector3, CrossIsRightHandedAndOrdered) {
  expectVector(cross({1, 0, 0}, {0, 1, 0}), 0, 0, 1);
  expectVector(cross({0, 1, 0}, {1, 0, 0}), 0, 0, -1);
  expectVector(cross({0, 1, 0}, {0, 0, 1}), 1, 0, 0);
}

TEST(Vector3, NormaliseChangesInPlaceAndReturnsCopy) {
  Vector3 v(0, 3, 4);
  const Vector3 r = normalise(v);
  expectVector(v, 0, 0.6, 0.8);
  expectVector(r, 0, 0.6, 0.8);
}

TEST(Vector3, NormaliseFallsBackForShortOrNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Vector3 cases[] = {{0, 0, 0},       {0.00009, 0, 0}, {0, -0.00009, 0},
                           {0, 0, 0.00009}, {nan, 1, 1},     {1, nan, 0}};
  // Taken by value, because normalise writes to its argument and the cases are const.
  for (Vector3 v : cases) {
    const Vector3 r = normalise(v);
    expectVector(v, 1, 0, 0);
    expectVector(r, 1, 0, 0);
  }
}

TEST(Vector3, NormaliseDividesAtExactlyTheThreshold) {
  // The fallback is for lengths strictly below 0.0001, so this one is still divided and keeps its
  // direction along y.
  Vector3 v(0, 0.0001, 0);
  normalise(v);
  expectVector(v, 0, 1, 0);
}

}  // namespace
