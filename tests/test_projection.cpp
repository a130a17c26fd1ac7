/*
 * Pins how Viewer turns points into pixels, with expected values worked out by hand. Two helper
 * views feed tables of cases into one checking routine: a realistic view tests the full
 * perspective arithmetic, a one-to-one view tests the limits, where rounding would blur the
 * answer. Further tests cover the step from world to view space and the front-or-back decision for
 * a surface.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "view/viewer.h"

namespace {

// The program's start-up view of a 640 x 480 window: distance 6,
// focal 4*sqrt(3), half-sizes 16/3 and 4.
Viewer startView() {
  Viewer v(4.0);
  v.resize(96, 96, 640, 480);
  return v;
}

// A view in which a point at z = 0 lands on pixel (x, -y) exactly, so that
// the bounds can be hit to the last bit.
Viewer unitView() {
  // The fields are set directly, without resize(), because the factors must be exactly 1 and the
  // centre 0 for a coordinate to pass through unrounded.
  Viewer v(1.0);
  v.distance = 1.0;
  v.focal = 1.0;
  v.halfWidth = v.halfHeight = 1.0;
  v.scaleX = v.scaleY = 1;
  v.centreX = v.centreY = 0;
  v.windowWidth = 640;
  v.windowHeight = 480;
  return v;
}

struct ProjectCase {
  double x, y, z;
  ClipCode code;
  int px, py;
};

void check(const Viewer& v, const ProjectCase& c) {
  SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ", " << c.z << ")");
  // The start values of 7 show that project() writes both outputs even when it rejects a point:
  // the tables expect 0, 0 then, while an outside point still gets its real pixel.
  int px = 7, py = 7;
  EXPECT_EQ(v.project(c.x, c.y, c.z, px, py), c.code);
  EXPECT_EQ(px, c.px);
  EXPECT_EQ(py, c.py);
}

TEST(Projection, StartViewPixels) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One unit at z = 0 spans 320 * 4*sqrt(3) / 6 / (16/3) = 69.28 pixels. The centre is added
  // before truncation, so y = 1 gives 240 - 69.28 = 170.72 and pixel 170, not 171.
  const ProjectCase cases[] = {
      {0, 0, 0, ClipCode::inside, 320, 240},
      {1, 1, 0, ClipCode::inside, 389, 170},
      {0, 0, 6, ClipCode::rejected, 0, 0},    // level with the eye
      {0, 0, 100, ClipCode::rejected, 0, 0},  // behind it
      {0, 0, 5.99995, ClipCode::rejected, 0, 0},
      {0, 0, nan, ClipCode::rejected, 0, 0},
      {10, 0, 0, ClipCode::outside, 320 + static_cast<int>(400 * std::sqrt(3.0)), 240},
  };
  const Viewer v = startView();
  for (const ProjectCase& c : cases) check(v, c);
}

TEST(Projection, PixelBounds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The limit of 32000 applies to the value before truncation: 32000.5 is rejected though it would
  // truncate to 32000.
  const ProjectCase cases[] = {
      {640.5, 0, 0, ClipCode::inside, 640, 0},  // the right bound is inclusive
      {641, 0, 0, ClipCode::outside, 641, 0},
      {-0.5, 0, 0, ClipCode::inside, 0, 0},  // truncation toward zero
      {-1.2, 0, 0, ClipCode::outside, -1, 0},
      {0, -480.9, 0, ClipCode::inside, 0, 480},  // so is the bottom one
      {0, -481, 0, ClipCode::outside, 0, 481},
      {0, 0.7, 0, ClipCode::inside, 0, 0},
      {0, 1, 0, ClipCode::outside, 0, -1},
      {32000, 0, 0, ClipCode::outside, 32000, 0},
      {-32000, -32000, 0, ClipCode::outside, -32000, 32000},
      {32000.5, 0, 0, ClipCode::rejected, 0, 0},
      {0, -32000.5, 0, ClipCode::rejected, 0, 0},
      {-32000.5, 0, 0, ClipCode::rejected, 0, 0},
      {0, 32000.5, 0, ClipCode::rejected, 0, 0},
      {inf, 0, 0, ClipCode::rejected, 0, 0},
      {nan, 0, 0, ClipCode::rejected, 0, 0},
      {0, nan, 0, ClipCode::rejected, 0, 0},
  };
  const Viewer v = unitView();
  for (const ProjectCase& c : cases) check(v, c);
}

TEST(Projection, EyeAtTheTargetSeesOnlyWhatLiesBeyondIt) {
  Viewer v = unitView();
  v.distance = 0.0;
  const ProjectCase cases[] = {
      {0, 0, 0, ClipCode::rejected, 0, 0},
      {0, 0, -0.00009, ClipCode::rejected, 0, 0},
      {0, 0, 5, ClipCode::rejected, 0, 0},
      {0, 0, -0.0001, ClipCode::inside, 0, 0},  // exactly the nearest depth passes
      {0.00005, 0, -0.0001, ClipCode::inside, 0, 0},
      {0, 0, -1, ClipCode::inside, 0, 0},
  };
  for (const ProjectCase& c : cases) check(v, c);
}

TEST(Projection, DegenerateViewWindowIsRejectedNotOverflowed) {
  Viewer v = unitView();
  v.halfWidth = 0.0;
  int px = 7, py = 7;
  EXPECT_EQ(v.project(1, 0, 0, px, py), ClipCode::rejected);
  EXPECT_EQ(v.project(0, 0, 0, px, py), ClipCode::rejected);  // 0/0
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 0);
}

TEST(Projection, ToViewSubtractsTargetAndTakesCoordinates) {
  Viewer v(4.0);
  v.aim({1, 2, 3});
  const Vector3 atTarget = v.toView({1, 2, 3});
  EXPECT_EQ(atTarget.x, 0);
  EXPECT_EQ(atTarget.y, 0);
  EXPECT_EQ(atTarget.z, 0);
  const Vector3 nearer = v.toView({1, 2, 4});
  EXPECT_EQ(nearer.x, 0);
  EXPECT_EQ(nearer.y, 0);
  EXPECT_EQ(nearer.z, 1);
  // Each view coordinate is the dot product with one axis of the Basis. The offset is (4, 5, 8),
  // so the axes pick 5, 8 and 4; a transposed Basis would give 8, 4 and 5.
  v.orientation = Basis({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
  const Vector3 turned = v.toView({5, 7, 11});
  EXPECT_EQ(turned.x, 5);
  EXPECT_EQ(turned.y, 8);
  EXPECT_EQ(turned.z, 4);
}

TEST(Projection, FacesViewer) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The sign of normal . (eye - point) decides, with the eye at (0, 0, 6); zero and NaN count as
  // not facing. In the last case the normal has no z part, yet (-1, 0, 0) . (-10, 0, 6) = 10 is
  // positive.
  const struct {
    Vector3 point, normal;
    bool faces;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 1}, true},
      {{0, 0, 0}, {0, 0, -1}, false},
      {{0, 0, 0}, {1, 0, 0}, false},  // edge-on
      {{0, 0, 0}, {nan, 0, 0}, false},
      {{0, 0, 7}, {0, 0, 1}, false},  // behind the eye, facing away from it
      {{10, 0, 0}, {-1, 0, 0}, true},
  };
  const Viewer v = startView();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.normal.x << " " << c.normal.y << " " << c.normal.z);
    EXPECT_EQ(v.facesViewer(c.point, c.normal), c.faces);
  }
}

}  // namespace
