/*
 * Checks curves given as three formulas in t against results known from calculus. Text is compiled
 * to formulas, a jet gives each formula's value and first three derivatives, and from such
 * derivatives come the curvature, torsion and Frenet frame at a point. The arc length object must
 * be built from a curve before it is asked anything; it then converts between t and distance s and
 * may end short of the range where the frame fails. The last test moves a curve rigidly onto a
 * given start and frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "curve/formula.h"
#include "curve/formula_jet.h"
#include "curve/parametric_curve.h"

namespace {

// The check is an EXPECT because ASSERT cannot be used in a function that returns a value. After a
// failure the formula is returned all the same and the test is already marked as failed.
Formula of(const std::string& text) {
  Formula f;
  std::string error;
  EXPECT_TRUE(compileFormula(text, f, error, 't')) << text << ": " << error;
  return f;
}

// The range is stored as given, without a check, so a case can hand an empty one such as 1 to 1 to
// build.
ParametricCurve curveOf(const char* x, const char* y, const char* z, double t0, double t1) {
  ParametricCurve c;
  c.x = of(x);
  c.y = of(y);
  c.z = of(z);
  c.t0 = t0;
  c.t1 = t1;
  return c;
}

}  // namespace

TEST(FormulaOfT, TakesTAndNotS) {
  Formula f;
  std::string error;
  EXPECT_TRUE(compileFormula("2*t + sin(t)", f, error, 't'));
  EXPECT_DOUBLE_EQ(f.evaluate(1.0), 2.0 + std::sin(1.0));
  EXPECT_FALSE(compileFormula("s + t", f, error, 't'));
  EXPECT_EQ(error, "at column 1: unknown name \"s\"");
  // Without the last argument t is not the variable, so the same letter that compiled above is now
  // an unknown name.
  EXPECT_FALSE(compileFormula("t", f, error));
  EXPECT_EQ(error, "at column 1: unknown name \"t\"");
}

// Derivatives against the closed forms, worked by hand from calculus.
TEST(FormulaJet, DerivativesMatchTheClosedForms) {
  struct Case {
    const char* text;
    double t;
    double d1, d2, d3;
  };
  const double t = 0.7;
  const double e = std::exp(t);
  // The part under the root that asin and acos share. Since asin(t) + acos(t) is constant, asin(t)
  // and -acos(t) have the same derivatives and their rows are equal.
  const double w = 1.0 - t * t;
  const Case cases[] = {
      {"t^3", -1.5, 3 * 2.25, 6 * -1.5, 6},
      {"sin(t^2)", t, 2 * t * std::cos(t * t), 2 * std::cos(t * t) - 4 * t * t * std::sin(t * t),
       -12 * t * std::sin(t * t) - 8 * t * t * t * std::cos(t * t)},
      {"t*exp(t)", t, (t + 1) * e, (t + 2) * e, (t + 3) * e},
      {"log(t)", t, 1 / t, -1 / (t * t), 2 / (t * t * t)},
      {"sqrt(t)", t, 0.5 / std::sqrt(t), -0.25 * std::pow(t, -1.5), 0.375 * std::pow(t, -2.5)},
      {"1/(1+t)", t, -1 / std::pow(1 + t, 2), 2 / std::pow(1 + t, 3), -6 / std::pow(1 + t, 4)},
      {"2^t", t, std::log(2.0) * std::pow(2.0, t), std::pow(std::log(2.0), 2) * std::pow(2.0, t),
       std::pow(std::log(2.0), 3) * std::pow(2.0, t)},
      {"asin(t)", t, 1 / std::sqrt(w), t / std::pow(w, 1.5), (1 + 2 * t * t) / std::pow(w, 2.5)},
      {"-acos(t)", t, 1 / std::sqrt(w), t / std::pow(w, 1.5), (1 + 2 * t * t) / std::pow(w, 2.5)},
      {"atan(t)", t, 1 / (1 + t * t), -2 * t / std::pow(1 + t * t, 2),
       (6 * t * t - 2) / std::pow(1 + t * t, 3)},
      {"tan(t)", t, 1 / std::pow(std::cos(t), 2), 2 * std::tan(t) / std::pow(std::cos(t), 2),
       (4 * std::pow(std::sin(t), 2) + 2) / std::pow(std::cos(t), 4)},
      {"tanh(t)", t, 1 / std::pow(std::cosh(t), 2), -2 * std::tanh(t) / std::pow(std::cosh(t), 2),
       (4 * std::pow(std::sinh(t), 2) - 2) / std::pow(std::cosh(t), 4)},
      {"cosh(t) - sinh(t)", t, -std::exp(-t), std::exp(-t), -std::exp(-t)},
      {"log10(t)", t, 1 / (t * std::log(10.0)), -1 / (t * t * std::log(10.0)),
       2 / (t * t * t * std::log(10.0))},
      {"abs(t - 2)", t, -1, 0, 0},
      {"t^t", t, std::pow(t, t) * (std::log(t) + 1),
       std::pow(t, t) * (std::pow(std::log(t) + 1, 2) + 1 / t),
       std::pow(t, t) * (std::pow(std::log(t) + 1, 3) + 3 * (std::log(t) + 1) / t - 1 / (t * t))},
  };
  for (const Case& c : cases) {
    const Formula f = of(c.text);
    const Jet j = FormulaJet::at(f, c.t);
    // Compared exactly: carrying derivatives along must not change even the last bit of the value.
    EXPECT_EQ(j.value(), f.evaluate(c.t)) << c.text;
    // The allowance grows with the derivatives themselves. For t^3 at -1.5 they are 6.75, -9 and
    // 6, which gives 1e-13 * 22.75, about 2.3e-12.
    const double tolerance = 1e-13 * (1 + std::fabs(c.d1) + std::fabs(c.d2) + std::fabs(c.d3));
    EXPECT_NEAR(j.first(), c.d1, tolerance) << c.text;
    EXPECT_NEAR(j.second(), c.d2, tolerance) << c.text;
    EXPECT_NEAR(j.third(), c.d3, tolerance) << c.text;
  }
  // The kink of abs has no derivative; a constant under sqrt(0) is a constant.
  EXPECT_TRUE(std::isnan(FormulaJet::at(of("abs(t)"), 0.0).first()));
  // The chain rule for a root divides by sqrt(u), so at u = 0 it would give infinity times 0,
  // which is NaN, and spoil the sum. Only the slope of t may remain.
  EXPECT_EQ(FormulaJet::at(of("sqrt(0) + t"), 1.0).first(), 1.0);
}

TEST(ParametricCurve, HelixHasConstantCurvatureAndTorsion) {
  // With radius 1 and a rise of 1/2 per unit of t the speed is sqrt(1 + 1/4), so s = t *
  // sqrt(1.25). The curvature is 1 / 1.25 = 0.8 and the torsion 0.5 / 1.25 = 0.4.
  const ParametricCurve helix = curveOf("cos(t)", "sin(t)", "t/2", 0.0, 20.0);
  ParametricArcLength arc;
  std::string error;
  ASSERT_TRUE(arc.build(helix, error)) << error;
  EXPECT_TRUE(arc.stopped().empty()) << arc.stopped();
  EXPECT_NEAR(arc.length(), 20.0 * std::sqrt(1.25), 1e-12);
  for (double s : {0.0, 0.3, 5.0, 17.2, arc.length()}) {
    EXPECT_NEAR(arc.kappaAt(s), 0.8, 1e-12) << s;
    EXPECT_NEAR(arc.tauAt(s), 0.4, 1e-12) << s;
    EXPECT_NEAR(arc.tAt(s), s / std::sqrt(1.25), 1e-12) << s;
  }
}

// r(t) = (t, t^2/2, t^3/6): s = t + t^3/6 and kappa = tau = 1/(1 + t^2/2)^2.
TEST(ParametricCurve, TwistedCubicMatchesItsClosedForms) {
  const ParametricCurve cubic = curveOf("t", "t^2/2", "t^3/6", -2.0, 3.0);
  ParametricArcLength arc;
  std::string error;
  ASSERT_TRUE(arc.build(cubic, error)) << error;
  // Length is counted from the start of the range, so the value at t = -2, which is -10/3, is
  // taken off: sOf(-2) is 0 and sOf(3) is 7.5 + 10/3, about 10.83.
  const auto sOf = [](double t) { return t + t * t * t / 6.0 - (-2.0 - 8.0 / 6.0); };
  EXPECT_NEAR(arc.length(), sOf(3.0), 1e-12);
  for (double t : {-2.0, -1.1, 0.0, 0.4, 2.5, 3.0}) {
    const double s = sOf(t);
    const double expected = 1.0 / std::pow(1.0 + t * t / 2.0, 2);
    EXPECT_NEAR(arc.sAt(t), s, 1e-12) << t;
    EXPECT_NEAR(arc.tAt(s), t, 1e-12) << t;
    EXPECT_NEAR(arc.kappaAt(s), expected, 1e-12) << t;
    EXPECT_NEAR(arc.tauAt(s), expected, 1e-12) << t;
  }
}

TEST(ParametricCurve, FrameIsTheFrenetFrame) {
  // At t = 0, r' is (0, 1, 0.5) and r'' is (-1, 0, 0). Their cross product (0, -0.5, 1) has the
  // direction of B, and c scales both it and r' to length 1.
  const ParametricPoint p = parametricPoint(curveOf("cos(t)", "sin(t)", "t/2", 0, 1), 0.0);
  Vector3 T, N, B;
  parametricFrame(p, T, N, B);
  const double c = 1.0 / std::sqrt(1.25);
  EXPECT_NEAR(T.y, c, 1e-15);
  EXPECT_NEAR(T.z, 0.5 * c, 1e-15);
  EXPECT_NEAR(N.x, -1.0, 1e-15);  // toward the axis
  EXPECT_NEAR(B.z, c, 1e-15);
  EXPECT_NEAR(B.y, -0.5 * c, 1e-15);
}

// Where the frame fails the curve ends there, and the message says where.
TEST(ParametricCurve, StopsWhereThereIsNoFrenetFrame) {
  struct Case {
    const char *x, *y, *z;
    double t0, t1;
    // False when the curve already fails at its start or has no range; true when a usable piece
    // lies before the failure.
    bool usable;
    const char* message;
    double near;
  };
  // The usable rows fail in three ways: an inflection at t = 1 where r'' vanishes, a cusp at 0.5
  // where r' does, and a root that has no value beyond t = 1.
  const Case cases[] = {
      {"t", "2*t", "0", 0, 1, false, "r(t) has no Frenet frame at t = 0 (r'' is along r')", 0},
      {"t^2", "t^3", "t^4", 0, 1, false, "r(t) has no Frenet frame at t = 0 (r' = 0)", 0},
      {"t", "(t-1)^3", "0", 0, 2, true, "r(t) has no Frenet frame near t = 1", 1.0},
      {"(t-0.5)^2", "(t-0.5)^3", "0", 0, 1, true, "r(t) has no Frenet frame near t = 0.5", 0.5},
      {"t", "t^2", "sqrt(1-t)", 0, 2, true, "r(t) has no Frenet frame near t = 1", 1.0},
      {"t", "t", "t", 1, 1, false, "the range of t must run from a smaller to a larger number", 0},
  };
  for (const Case& c : cases) {
    const ParametricCurve curve = curveOf(c.x, c.y, c.z, c.t0, c.t1);
    ParametricArcLength arc;
    std::string error;
    const bool usable = arc.build(curve, error);
    EXPECT_EQ(usable, c.usable) << c.x << ", " << c.y << ", " << c.z;
    if (!usable) {
      EXPECT_EQ(error, c.message);
      continue;
    }
    // rfind from position 0 can match only at the very start, so this asks for a prefix and lets
    // the message go on after it.
    EXPECT_EQ(arc.stopped().rfind(c.message, 0), 0u) << arc.stopped();
    EXPECT_NEAR(arc.tEnd(), c.near, 1e-6) << c.x << ", " << c.y;
  }
}

// The placement carries the curve's start and frame onto the given ones and
// keeps distances: the helix laid on the frame (T, N, B) = (x, y, z) at 1, 2, 3.
TEST(ParametricCurve, PlacementLaysTheStartOnTheGivenFrame) {
  const ParametricCurve helix = curveOf("cos(t)", "sin(t)", "t/2", 0.0, 5.0);
  const Vector3 origin(1, 2, 3);
  const ParametricPlacement p =
      placeParametric(helix, origin, Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1));
  const Vector3 start = p.apply(parametricPoint(helix, 0.0).r);
  EXPECT_NEAR(length(subtract(start, origin)), 0.0, 1e-15);
  // A little way on the curve goes along T and bends toward N.
  const Vector3 on = subtract(p.apply(parametricPoint(helix, 1e-3).r), origin);
  // This small step in t covers about 1.118e-3 of length. The bend shortens the part along T by
  // only about 1.5e-10, well inside the tolerance, and moves the point about 5e-7 toward N.
  EXPECT_NEAR(on.x, 1e-3 * std::sqrt(1.25), 1e-9);
  EXPECT_GT(on.y, 0.0);
  const Vector3 a = p.apply(parametricPoint(helix, 1.0).r), b = p.apply(parametricPoint(helix, 4.0).r);
  const Vector3 a0 = parametricPoint(helix, 1.0).r, b0 = parametricPoint(helix, 4.0).r;
  // Two points away from the start keep their distance, which a placement that also stretched the
  // curve would not do.
  EXPECT_NEAR(length(subtract(a, b)), length(subtract(a0, b0)), 1e-14);
}
