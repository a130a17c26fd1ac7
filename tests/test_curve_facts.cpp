// What a ribbon says about its curve: where the curve is undefined, the turn
// of a step, and the numbers of the lesson, against curves whose answers are
// known.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include <string>

#include "curve/custom_curve.h"
#include "curve/formula.h"
#include "ribbon/curve_facts.h"
#include "ribbon/frenet_step.h"
#include "ribbon/ribbon_core.h"
#include "curve/curve_state.h"
#include "tests/support/closed_form_curves.h"

namespace {

// The ribbon the builds here replace.
BuiltRibbon built;

using namespace closed_form;

double logOfSMinus5(double s) { return std::log(s - 5.0); }
double overSMinusHalf(double s) { return 1.0 / (s - 0.5); }
double rootOfMinusOne(double) { return std::sqrt(-1.0); }
double badAtTheEnd(double s) { return s > 12.35 ? std::sqrt(-s) : 1.0; }
double badTwice(double s) { return std::fabs(s - 2.0) < 0.15 ? std::log(-1.0) : 1.0; }

TEST(CurveFacts, NamesWhereTheCurveIsNotAFiniteNumber) {
  struct Case {
    CurveFunction kappa, tau;
    const char* message;
  };
  const Case cases[] = {
      {logOfSMinus5, zero,
       "kappa is not a finite number at s = 0.1 (and at 49 more steps; first finite again at "
       "s = 5.1)"},
      {one, overSMinusHalf, "tau is not a finite number at s = 0.5 (first finite again at s = 0.6)"},
      {rootOfMinusOne, one, "kappa is not a finite number at s = 0.1 (and at 123 more steps, to "
                            "the end)"},
      {one, badAtTheEnd, "tau is not a finite number at s = 12.4"},
      {badTwice, logOfSMinus5, "tau is not a finite number at s = 0.1 (and at 49 more steps; "
                               "first finite again at s = 5.1)"},
      {badTwice, one, "kappa is not a finite number at s = 1.9 (and at 2 more steps; first finite "
                      "again at s = 2.2)"},
      {one, zero, ""},
      // The Random type's draws are never called for the check.
      {randomKappa, randomTau, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(curveUndefinedMessage(c.kappa, c.tau, 125, 0.1), c.message);
  }
  EXPECT_EQ(lastDefinedStation(one, overSMinusHalf, 125, 0.1), 4);
  EXPECT_EQ(lastDefinedStation(one, zero, 125, 0.1), 124);
  // More steps reach the undefined stretch.
  EXPECT_EQ(curveUndefinedMessage(badAtTheEnd, one, 100, 0.1), "");
}

TEST(CurveFacts, TheStepTurnCountsTheTorsionToo) {
  EXPECT_NEAR(stepTurn(0.1, 0.5, 20.0), 2.00062, 1e-5);
  EXPECT_NEAR(largestStepTurn(precessionKappa, precessionTau, 200, 0.1), 0.1 * std::sqrt(3.0),
              1e-12);
  EXPECT_DOUBLE_EQ(largestStepTurn(one, zero, 10, 0.25), 0.25);
}

bool anyMemory(std::uint64_t) { return true; }

// The closed curve of constant precession, whole: N steps of 2 pi / N.
CurveFacts precessionFacts(Integrator integrator, int n) {
  boundCurveState() = CurveState{};
  const double h = 2.0 * pi / n;
  EXPECT_EQ(makeRibbon(built, n + 1, h, 0.01, precessionKappa, precessionTau, anyMemory,
                       tracerOf(integrator))
                .failure,
            RibbonFailure::none);
  return curveFacts(built.ribbon, n + 1, h, 0.01, precessionKappa, precessionTau, integrator);
}

// Gauss's linking number of two closed polygons, pair of segments by pair.
double linkingOf(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
  double sum = 0;
  for (std::size_t i = 0; i + 1 < a.size(); ++i)
    for (std::size_t j = 0; j + 1 < b.size(); ++j) {
      const Vector3 quad[4] = {a[i], a[i + 1], b[j], b[j + 1]};
      const Vector3 r13 = subtract(quad[2], quad[0]), r14 = subtract(quad[3], quad[0]);
      const Vector3 r23 = subtract(quad[2], quad[1]), r24 = subtract(quad[3], quad[1]);
      auto unit = [](Vector3 v) { return scale(1.0 / length(v), v); };
      const Vector3 n1 = unit(cross(r13, r14)), n2 = unit(cross(r14, r24));
      const Vector3 n3 = unit(cross(r24, r23)), n4 = unit(cross(r23, r13));
      const double omega = std::asin(dot(n1, n2)) + std::asin(dot(n2, n3)) +
                           std::asin(dot(n3, n4)) + std::asin(dot(n4, n1));
      const double side =
          dot(cross(subtract(quad[3], quad[2]), subtract(quad[1], quad[0])), r13);
      // Two segments in one plane see each other under no solid angle.
      if (std::isfinite(omega)) sum += side > 0 ? omega : -omega;
    }
  return sum / (4.0 * pi);
}

TEST(CurveFacts, TheClosedPrecessionClosesAndItsLinkingNumberIsAnInteger) {
  const int n = 400;
  const CurveFacts c = precessionFacts(Integrator::accurate, n);
  EXPECT_NEAR(c.length, 2.0 * pi, 1e-12);
  EXPECT_LT(c.endGap, 1e-9);
  EXPECT_LT(c.frameAngle, 1e-9);
  ASSERT_TRUE(c.closed);
  EXPECT_NEAR(c.totalTorsion, 0.0, 1e-12);  // sqrt 3 cos s over a whole period
  EXPECT_NEAR(c.totalCurvature, 4.0 * std::sqrt(3.0), 1e-9);
  ASSERT_TRUE(c.writheKnown);
  EXPECT_NEAR(c.linking, std::round(c.linking), 1e-3);
  // The same integer from the ribbon's two edges, linked as two closed
  // polygons (the edge one ribbon width along N).
  std::vector<Vector3> centres, edges;
  for (int i = 0; i <= n; ++i) {
    centres.push_back(built.ribbon[i].centre);
    edges.push_back(built.ribbon[i].edge);
  }
  centres.back() = centres.front();
  edges.back() = edges.front();
  EXPECT_NEAR(linkingOf(centres, edges), std::round(c.linking), 1e-6);
  // The specified stepping does not close it.
  EXPECT_FALSE(precessionFacts(Integrator::specified, n).closed);
  releaseRibbon(built);
}

// Closed means both: the ends meet and so do the frames (the help page: the
// gap and the angle between the first and the last frame both below 1e-6).
// The closed precession's ends, with its last frame turned apart about the
// tangent or about the normal, meet as before: turned by more than 1e-6 it
// is not closed and has no linking number.
TEST(CurveFacts, EndsThatMeetWithTheFramesTurnedApartAreNotClosed) {
  const int n = 400;
  ASSERT_TRUE(precessionFacts(Integrator::accurate, n).closed);
  const double width = 0.01;
  const RibbonStation last = built.ribbon[n];
  const Vector3 N = scale(1.0 / width, subtract(last.edge, last.centre)), B = last.normal;
  const Vector3 T = cross(N, B);
  const struct {
    double angle;
    bool aboutTangent;  // else about the normal
    bool closed;
  } cases[] = {{0.0, true, true},     {5e-7, true, true},  {2e-6, true, false},
               {1e-3, true, false},   {0.5, true, false},  {pi / 2, true, false},
               {3.0, true, false},    {5e-7, false, true}, {2e-6, false, false},
               {pi / 2, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << (c.aboutTangent ? " about T" : " about N"));
    const double co = std::cos(c.angle), si = std::sin(c.angle);
    // About T, N and B turn; about N, B and T do (and the edge stays).
    const Vector3 newN = c.aboutTangent ? add(scale(co, N), scale(si, B)) : N;
    const Vector3 newB =
        c.aboutTangent ? add(scale(-si, N), scale(co, B)) : add(scale(co, B), scale(si, T));
    built.ribbon[n].edge = add(last.centre, scale(width, newN));
    built.ribbon[n].normal = newB;
    const CurveFacts f = curveFacts(built.ribbon, n + 1, 2.0 * pi / n, width, precessionKappa,
                                    precessionTau, Integrator::accurate);
    EXPECT_LT(f.endGap, 1e-9);
    EXPECT_NEAR(f.frameAngle, c.angle, 1e-9);
    EXPECT_EQ(f.closed, c.closed);
    const std::string text = curveFactsText(f, Integrator::accurate);
    EXPECT_EQ(text.find("linking number") != std::string::npos, c.closed) << text;
    EXPECT_EQ(text.find("Closed") != std::string::npos, c.closed) << text;
  }
  releaseRibbon(built);
}

TEST(CurveFacts, TwistAndWritheAddUpToTheLinkingOfTheRibbonsEdges) {
  // A plane circle has no writhe.
  std::vector<Vector3> circle;
  for (int i = 0; i <= 60; ++i) {
    const double a = 2.0 * pi * i / 60;
    circle.emplace_back(std::cos(a), std::sin(a), 0.0);
  }
  EXPECT_NEAR(polygonWrithe(circle.data(), 61, true), 0.0, 1e-12);
  // The trefoil r(t) = (sin t + 2 sin 2t, cos t - 2 cos 2t, -sin 3t), with
  // its Frenet frame and torsion from the derivatives of r.
  const int n = 2000;
  std::vector<Vector3> knot, edge, mirrored;
  double totalTorsion = 0;
  for (int i = 0; i <= n; ++i) {
    const double t = 2.0 * pi * i / n;
    const Vector3 r(std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t),
                    -std::sin(3 * t));
    const Vector3 d1(std::cos(t) + 4 * std::cos(2 * t), -std::sin(t) + 4 * std::sin(2 * t),
                     -3 * std::cos(3 * t));
    const Vector3 d2(-std::sin(t) - 8 * std::sin(2 * t), -std::cos(t) + 8 * std::cos(2 * t),
                     9 * std::sin(3 * t));
    const Vector3 d3(-std::cos(t) - 16 * std::cos(2 * t), std::sin(t) - 16 * std::sin(2 * t),
                     27 * std::cos(3 * t));
    const Vector3 b = cross(d1, d2);
    const Vector3 normal = cross(scale(1.0 / length(b), b), scale(1.0 / length(d1), d1));
    if (i < n) totalTorsion += dot(b, d3) / dot(b, b) * length(d1) * (2.0 * pi / n);
    knot.push_back(r);
    edge.push_back(add(r, scale(0.01, normal)));
    mirrored.emplace_back(r.x, r.y, -r.z);
  }
  knot.back() = knot.front();
  edge.back() = edge.front();
  mirrored.back() = mirrored.front();
  const double writhe = polygonWrithe(knot.data(), n + 1, true);
  const double linking = linkingOf(knot, edge);
  EXPECT_NEAR(linking, std::round(linking), 1e-6);
  EXPECT_NE(std::round(linking), 0.0);
  EXPECT_NEAR(totalTorsion / (2.0 * pi) + writhe, linking, 1e-3);
  EXPECT_NEAR(polygonWrithe(mirrored.data(), n + 1, true), -writhe, 1e-9);
}

// The gallery's closed curves close at their presets with the accurate
// integrator; the open ones do not.
TEST(CurveFacts, TheGallerysClosedCurvesClose) {
  const struct {
    CurveType type;
    bool closed;
    double length;
  } cases[] = {{CurveType::Circle, true, 2 * pi},
               {CurveType::ClosedPrecession, true, 2 * pi},
               {CurveType::Clothoid, false, 5.0},
               {CurveType::ConicalHelix, false, 20.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    boundCurveState() = CurveState{};
    installCurveType(c.type);
    const CurveParams& p = boundCurveState().curveParams;
    ASSERT_EQ(makeRibbon(built, p.steps, p.stepSize, p.width, p.kappa, p.tau, anyMemory,
                         tracerOf(Integrator::accurate))
                  .failure,
              RibbonFailure::none);
    const CurveFacts f = curveFacts(built.ribbon, p.steps, p.stepSize, p.width, p.kappa, p.tau,
                                    Integrator::accurate);
    EXPECT_NEAR(f.length, c.length, 1e-12);
    EXPECT_EQ(f.closed, c.closed);
    if (c.closed) {
      EXPECT_LT(f.endGap, 1e-9);
      EXPECT_LT(f.frameAngle, 1e-9);
      EXPECT_NEAR(f.linking, 0.0, 1e-6);
      EXPECT_GE(f.totalCurvature, 2 * pi - 1e-9);  // Fenchel
    }
  }
  releaseRibbon(built);
}

// The linking number of two closed polygons, the edges of the ribbon (the
// curve and its other edge) through the stations, by the exact
// solid angle each pair of segments spans (Klenin and Langowski's form of
// Gauss's integral): an integer up to rounding, computed here from the
// stations alone.
double edgesLinking(const RibbonStation* stations, int count) {
  std::vector<Vector3> a, b;
  for (int i = 0; i < count; ++i) {
    a.push_back(stations[i].centre);
    b.push_back(stations[i].edge);
  }
  const auto unit = [](const Vector3& v) {
    const double n = length(v);
    return n > 0 ? Vector3(v.x / n, v.y / n, v.z / n) : v;
  };
  const auto clampedAsin = [](double x) { return std::asin(std::max(-1.0, std::min(1.0, x))); };
  double sum = 0;
  const std::size_t n = a.size(), m = b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3& p1 = a[i];
    const Vector3& p2 = a[(i + 1) % n];
    for (std::size_t j = 0; j < m; ++j) {
      const Vector3& p3 = b[j];
      const Vector3& p4 = b[(j + 1) % m];
      const Vector3 r13 = subtract(p3, p1), r14 = subtract(p4, p1);
      const Vector3 r23 = subtract(p3, p2), r24 = subtract(p4, p2);
      const Vector3 n1 = unit(cross(r13, r14)), n2 = unit(cross(r14, r24));
      const Vector3 n3 = unit(cross(r24, r23)), n4 = unit(cross(r23, r13));
      const double omega = clampedAsin(dot(n1, n2)) + clampedAsin(dot(n2, n3)) +
                           clampedAsin(dot(n3, n4)) + clampedAsin(dot(n4, n1));
      const double side = dot(cross(subtract(p4, p3), subtract(p2, p1)), r13);
      sum += side > 0 ? omega : side < 0 ? -omega : 0.0;
    }
  }
  return sum / (4 * pi);
}

// The Trefoil Knot from its compiled-in samples: at s = 0 they are the
// knot's own values (kappa = 7/34, tau = 6/17 at t = 0 of its formula), they
// repeat after a third of the knot; and the accurate integrator, split at
// the samples, closes it at its presets: a knot (total curvature above
// 4 pi), whose ribbon's edges link -3 times.
TEST(CurveFacts, TheTrefoilKnotFromItsSamplesClosesAsAKnot) {
  boundCurveState() = CurveState{};
  installCurveType(CurveType::TrefoilKnot);
  const CurveParams& p = boundCurveState().curveParams;
  const double length = 28.826290198944278;
  EXPECT_NEAR(p.kappa(0.0), 7.0 / 34.0, 1e-7);
  EXPECT_NEAR(p.tau(0.0), 6.0 / 17.0, 1e-7);
  for (double s : {0.3, 2.0, 4.1, 7.7})
    for (double shift : {length / 3, 2 * length / 3}) {
      EXPECT_NEAR(p.kappa(s), p.kappa(s + shift), 1e-12) << s;
      EXPECT_NEAR(p.tau(s), p.tau(s + shift), 1e-12) << s;
    }

  struct Case {
    Integrator integrator;
    bool closed;
  } cases[] = {{Integrator::accurate, true}, {Integrator::specified, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.integrator));
    ASSERT_EQ(makeRibbon(built, p.steps, p.stepSize, p.width, p.kappa, p.tau, anyMemory,
                         tracerOf(c.integrator))
                  .failure,
              RibbonFailure::none);
    const CurveFacts f =
        curveFacts(built.ribbon, p.steps, p.stepSize, p.width, p.kappa, p.tau, c.integrator);
    EXPECT_NEAR(f.length, length, 1e-12);
    EXPECT_EQ(f.closed, c.closed) << f.endGap << " " << f.frameAngle;
    EXPECT_GT(f.totalCurvature, 4 * pi);  // Fary-Milnor
    if (c.closed) {
      // Linear between samples L / 30000 apart, the knot misses its start by
      // 2.5e-7; the true knot, from the formula, closes.
      EXPECT_LT(f.endGap, 5e-7);
      EXPECT_LT(f.frameAngle, 2e-7);
      ASSERT_TRUE(f.writheKnown);
      // Twist plus writhe is the linking number: a whole number, up to the
      // polygon's writhe against the curve's.
      EXPECT_NEAR(f.linking, edgesLinking(built.ribbon, p.steps), 1e-4);
      EXPECT_EQ(std::round(f.linking), -3.0);
      EXPECT_NEAR(f.linking, -3.0, 1e-4);
    }
  }
  releaseRibbon(built);
}

