// The rotation-minimising ribbon: its edge against normals known in closed
// form, its ends on a closed curve, and its numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "curve/bound_curve.h"
#include "curve/curve_catalogue.h"
#include "curve/curve_params.h"
#include "curve/trefoil.h"
#include "ribbon/curve_facts.h"
#include "ribbon/ribbon_core.h"
#include "tests/support/closed_form_curves.h"

namespace {

using namespace closed_form;

double fourTenths(double) {
  return 0.4;
}
double eightTenths(double) {
  return 0.8;
}
double arcLength(double s) {
  return s;
}
double cosine(double s) {
  return std::cos(s);
}
double minusHalfSquare(double s) {
  return -0.5 * s * s;
}
double minusSine(double s) {
  return -std::sin(s);
}
double minusFourTenthsS(double s) {
  return -0.4 * s;
}

std::vector<RibbonStation> trace(int steps, double h, double width, const BoundCurve& curve,
                                 Integrator integrator, RibbonFrame frame,
                                 RibbonTurn* turn = nullptr) {
  std::vector<RibbonStation> st(static_cast<std::size_t>(steps));
  traceStations(st.data(), steps, h, width, curve, integrator, nullptr, frame, turn);
  return st;
}

Vector3 across(const RibbonStation& st, double width) {
  return scale(1.0 / width, subtract(st.edge, st.centre));
}

// The edge follows cos(theta) N + sin(theta) B, theta the exact -(integral
// of tau), N and B those of the Frenet ribbon of the same build; its normal
// is T x M.
TEST(BishopRibbon, EdgeIsTheNormalTurnedByMinusTheTotalTorsion) {
  struct Case {
    CurveFunction kappa, tau, theta;
    Integrator integrator;
    double tolerance;
  };
  const Case cases[] = {
      {eightTenths, fourTenths, minusFourTenthsS, Integrator::accurate, 1e-12},
      {eightTenths, fourTenths, minusFourTenthsS, Integrator::specified, 1e-12},
      {one, arcLength, minusHalfSquare, Integrator::accurate, 1e-10},
      {two, cosine, minusSine, Integrator::accurate, 1e-10},
  };
  const int steps = 301;
  const double h = 0.05, w = 0.3;
  for (const Case& c : cases) {
    const BoundCurve curve = curveOf(c.kappa, c.tau);
    const auto frenet = trace(steps, h, w, curve, c.integrator, RibbonFrame::frenet);
    const auto bishop = trace(steps, h, w, curve, c.integrator, RibbonFrame::bishop);
    double worst = 0.0;
    for (int i = 0; i < steps; ++i) {
      ASSERT_EQ(bishop[i].centre.x, frenet[i].centre.x);
      const double theta = c.theta(i * h);
      const Vector3 N = across(frenet[i], w), B = frenet[i].normal;
      const Vector3 M = add(scale(std::cos(theta), N), scale(std::sin(theta), B));
      const Vector3 TxM = subtract(scale(std::cos(theta), B), scale(std::sin(theta), N));
      worst = std::fmax(worst, length(subtract(across(bishop[i], w), M)));
      worst = std::fmax(worst, length(subtract(bishop[i].normal, TxM)));
    }
    EXPECT_LT(worst, c.tolerance) << "tau(1) = " << c.tau(1.0);
  }
}

// The helix's frame turns about the fixed Darboux axis tau T0 + kappa B0 at
// the rate sqrt(kappa^2 + tau^2); its rotation-minimising normal, against
// that frame with theta = -tau s, to 1e-9 with the accurate integrator.
TEST(BishopRibbon, HelixNormalAgainstItsClosedForm) {
  const double k = 0.8, t = 0.4, h = 0.1, w = 0.3;
  const int steps = 400;
  const auto st = trace(steps, h, w, curveOf(eightTenths, fourTenths), Integrator::accurate,
                        RibbonFrame::bishop);
  const double r3 = std::sqrt(3.0), r6 = std::sqrt(6.0), c = std::sqrt(k * k + t * t);
  const Vector3 T0(1 / r3, 1 / r3, 1 / r3), N0(-1 / r6, -1 / r6, 2 / r6), B0 = cross(T0, N0);
  const Vector3 axis = scale(1.0 / c, add(scale(t, T0), scale(k, B0)));
  const auto turned = [&](const Vector3& v, double a) {  // Rodrigues
    return add(add(scale(std::cos(a), v), scale(std::sin(a), cross(axis, v))),
               scale((1 - std::cos(a)) * dot(axis, v), axis));
  };
  double worst = 0.0;
  for (int i = 0; i < steps; ++i) {
    const double s = i * h;
    const Vector3 N = turned(N0, c * s), B = turned(B0, c * s);
    const Vector3 M = add(scale(std::cos(-t * s), N), scale(std::sin(-t * s), B));
    worst = std::fmax(worst, length(subtract(across(st[i], w), M)));
  }
  EXPECT_LT(worst, 1e-9);
}

// The Trefoil Knot closes with its Frenet frame. Its rotation-minimising
// normal comes back turned by the holonomy, which a discrete parallel
// transport of N0 along the Frenet build's own tangents (each step the least
// rotation taking T_i to T_i+1) finds too; closed, the ribbon's ends meet,
// its twist is -holonomy / 2 pi and twist + writhe is its whole linking
// number, the Frenet ribbon's plus a whole number.
TEST(BishopRibbon, OnAClosedCurveTheEndsMeetTurnedByTheHolonomy) {
  const CurveTypeRow& row = curveTypeRow(CurveType::TrefoilKnot);
  BoundCurve curve = curveOf(row.kappa, row.tau);
  curve.samples = &trefoilSamples();
  const int steps = row.steps;
  const double h = row.stepSize, w = row.width;
  const auto frenet = trace(steps, h, w, curve, Integrator::accurate, RibbonFrame::frenet);
  RibbonTurn open, closed;
  const auto bishop = trace(steps, h, w, curve, Integrator::accurate, RibbonFrame::bishop, &open);
  const auto shut =
      trace(steps, h, w, curve, Integrator::accurate, RibbonFrame::closedBishop, &closed);
  ASSERT_TRUE(open.curveClosed);
  EXPECT_FALSE(open.ribbonClosed);
  ASSERT_TRUE(closed.ribbonClosed);
  EXPECT_EQ(open.holonomy, closed.holonomy);
  EXPECT_GT(std::fabs(open.holonomy), 0.1);

  // The transport, by Rodrigues' least rotation between tangents.
  Vector3 m = across(frenet[0], w);
  for (int i = 0; i + 1 < steps; ++i) {
    const Vector3 a = cross(across(frenet[i], w), frenet[i].normal);
    const Vector3 b = cross(across(frenet[i + 1], w), frenet[i + 1].normal);
    const Vector3 axis = cross(a, b);
    const double sine = length(axis), cosine = dot(a, b);
    if (sine == 0.0) continue;
    const Vector3 u = scale(1.0 / sine, axis);
    m = add(add(scale(cosine, m), scale(sine, cross(u, m))), scale((1 - cosine) * dot(u, m), u));
  }
  const Vector3 N0 = across(frenet[0], w), B0 = frenet[0].normal;
  const double transported = std::atan2(dot(m, B0), dot(m, N0));
  EXPECT_NEAR(open.holonomy, transported, 1e-3);
  // And as a parallel transport along the knot's own r(t) by RK4, and its
  // total torsion from the formula, both outside the program, found it.
  EXPECT_NEAR(open.holonomy, -2.22504064243, 1e-9);
  // The open ribbon's last edge is that turn of its first, and the closed
  // one's ends meet, as nearly as the curve's own frame comes back.
  const double frenetMiss = length(subtract(frenet[steps - 1].normal, frenet[0].normal)) +
                            length(subtract(frenet[steps - 1].edge, frenet[0].edge)) / w;
  const Vector3 last = across(bishop[steps - 1], w);
  EXPECT_NEAR(std::atan2(dot(last, B0), dot(last, N0)), open.holonomy, 2 * frenetMiss + 1e-12);
  EXPECT_LT(length(subtract(shut[steps - 1].edge, shut[0].edge)), 2 * w * frenetMiss + 1e-12);
  EXPECT_LT(length(subtract(shut[steps - 1].normal, shut[0].normal)), 2 * frenetMiss + 1e-12);

  const CurveFacts f =
      curveFacts(shut.data(), steps, h, w, row.kappa, row.tau, Integrator::accurate, closed);
  const CurveFacts fr =
      curveFacts(frenet.data(), steps, h, w, row.kappa, row.tau, Integrator::accurate);
  const CurveFacts fo =
      curveFacts(bishop.data(), steps, h, w, row.kappa, row.tau, Integrator::accurate, open);
  EXPECT_TRUE(f.closed && f.ribbonClosed && fo.closed && !fo.ribbonClosed);
  EXPECT_NEAR(f.twist, -closed.holonomy / (2 * pi), 1e-15);
  EXPECT_EQ(fo.twist, 0.0);
  EXPECT_EQ(fo.linkingNumber, 0);  // an open ribbon has none
  EXPECT_NEAR(f.linking, static_cast<double>(f.linkingNumber), 1e-2);
  EXPECT_NEAR(f.writhe, fr.writhe, 1e-12);
  const double turns = (fr.linkingNumber - f.linkingNumber) * 1.0;
  EXPECT_NEAR(fr.twist - f.twist, turns, 1e-6);
  const std::string text = curveFactsText(fo, Integrator::accurate);
  EXPECT_NE(text.find("ends meet turned by the holonomy angle"), std::string::npos) << text;
  EXPECT_EQ(text.find("linking number"), std::string::npos) << text;
}

// kappa = 1 + 1.8 cos s, tau = 1.4 with the multipliers that close it after
// 3 and 4 periods of 2 pi, found by a solver of its own (the Frenet
// equations by an order-8 Runge-Kutta method at a relative tolerance of
// 1e-13, the period's gap and frame error brought to zero by least squares).
constexpr double closing3[] = {0.997570998697963, 0.986815104047450};
constexpr double closing4[] = {0.882787478190187, 1.056100058483264};
double kappa3(double s) {
  return closing3[0] * (1 + 1.8 * std::cos(s));
}
double tau3(double) {
  return closing3[1] * 1.4;
}
double kappa4(double s) {
  return closing4[0] * (1 + 1.8 * std::cos(s));
}
double tau4(double) {
  return closing4[1] * 1.4;
}

// A closed ribbon meets only as nearly as its curve closes: on a curve that
// closes to rounding its edge, normal and centre line meet to rounding, and
// the holonomy is minus the total torsion, q periods' 1.4 tau multiplier
// 2 pi, less whole turns; on the Trefoil Knot, whose samples close to
// 2.5e-7, its ends are said to be that far apart, not to meet.
TEST(BishopRibbon, AClosedRibbonSaysHowNearlyItsEndsMeet) {
  const CurveTypeRow& trefoil = curveTypeRow(CurveType::TrefoilKnot);
  const struct {
    CurveFunction kappa, tau;
    int steps;
    double h;
    double holonomy;  // NaN: not known outside the program
    const char* text;
  } cases[] = {
      {kappa3, tau3, 3 * 63 + 1, 2 * pi / 63,
       std::remainder(-1.4 * closing3[1] * 3 * 2 * pi, 2 * pi), "\nThe ribbon's ends meet ("},
      {kappa4, tau4, 4 * 63 + 1, 2 * pi / 63,
       std::remainder(-1.4 * closing4[1] * 4 * 2 * pi, 2 * pi), "\nThe ribbon's ends meet ("},
      {trefoil.kappa, trefoil.tau, trefoil.steps, trefoil.stepSize, std::nan(""),
       "\nThe ribbon's ends are 2.5e-07 apart (the curve itself closes only that nearly)\n"},
  };
  const double w = 0.3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    BoundCurve curve = curveOf(c.kappa, c.tau);
    if (c.kappa == trefoil.kappa) curve.samples = &trefoilSamples();
    RibbonTurn turn;
    const auto st =
        trace(c.steps, c.h, w, curve, Integrator::accurate, RibbonFrame::closedBishop, &turn);
    ASSERT_TRUE(turn.ribbonClosed);
    const RibbonStation &first = st[0], &last = st[c.steps - 1];
    const double centres = length(subtract(last.centre, first.centre));
    const double edges = length(subtract(last.edge, first.edge));
    const double normals = length(subtract(last.normal, first.normal));
    const bool seamless = std::isfinite(c.holonomy);
    if (seamless) {
      EXPECT_LT(centres, 1e-11);
      EXPECT_LT(edges, 1e-11);
      EXPECT_LT(normals, 1e-11);
      EXPECT_NEAR(turn.holonomy, c.holonomy, 1e-9);
    } else {
      EXPECT_GT(centres, 1e-7);
    }
    const CurveFacts f =
        curveFacts(st.data(), c.steps, c.h, w, c.kappa, c.tau, Integrator::accurate, turn);
    EXPECT_EQ(f.ribbonEndsApart, std::fmax(centres, edges));
    const std::string text = curveFactsText(f, Integrator::accurate);
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
  }
}

