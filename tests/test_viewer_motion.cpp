/*
 * Checks how pans, dollies, turns and refits move a Viewer's target, eye and axes. The tests start
 * from windowed(), whose eye stands 6 units from a target at the origin, along Z. Most expected
 * positions follow from one relation: the eye is the target plus distance times the orientation's
 * Z.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "view/viewer.h"

namespace {

constexpr double tolerance = 1e-12;

void expectVector(const Vector3& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

Viewer windowed() {
  Viewer v(4.0);
  v.resize(96, 96, 640, 480);
  return v;
}

TEST(ViewerMotion, PanMovesTargetAndEyeAlongTheViewAxes) {
  // Half the window's height, 240 pixels, spans 4 units, so a pixel is 1/60 of a unit on both
  // axes: 50 pixels give 5/6, and 320 by 240 give 16/3 by 4.
  const struct {
    int dx, dy;
    double x, y;
  } cases[] = {{50, 0, 5.0 / 6.0, 0.0}, {0, -50, 0.0, -5.0 / 6.0}, {320, 240, 16.0 / 3.0, 4.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    Viewer v = windowed();
    v.pan(c.dx, c.dy);
    expectVector(v.target, c.x, c.y, 0);
    expectVector(v.eye, c.x, c.y, 6);
    EXPECT_EQ(v.distance, 6.0);
  }
}

TEST(ViewerMotion, PanFollowsTheTurnedAxes) {
  Viewer v = windowed();
  // The view's X now points along the world's -Z, so a horizontal pan must show in z; the eye is
  // set by hand to match the new Z.
  v.orientation = Basis({0, 0, -1}, {0, 1, 0}, {1, 0, 0});
  v.eye = {6, 0, 0};
  v.pan(50, 0);
  expectVector(v.target, 0, 0, -5.0 / 6.0);
  expectVector(v.eye, 6, 0, -5.0 / 6.0);
}

TEST(ViewerMotion, PanWithoutAPixelScaleStaysPut) {
  Viewer v = windowed();
  v.scaleY = 0;
  v.pan(50, 50);
  expectVector(v.target, 0, 0, 0);
  expectVector(v.eye, 0, 0, 6);
}

TEST(ViewerMotion, DollyMovesTheEyeAndRecomputesFocal) {
  Viewer v = windowed();
  v.dolly(-0.5);
  EXPECT_EQ(v.distance, 5.5);
  expectVector(v.eye, 0, 0, 5.5);
  // 16/3 is the half width, 4 * 640 / 480; the distance has no part in the focal value.
  EXPECT_EQ(v.focal, (16.0 / 3.0) / std::tan(v.fieldOfView * 0.5));
}

TEST(ViewerMotion, TwelveStepsInBringTheEyeToTheTarget) {
  Viewer v = windowed();
  for (int i = 0; i < 12; ++i) v.dolly(-0.5);
  EXPECT_EQ(v.distance, 0.0);
  expectVector(v.eye, 0, 0, 0);
  v.dolly(-0.5);  // nothing stops it passing the target
  EXPECT_EQ(v.distance, -0.5);
}

TEST(ViewerMotion, RotateAboutXTurnsByTheProgramsRule) {
  Viewer v = windowed();
  v.rotate(0.5235987755, 0, 0);
  const double r5 = std::sqrt(5.0);
  // The angle is 30 degrees to ten digits, so the closed forms hold to about 1e-9.
  EXPECT_NEAR(v.orientation.Z.x, 0, tolerance);
  // The expected y/z is -1/2, the sine of 30 degrees and not its tangent, so the axis really turns
  // by about 26.57 degrees.
  EXPECT_NEAR(v.orientation.Z.y, -1 / r5, 1e-8);
  EXPECT_NEAR(v.orientation.Z.z, 2 / r5, 1e-8);
  EXPECT_NEAR(v.eye.x, 0, tolerance);
  EXPECT_NEAR(v.eye.y, -6 / r5, 1e-8);
  EXPECT_NEAR(v.eye.z, 12 / r5, 1e-8);
  EXPECT_NEAR(dot(v.orientation.X, v.orientation.Y), 0, tolerance);
  EXPECT_NEAR(length(v.orientation.Y), 1, tolerance);
}

TEST(ViewerMotion, RotateByNothingStillRepairsTheBasisAndEye) {
  Viewer v = windowed();
  v.aim({1, 2, 3});
  // The axes keep their directions but lose unit length; the repaired eye has z = 3 + 6 = 9.
  v.orientation = Basis({2, 0, 0}, {0, 3, 0}, {0, 0, 7});
  v.rotate(0, 0, 0);
  expectVector(v.orientation.X, 1, 0, 0);
  expectVector(v.orientation.Y, 0, 1, 0);
  expectVector(v.orientation.Z, 0, 0, 1);
  expectVector(v.eye, 1, 2, 9);
}

// Order X, then Y, then Z: swapping it gives another basis.
TEST(ViewerMotion, RotateAppliesAxesInOrder) {
  Viewer v = windowed();
  v.rotate(0.3, 0.4, 0.5);
  Basis expected;
  expected.rotateX(0.3);
  expected.rotateY(0.4);
  expected.rotateZ(0.5);
  expected.reorthonormalise();
  for (auto [got, want] :
       {std::pair{v.orientation.X, expected.X}, std::pair{v.orientation.Y, expected.Y},
        std::pair{v.orientation.Z, expected.Z}}) {
    // Exact equality holds only if rotate does the same arithmetic in the same order,
    // reorthonormalising last.
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.z, want.z);
  }
}

TEST(ViewerMotion, RefittingUndoesPansAndDolliesButKeepsTheTurn) {
  Viewer v = windowed();
  v.rotate(0, 0.5, 0);
  const Basis turned = v.orientation;
  v.pan(100, 30);
  v.dolly(3.0);
  v.aim({1, 1, 1});
  v.setExtent(2.0);
  expectVector(v.target, 1, 1, 1);
  // Extent 2 gives distance 3, as extent 4 gave 6; the dolly's 3 is not added.
  EXPECT_EQ(v.distance, 3.0);
  expectVector(v.orientation.Z, turned.Z.x, turned.Z.y, turned.Z.z);
  expectVector(v.eye, 1 + 3 * turned.Z.x, 1 + 3 * turned.Z.y, 1 + 3 * turned.Z.z);
}

}  // namespace