// The estimate of the distance from the true curve, against the measured one.
TEST(CurveFacts, TheErrorEstimateIsWithinAFactorThreeOfTheMeasuredError) {
  struct Case {
    const char* name;
    CurveFunction kappa, tau;
    Exact exact;
  };
  const Case cases[] = {{"clothoid", clothoidCurvature, zero, clothoid},
                        {"conical helix", coneKappa, coneTau, cone},
                        {"constant precession", precessionKappa, precessionTau, precession},
                        {"helix", one, one, helix(1.0, 1.0)}};
  for (Integrator integrator : {Integrator::specified, Integrator::accurate})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) +
                   (integrator == Integrator::accurate ? " accurate" : " specified"));
      const int steps = 126;
      const double h = 0.1;
      boundCurveState() = CurveState{};
      ASSERT_EQ(
          makeRibbon(built, steps, h, 0.3, c.kappa, c.tau, anyMemory, tracerOf(integrator)).failure,
          RibbonFailure::none);
      const FrenetFrame start = startFrame();
      double measured = 0;
      for (int i = 0; i < steps; ++i) {
        const Vector3 e = c.exact(i * h);
        const Vector3 truth = add(add(scale(e.x, start.tangent), scale(e.y, start.normal)),
                                  scale(e.z, start.binormal));
        measured = std::fmax(measured, length(subtract(built.ribbon[i].centre, truth)));
      }
      const CurveFacts f = curveFacts(built.ribbon, steps, h, 0.3, c.kappa, c.tau, integrator);
      ASSERT_TRUE(f.errorKnown);
      // Above it by the rounding of the reference's many pieces at most.
      EXPECT_LE(f.errorEstimate, 3.0 * measured + 1e-11) << measured;
      EXPECT_GE(f.errorEstimate, measured / 3.0) << measured;
    }
  releaseRibbon(built);
}

