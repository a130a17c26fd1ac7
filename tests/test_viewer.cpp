/*
 * Checks how a Viewer turns an extent and a window size into the numbers of a perspective view.
 * The shorter window side gets the extent as its half-size and the longer one more in proportion;
 * the distance is 1.5 times the extent. The eye and the focal length are stored, so the order of
 * calls matters: resize leaves the focal length as it was and aim leaves the eye, until setExtent
 * renews both. The last tests send window sizes of 0 and 1 through the same calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "view/viewer.h"

namespace {

constexpr double tolerance = 1e-12;
// The lens and turn angles are given to ten digits, so closed forms agree to about 1e-9.
constexpr double tenDigits = 1e-8;
const double sqrt3 = std::sqrt(3.0);

void expectVector(const Vector3& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

void expectAllFinite(const Viewer& v) {
  for (double d : {v.extent, v.halfWidth, v.halfHeight, v.distance, v.fieldOfView, v.focal,
                   v.target.x, v.target.y, v.target.z, v.eye.x, v.eye.y, v.eye.z}) {
    EXPECT_TRUE(std::isfinite(d)) << d;
  }
}

TEST(Viewer, ConstructionWithBaseExtent) {
  const Viewer v(4.0);
  EXPECT_EQ(v.extent, 4.0);
  EXPECT_EQ(v.halfWidth, 4.0);
  EXPECT_EQ(v.halfHeight, 4.0);
  EXPECT_EQ(v.distance, 6.0);
  EXPECT_EQ(v.fieldOfView, 1.047197551);
  // The angle is 60 degrees in radians, and the tangent of its half is 1/sqrt3, so 4 divided by it
  // is 4 sqrt3, about 6.93.
  EXPECT_NEAR(v.focal, 4.0 * sqrt3, tenDigits);
  EXPECT_EQ(v.focal, 4.0 / std::tan(1.047197551 * 0.5));
  expectVector(v.target, 0, 0, 0);
  expectVector(v.eye, 0, 0, 6);
  expectVector(v.orientation.X, 1, 0, 0);
  expectVector(v.orientation.Y, 0, 1, 0);
  expectVector(v.orientation.Z, 0, 0, 1);
  for (int field : {v.windowWidth, v.windowHeight, v.scaleX, v.scaleY, v.centreX, v.centreY}) {
    EXPECT_EQ(field, 1);
  }
}

struct ResizeCase {
  int dpiX, dpiY, width, height;
  double halfWidth, halfHeight;
  int scaleX, scaleY, centreX, centreY;
};

TEST(Viewer, ResizeSplitsHalfSizesAndScales) {
  // At 640x480 the height is shorter and keeps 4, and the width gets 4 * 640 / 480 = 16/3. Scales
  // and centres are half the pixels in whole numbers, so 641 gives 320. With 120 dpi across and 96
  // down, scaleX becomes 320 * 120 / 96 = 400, while centreX stays 320.
  const ResizeCase cases[] = {
      {96, 96, 640, 480, 16.0 / 3.0, 4.0, 320, 240, 320, 240},
      {96, 96, 480, 640, 4.0, 16.0 / 3.0, 240, 320, 240, 320},
      {96, 96, 500, 500, 4.0, 4.0, 250, 250, 250, 250},
      {96, 96, 641, 481, 4.0 * 641.0 / 481.0, 4.0, 320, 240, 320, 240},
      // Unequal device resolutions widen the scale on the denser axis only.
      {120, 96, 640, 480, 16.0 / 3.0, 4.0, 400, 240, 320, 240},
      {96, 120, 640, 480, 16.0 / 3.0, 4.0, 320, 300, 320, 240},
      // A resolution the device does not report corrects nothing.
      {0, 96, 640, 480, 16.0 / 3.0, 4.0, 320, 240, 320, 240},
  };
  for (const ResizeCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.dpiX << "x" << c.dpiY << " dpi, " << c.width << "x" << c.height);
    Viewer v(4.0);
    const double focalBefore = v.focal;
    v.resize(c.dpiX, c.dpiY, c.width, c.height);
    EXPECT_EQ(v.windowWidth, c.width);
    EXPECT_EQ(v.windowHeight, c.height);
    EXPECT_NEAR(v.halfWidth, c.halfWidth, tolerance);
    EXPECT_NEAR(v.halfHeight, c.halfHeight, tolerance);
    EXPECT_EQ(v.scaleX, c.scaleX);
    EXPECT_EQ(v.scaleY, c.scaleY);
    EXPECT_EQ(v.centreX, c.centreX);
    EXPECT_EQ(v.centreY, c.centreY);
    EXPECT_EQ(v.focal, focalBefore);
    EXPECT_EQ(v.distance, 6.0);
    expectVector(v.eye, 0, 0, 6);
  }
}

TEST(Viewer, ResizeWithHugeResolutionRatioSaturatesScale) {
  Viewer v(4.0);
  // 320 times this ratio is far beyond an int, so the scale stops at the largest int instead of
  // overflowing.
  v.resize(std::numeric_limits<int>::max(), 1, 640, 480);
  EXPECT_EQ(v.scaleX, std::numeric_limits<int>::max());
  EXPECT_EQ(v.scaleY, 240);
}

TEST(Viewer, FieldOfViewIsClamped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // An angle outside the limits goes to the nearer one, and the limits themselves are kept
  // unchanged. NaN, which has no nearer limit, goes to the lower.
  const struct {
    double asked, kept;
  } cases[] = {
      {0.1, 0.1963495408125},       {3.0, 2.8274333877},
      {2.8274333877, 2.8274333877}, {0.1963495408125, 0.1963495408125},
      {nan, 0.1963495408125},       {-inf, 0.1963495408125},
      {inf, 2.8274333877},          {1.0, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    Viewer v(4.0);
    v.resize(96, 96, 640, 480);
    v.setFieldOfView(c.asked);
    EXPECT_EQ(v.fieldOfView, c.kept);
    // The half-width is the one resize set, 16/3, not the 4 from construction, so setFieldOfView
    // also makes up for the focal length that resize left alone.
    EXPECT_EQ(v.focal, (16.0 / 3.0) / std::tan(c.kept * 0.5));
  }
}

TEST(Viewer, AimThenSetExtentFitsTheNewTarget) {
  Viewer v(4.0);
  v.resize(96, 96, 640, 480);
  v.aim({1, 2, 3});
  expectVector(v.target, 1, 2, 3);
  expectVector(v.eye, 0, 0, 6);  // aim alone leaves the eye behind
  // The window's 4:3 shape is kept: half-height 2, half-width 2 * 640 / 480 = 8/3. The distance
  // becomes 3, which puts the eye at z = 3 + 3 = 6 above the new target.
  v.setExtent(2.0);
  EXPECT_EQ(v.extent, 2.0);
  EXPECT_NEAR(v.halfHeight, 2.0, tolerance);
  EXPECT_NEAR(v.halfWidth, 8.0 / 3.0, tolerance);
  EXPECT_EQ(v.distance, 3.0);
  expectVector(v.eye, 1, 2, 6);
  EXPECT_NEAR(v.focal, 8.0 / sqrt3, tenDigits);
  EXPECT_EQ(v.focal, (8.0 / 3.0) / std::tan(1.047197551 * 0.5));
}

TEST(Viewer, SetDistanceFollowsTheCurrentOrientation) {
  Viewer v(4.0);
  // The eye stands at the target plus the distance along orientation.Z, here (-1, 0, 0), so its x
  // is 1 - 2 = -1.
  v.orientation = Basis({0, 0, 1}, {0, 1, 0}, {-1, 0, 0});
  v.aim({1, 1, 1});
  v.setDistance(2.0);
  expectVector(v.eye, -1, 1, 1);
}

// A minimised window reports 0 x 0; nothing the Viewer does in between may
// leave it holding a value that is not finite once the window is back.
TEST(Viewer, UnusableClientAreaLeavesNothingNonFinite) {
  const struct {
    int width, height;
  } tiny[] = {{0, 0}, {1, 1}, {0, 480}, {640, 0}, {1, 480}, {640, 1}};
  for (const auto& t : tiny) {
    SCOPED_TRACE(testing::Message() << t.width << "x" << t.height);
    Viewer v(4.0);
    v.resize(96, 96, 640, 480);
    // The usable size comes first, so there is a 4:3 shape to fall back on. Half of 0 or 1 pixel
    // is 0 in whole numbers, which is why the scales must be held at 1 or more.
    v.resize(96, 96, t.width, t.height);
    EXPECT_EQ(v.windowWidth, t.width);
    EXPECT_EQ(v.windowHeight, t.height);
    expectAllFinite(v);
    EXPECT_GE(v.scaleX, 1);
    EXPECT_GE(v.scaleY, 1);

    v.pan(50, -50);
    expectAllFinite(v);
    v.setExtent(2.0);  // a rebuild while minimised
    expectAllFinite(v);
    EXPECT_EQ(v.halfHeight, 2.0);
    // The proportion is that of the last usable window, 2 * 640 / 480, not that of the tiny one.
    EXPECT_NEAR(v.halfWidth, 8.0 / 3.0, tolerance);
    int px = 0, py = 0;
    // Only has to return; the position it gives for such a window is not checked.
    v.project(0, 0, 0, px, py);

    v.resize(96, 96, 640, 480);
    expectAllFinite(v);
    EXPECT_NEAR(v.halfWidth, 8.0 / 3.0, tolerance);
    EXPECT_EQ(v.halfHeight, 2.0);
    EXPECT_EQ(v.scaleX, 320);
    EXPECT_EQ(v.scaleY, 240);
    EXPECT_EQ(v.centreX, 320);
    EXPECT_EQ(v.centreY, 240);
    v.setDistance(v.distance);
    EXPECT_EQ(v.focal, v.halfWidth / std::tan(v.fieldOfView * 0.5));
  }
}

TEST(Viewer, UnusableClientAreaBeforeAnyUsableOne) {
  Viewer v(4.0);
  v.resize(96, 96, 0, 0);
  v.pan(10, 10);
  // With no usable window yet, the new extent must still be remembered: the later 480x640 gives
  // the shorter width 3 and the height 3 * 640 / 480 = 4.
  v.setExtent(3.0);
  expectAllFinite(v);
  v.resize(96, 96, 480, 640);
  expectAllFinite(v);
  EXPECT_EQ(v.halfWidth, 3.0);
  EXPECT_EQ(v.halfHeight, 4.0);
}

}  // namespace
