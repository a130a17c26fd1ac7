#include <gtest/gtest.h>

#include <cmath>

#include "ribbon/close_curve.h"
#include "ribbon/frenet_step.h"

namespace {

constexpr double pi = 3.14159265358979323846;
double kappaMultiplier = 1.0;
double tauMultiplier = 1.0;

double wobblyKappa(double s) { return kappaMultiplier * (1.0 + 1.8 * std::cos(s)); }
double steadyTau(double) { return tauMultiplier * 1.4; }

constexpr int stepsPerPeriod = 200;

FrenetFrame follow(int periods, double k, double t) {
  kappaMultiplier = k;
  tauMultiplier = t;
  FrenetFrame f = startFrame();
  const double h = 2.0 * pi / stepsPerPeriod;
  for (int i = 0; i < periods * stepsPerPeriod; ++i) f = accurateStep(f, i * h, h, wobblyKappa, steadyTau);
  return f;
}

struct OnePeriod : PeriodMap {
  bool endOfPeriod(double k, double t, FrenetFrame& end) override {
    end = follow(1, k, t);
    return true;
  }
};

double frameAngle(const FrenetFrame& a, const FrenetFrame& b) {
  double angle = 0.0, shift = 0.0;
  periodMotion(a, b, angle, shift);
  return angle;
}

}  // namespace

// kappa = 1 + 1.8 cos s, tau = 1.4 closes after 3, 4 and 5 periods with
// multipliers near 1; the found pair closes it, point and frame, to 1e-9.
TEST(CloseCurve, FindsMultipliersThatCloseTheCurve) {
  for (int repeats : {3, 4, 5}) {
    OnePeriod map;
    const ClosingResult r = findClosingMultipliers(map, repeats, 1.0, 1.0);
    ASSERT_TRUE(r.found) << repeats << ": " << r.reason;
    EXPECT_GT(r.kappaMultiplier, 0.5);
    EXPECT_LT(r.kappaMultiplier, 2.0);
    EXPECT_GT(r.tauMultiplier, 0.5);
    EXPECT_LT(r.tauMultiplier, 2.0);
    const FrenetFrame start = startFrame();
    const FrenetFrame end = follow(repeats, r.kappaMultiplier, r.tauMultiplier);
    EXPECT_LT(length(subtract(end.position, start.position)), 1e-9) << repeats;
    EXPECT_LT(frameAngle(start, end), 1e-9) << repeats;
    // ... and not before: one period alone is a whole fraction of a turn.
    const FrenetFrame one = follow(1, r.kappaMultiplier, r.tauMultiplier);
    EXPECT_NEAR(frameAngle(start, one), 2 * pi * r.turns / repeats, 1e-9);
  }
}

TEST(CloseCurve, SaysWhyWhenNothingCloses) {
  OnePeriod map;
  EXPECT_EQ(findClosingMultipliers(map, 1, 1.0, 1.0).reason,
            "the number of periods must be a whole number from 2 to 1000");
  EXPECT_FALSE(findClosingMultipliers(map, 3, 0.0, 1.0).found);
  // A curve whose period map fails (undefined with every multiplier).
  struct Undefined : PeriodMap {
    bool endOfPeriod(double, double, FrenetFrame&) override { return false; }
  } undefined;
  const ClosingResult none = findClosingMultipliers(undefined, 4, 1.0, 1.0);
  EXPECT_FALSE(none.found);
  EXPECT_EQ(none.reason, "no multipliers within a factor 2 of 1 and 1 close the curve after 4 periods");
}

// The angle and axial shift of a known screw motion: a quarter turn about z
// with a rise of 0.5 along it.
TEST(CloseCurve, PeriodMotionOfAScrew) {
  FrenetFrame a;
  a.tangent = {1, 0, 0};
  a.normal = {0, 1, 0};
  a.binormal = {0, 0, 1};
  a.position = {1, 0, 0.25};
  FrenetFrame b;
  b.tangent = {0, 1, 0};
  b.normal = {-1, 0, 0};
  b.binormal = {0, 0, 1};
  b.position = {0, 1, 0.75};
  double angle = 0.0, shift = 0.0;
  periodMotion(a, b, angle, shift);
  EXPECT_NEAR(angle, pi / 2, 1e-15);
  EXPECT_NEAR(shift, 0.5, 1e-15);
}