// The user's formulas as the curve.
void useFormulaTexts(const char* kappa, const char* tau) {
  boundCurveState() = CurveState{};
  Formula k, t;
  std::string error;
  ASSERT_TRUE(compileFormula(kappa, k, error)) << error;
  ASSERT_TRUE(compileFormula(tau, t, error)) << error;
  useFormulas(k, t);
}

CurveFacts factsOfBuild(int steps, double h, Integrator integrator) {
  const CurveParams& p = boundCurveState().curveParams;
  EXPECT_EQ(
      makeRibbon(built, steps, h, 0.1, p.kappa, p.tau, anyMemory, tracerOf(integrator)).failure,
      RibbonFailure::none);
  return curveFacts(built.ribbon, steps, h, 0.1, p.kappa, p.tau, integrator);
}

TEST(CurveFacts, SaysWhereAFormulaIsNotSmoothAndThatTheEstimateThenDoesNotHold) {
  struct Case {
    const char *kappa, *tau, *place;
  } cases[] = {
      {"1.5+0.5*(s-5.03)/abs(s-5.03)", "0", "kappa is not smooth near s = 5.03"},
      {"1+abs(s-5.03)/5", "0", "kappa is not smooth near s = 5.03"},
      {"1", "0.2+1/(s-7.5)", "tau is not smooth near s = 7.5"},
      {"2+sqrt(abs(sin(s)))", "abs(s-20)", "kappa is not smooth near s = 3.14159"},
      {"1+0.5*sin(3*s)", "s^2/100", ""},
      {"exp(-s/10)", "1/(1+s^2)", ""},
      {"1+abs(s)", "2^(s/10)", ""},  // abs's zero only where the curve starts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kappa) + ", " + c.tau);
    useFormulaTexts(c.kappa, c.tau);
    const CurveFacts f = factsOfBuild(201, 0.1, Integrator::accurate);
    EXPECT_EQ(f.unsmooth, c.place);
    EXPECT_EQ(f.estimateHolds, *c.place == 0);
  }
  releaseRibbon(built);
}

