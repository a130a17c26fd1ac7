// The view moved to show a set of points whole: every point inside the
// window with the margin free, the nearest edge reached, whatever the
// window's shape, resolution, lens and turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "view/view_fit.h"
#include "view/viewer.h"

namespace {

// A spiral off the origin, long in depth, and a flat wide strip.
std::vector<Vector3> spiral() {
  std::vector<Vector3> p;
  for (int i = 0; i < 200; ++i) {
    const double s = 0.1 * i;
    p.push_back({5.0 + 2.0 * std::cos(s), -3.0 + 2.0 * std::sin(s), 0.8 * s});
  }
  return p;
}

std::vector<Vector3> strip() {
  std::vector<Vector3> p;
  for (int i = 0; i <= 40; ++i) p.push_back({-20.0 + i, 0.5 * (i % 2), 1.0});
  return p;
}

struct Shown {
  bool allInside = true;
  double nearest = std::numeric_limits<double>::infinity();  // share of the room
};

// Where the points land, as shares of the room from the centre to each edge.
Shown shown(const Viewer& v, const std::vector<Vector3>& points) {
  Shown r;
  const double roomX = std::min(v.centreX, v.windowWidth - v.centreX);
  const double roomY = std::min(v.centreY, v.windowHeight - v.centreY);
  for (const Vector3& p : points) {
    const Vector3 q = v.toView(p);
    int x = 0, y = 0;
    r.allInside = r.allInside && v.project(q.x, q.y, q.z, x, y) == ClipCode::inside;
    r.nearest = std::min({r.nearest, x / roomX, y / roomY, (v.windowWidth - x) / roomX,
                          (v.windowHeight - y) / roomY});
  }
  return r;
}

TEST(ViewFit, EveryPointInsideWithTheMarginAndTheNearestEdgeReached) {
  const struct {
    int width, height, dpiX, dpiY;
    double lens;
    double ax, ay;
  } windows[] = {
      {800, 600, 96, 96, 1.047197551, 0.0, 0.0},  {1600, 400, 96, 96, 1.047197551, 0.7, 0.3},
      {300, 900, 96, 96, 1.047197551, 1.2, -0.4}, {640, 480, 96, 192, 0.5, 0.0, 1.0},
      {640, 480, 192, 96, 2.0, -0.3, 0.0},
  };
  const double margin = 0.06;
  for (const auto& w : windows)
    for (const std::vector<Vector3>& points : {spiral(), strip()}) {
      SCOPED_TRACE(testing::Message() << w.width << "x" << w.height << " " << w.dpiX << ","
                                      << w.dpiY << " lens " << w.lens << " " << points.size());
      Viewer v(4.0);
      v.resize(w.dpiX, w.dpiY, w.width, w.height);
      v.setFieldOfView(w.lens);
      v.rotate(w.ax, w.ay, 0.0);
      const Basis turned = v.orientation;
      const double lens = v.fieldOfView;
      ASSERT_TRUE(fitPointsInView(v, points.data(), points.size(), margin));
      const Shown s = shown(v, points);
      EXPECT_TRUE(s.allInside);
      // Pixels truncate: a pixel's worth less than the margin at most.
      const double pixel = 1.0 / std::min(w.width, w.height) * 2.0;
      EXPECT_GE(s.nearest, margin - pixel);
      EXPECT_LE(s.nearest, margin + 0.01);
      // Moved, not turned, and the lens kept.
      EXPECT_EQ(v.fieldOfView, lens);
      EXPECT_EQ(v.orientation.Z.x, turned.Z.x);
      EXPECT_EQ(v.orientation.Z.z, turned.Z.z);
    }
}

TEST(ViewFit, NothingToFitLeavesTheViewerAlone) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Vector3> notFinite{{nan, 0.0, 0.0}, {0.0, inf, 0.0}};
  const struct {
    int width, height;
    std::vector<Vector3> points;
  } cases[] = {{800, 600, {}}, {800, 600, notFinite}, {1, 1, spiral()}, {0, 400, spiral()}};
  for (const auto& c : cases) {
    Viewer v(4.0);
    v.resize(96, 96, c.width, c.height);
    const Vector3 target = v.target;
    const double distance = v.distance;
    EXPECT_FALSE(fitPointsInView(v, c.points.data(), c.points.size(), 0.06));
    EXPECT_EQ(v.target.x, target.x);
    EXPECT_EQ(v.distance, distance);
  }
  // One point among bad ones: the view centres on it.
  std::vector<Vector3> one = notFinite;
  one.push_back({3.0, 2.0, 1.0});
  Viewer v(4.0);
  v.resize(96, 96, 800, 600);
  ASSERT_TRUE(fitPointsInView(v, one.data(), one.size(), 0.06));
  int x = 0, y = 0;
  const Vector3 q = v.toView(one.back());
  EXPECT_EQ(v.project(q.x, q.y, q.z, x, y), ClipCode::inside);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
}

}  // namespace