// A curve that does not close has no holonomy; closing leaves it as it is.
TEST(BishopRibbon, CloseLeavesAnOpenCurveAlone) {
  RibbonTurn turn;
  const BoundCurve curve = curveOf(eightTenths, fourTenths);
  const auto open = trace(50, 0.1, 0.3, curve, Integrator::accurate, RibbonFrame::bishop);
  const auto shut =
      trace(50, 0.1, 0.3, curve, Integrator::accurate, RibbonFrame::closedBishop, &turn);
  EXPECT_FALSE(turn.curveClosed || turn.ribbonClosed);
  EXPECT_EQ(turn.holonomy, 0.0);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(shut[i].edge.x, open[i].edge.x);
}

TEST(BishopRibbon, AnglesWrapToTheNearestTurn) {
  const struct {
    double theta, wrapped;
  } cases[] = {
      {0.0, 0.0},           {3.0, 3.0}, {-3.0, -3.0}, {7.0, 7.0 - 2 * pi}, {-4.0, -4.0 + 2 * pi},
      {20.0, 20.0 - 6 * pi}};
  for (const auto& c : cases) EXPECT_NEAR(wrappedAngle(c.theta), c.wrapped, 1e-14) << c.theta;
}

TEST(BishopRibbon, FrameNamesReadBack) {
  for (RibbonFrame f : {RibbonFrame::frenet, RibbonFrame::bishop, RibbonFrame::closedBishop}) {
    RibbonFrame read = RibbonFrame::frenet;
    EXPECT_TRUE(readFrameName(frameOptionName(f), read));
    EXPECT_EQ(read, f);
  }
  RibbonFrame read = RibbonFrame::bishop;
  for (const char* bad : {"", "Bishop", "closed", "frenet "})
    EXPECT_FALSE(readFrameName(bad, read));
  EXPECT_EQ(read, RibbonFrame::bishop);
}

}  // namespace