// A narrow bump between the nodes of every step: the totals, the turn and
// the estimate see it (its integral is 100 * 0.001 * sqrt(pi)).
TEST(CurveFacts, TheTotalsTheTurnAndTheEstimateSeeWhatLiesBetweenTheStations) {
  useFormulaTexts("1+100*exp(-((s-10.0347)/0.001)^2)", "0");
  for (Integrator integrator : {Integrator::accurate, Integrator::specified}) {
    SCOPED_TRACE(static_cast<int>(integrator));
    const CurveFacts f = factsOfBuild(201, 0.1, integrator);
    EXPECT_NEAR(f.totalCurvature, 20.0 + 0.1 * std::sqrt(pi), 1e-6);
    EXPECT_GT(f.largestTurnRate, 90.0);
    EXPECT_TRUE(f.estimateHolds);
    // The build misses the bump: it is 0.35 from the true curve.
    EXPECT_GT(f.errorEstimate, 0.1);
  }
  releaseRibbon(built);
}

// The estimate is against a run that shares none of the build's nodes: at
// the steps where a run of half the step takes the same substeps, too.
TEST(CurveFacts, TheEstimateIsNeverTheRunItChecks) {
  struct Case {
    const char *kappa, *tau;
    double h, low, high;  // the true distance (an independent integration)
  } cases[] = {{"1+0.5*sin(3*s)", "0", 0.1, 1e-13, 1e-11},
               {"exp(-s/10)", "0", 0.2, 1e-14, 1e-11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kappa);
    useFormulaTexts(c.kappa, c.tau);
    const CurveFacts f = factsOfBuild(static_cast<int>(std::lround(20.0 / c.h)) + 1, c.h,
                                      Integrator::accurate);
    EXPECT_TRUE(f.estimateHolds);
    EXPECT_GE(f.errorEstimate, c.low);
    EXPECT_LE(f.errorEstimate, c.high);
  }
  releaseRibbon(built);
}

// The linking number of the ribbon's two closed polygons, even where the
// stations are too coarse for twist + writhe to round to it.
TEST(CurveFacts, TheLinkingNumberIsThatOfTheRibbonsTwoPolygons) {
  struct Case {
    const char* name;
    int steps;
    long linking;
    bool coarse;
  } cases[] = {{"trefoil", 7, 0, true},        {"trefoil", 6, 0, true},
               {"trefoil", 4, 0, true},        {"trefoil", 301, -3, false},
               {"closing curve", 31, 6, true}, {"precession", 4, 0, true},
               {"precession", 201, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.steps));
    double h;
    if (std::string(c.name) == "trefoil") {
      boundCurveState() = CurveState{};
      installCurveType(CurveType::TrefoilKnot);
      h = 28.826290198944278 / (c.steps - 1);
    } else if (std::string(c.name) == "closing curve") {
      useFormulaTexts("1+1.794773125231980*cos(s)", "1.380980894724447");
      h = 2.0 * pi / 10.0;
    } else {
      useFormulaTexts("-sqrt(3)*sin(s)", "sqrt(3)*cos(s)");
      h = 2.0 * pi / (c.steps - 1);
    }
    const CurveFacts f = factsOfBuild(c.steps, h, Integrator::accurate);
    ASSERT_TRUE(f.closed) << f.endGap;
    std::vector<Vector3> centres, edges;
    for (int i = 0; i < c.steps; ++i) {
      centres.push_back(built.ribbon[i].centre);
      edges.push_back(built.ribbon[i].edge);
    }
    centres.back() = centres.front();
    edges.back() = edges.front();
    const double direct = linkingOf(centres, edges);
    // Closed to 2.5e-7 (the trefoil's samples), the polygons link to about as much.
    EXPECT_NEAR(direct, std::round(direct), 1e-6);
    EXPECT_EQ(f.linkingNumber, std::lround(direct));
    if (!c.coarse) EXPECT_EQ(f.linkingNumber, c.linking);
    EXPECT_EQ(f.linkingCoarse, c.coarse);
    const std::string text = curveFactsText(f, Integrator::accurate);
    EXPECT_EQ(text.find("-0 "), std::string::npos) << text;
    EXPECT_EQ(text.find("-0)"), std::string::npos) << text;
  }
  releaseRibbon(built);
}

TEST(CurveFacts, AValueBelowItsOwnUncertaintyIsPrintedAsZeroWithTheBound) {
  struct Case {
    double value, bound;
    const char* shown;
  } cases[] = {{3.66027e-16, 4e-16, "0 (below 1e-15)"},
               {-3.66027e-16, 1e-15, "0 (below 1e-15)"},
               {3.66027e-16, 1e-16, "3.66027e-16"},
               {2.5e-13, 3e-14, "2.5e-13"},
               {0.0, 0.0, "0"},
               {12.5, 2e-15, "12.5"},
               {1e-20, 2.2e-12, "0 (below 1e-11)"}};
  for (const Case& c : cases) {
    EXPECT_EQ(valueAbove(c.value, c.bound), c.shown) << c.value << " " << c.bound;
    EXPECT_EQ(valueOrZero(c.value, c.bound), std::string(c.shown).rfind("0 (", 0) == 0 ? 0.0 : c.value);
  }
  // The closed precession's torsion, whole: 0 within its rounding.
  useFormulaTexts("-sqrt(3)*sin(s)", "sqrt(3)*cos(s)");
  const CurveFacts f = factsOfBuild(201, 2.0 * pi / 200, Integrator::accurate);
  EXPECT_LT(std::fabs(f.totalTorsion), f.torsionBound);
  EXPECT_LT(f.torsionBound, 1e-14);
  EXPECT_NE(curveFactsText(f, Integrator::accurate).find("Total torsion = 0 (below 1e-1"),
            std::string::npos);
  releaseRibbon(built);
}

}  // namespace
