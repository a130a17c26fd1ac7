/*
 * Checks buildRibbon through the program's state: the stations and panels it makes, the viewer fit
 * it sets, and how a failed allocation is reported. The fixture gives each test a window whose
 * procedure logs its destruction into a shared list, and a message box handler that writes to the
 * same list, so the order of the two can be compared. Tests choose a curve type, adjust the
 * parameters, build, and then read program().built and program().view. The expected values are
 * worked out here from geometry or recorded calls. State at namespace scope outlives a test, so it
 * has to be cleared before use.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/build_ribbon.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "curve/random_walk.h"
#include "platform/memory.h"
#include "platform/testing.h"
#include "state/program_state.h"

namespace {

// Shared by the window procedure and the message box handler, so one list holds both kinds of
// event in the order they happened.
std::vector<std::string> events;

// Both message parameters go into the log, so a plain destruction reads "destroy 0 0". The message
// is still passed on for default handling.
LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY)
    events.push_back("destroy " + std::to_string(wParam) + " " + std::to_string(lParam));
  return DefWindowProcA(window, message, wParam, lParam);
}

// Allows the few units in the last place that EXPECT_DOUBLE_EQ accepts, for expected values
// reached by a different order of arithmetic than the build's.
void expectVector(const Vector3& actual, const Vector3& expected) {
  EXPECT_DOUBLE_EQ(actual.x, expected.x);
  EXPECT_DOUBLE_EQ(actual.y, expected.y);
  EXPECT_DOUBLE_EQ(actual.z, expected.z);
}

// Exact comparison with no tolerance, for values that must be untouched or repeated bit for bit. A
// NaN in either vector makes it false, while 0.0 and -0.0 count as equal.
bool sameVector(const Vector3& a, const Vector3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

class RibbonBuild : public testing::Test {
 protected:
  OwnedProgram context;  // a fresh program for every test
  void SetUp() override {
    standin::resetWindows();
    standin::clearMessageBoxes();
    standin::setMessageBoxHandler([](const standin::MessageBoxRecord&) {
      events.push_back("box");
      return IDOK;
    });
    events.clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = "RibbonTest";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "RibbonTest", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Cleared again after the window is made, so that a test's log holds nothing from its
    // creation.
    events.clear();
    releaseRibbon(program().built);
    program().curve.curveParams = CurveParams{};
    program().curve.randomGenerator = RandomGenerator{};
  }
  void TearDown() override {
    releaseRibbon(program().built);
    standin::setMessageBoxHandler(nullptr);
  }

  // Reads the parameters at the moment of the call, so a test must apply its curve type and
  // multipliers first.
  bool build() {
    return buildRibbon(window, program().curve.curveParams.steps,
                       program().curve.curveParams.stepSize, program().curve.curveParams.width,
                       program().curve.curveParams.kappa, program().curve.curveParams.tau);
  }

  HWND window = nullptr;
};

const CurveType allTypes[] = {CurveType::Pseudobaseball, CurveType::Helix,  CurveType::Vortex,
                              CurveType::PhoneCord,      CurveType::Ruffle, CurveType::Random};

// The start frame is fixed: tangent (1,1,1)/√3, edge direction (-1,-1,2)/√6 and their cross
// product (1,-1,0)/√2. Station 0 is that frame at the origin, and station 1 lies one step h along
// the unturned tangent, so neither centre depends on curvature. The odd multipliers would show up
// here if they leaked in.
TEST_F(RibbonBuild, FirstTwoStationsAreTheSameForEveryType) {
  const double r3 = std::sqrt(3.0), r6 = std::sqrt(6.0), r2 = std::sqrt(2.0);
  for (CurveType type : allTypes) {
    SCOPED_TRACE(static_cast<int>(type));
    applyCurveType(program(), type);
    program().curve.curveParams.kappaMultiplier = 2.5;
    program().curve.curveParams.tauMultiplier = -0.7;
    ASSERT_TRUE(build());
    const double h = program().curve.curveParams.stepSize, w = program().curve.curveParams.width;
    expectVector(program().built.ribbon[0].centre, {0, 0, 0});
    expectVector(program().built.ribbon[0].edge, {-w / r6, -w / r6, 2 * w / r6});
    expectVector(program().built.ribbon[0].normal, {1 / r2, -1 / r2, 0});
    expectVector(program().built.ribbon[1].centre, {h / r3, h / r3, h / r3});

    ASSERT_NE(program().built.ladder, nullptr);
    // One panel for each pair of neighbouring stations, so 50 stations give 49 panels. The build
    // allocates the panels and their corners but leaves them zeroed.
    ASSERT_EQ(program().built.ladder->length, program().curve.curveParams.steps - 1);
    for (int i = 0; i < program().built.ladder->length; ++i) {
      const Panel& p = program().built.ladder->panels[i];
      ASSERT_NE(p.corners, nullptr);
      for (int c = 0; c < 4; ++c) EXPECT_TRUE(sameVector(p.corners[c], {0, 0, 0}));
      EXPECT_TRUE(sameVector(p.centre, {0, 0, 0}));
      EXPECT_TRUE(sameVector(p.normal, {0, 0, 0}));
    }
  }
}

// Constant curvature and torsion make every step the same rigid turn of the
// frame, so the centres lie on a circular helix: equally far from one axis and
// climbing it by equal amounts. The radius is close to that of the smooth
// helix, k / (k^2 + t^2).
TEST_F(RibbonBuild, HelixStationsLieOnACircularHelix) {
  const double multipliers[][2] = {{1.0, 1.0}, {1.5, 1.0}};
  for (const auto& km : multipliers) {
    SCOPED_TRACE(km[0]);
    applyCurveType(program(), CurveType::Helix);
    program().curve.curveParams.kappaMultiplier = km[0];
    program().curve.curveParams.tauMultiplier = km[1];
    ASSERT_TRUE(build());
    const double k = km[0], t = km[1], w = program().curve.curveParams.width;
    const int n = program().curve.curveParams.steps;

    // Recovers the tangent, which a station does not store. The edge offset divided by the width
    // is the unit vector N, the stored normal is T × N, and N × (T × N) gives T back for
    // perpendicular unit vectors.
    auto tangent = [&](int i) {
      Vector3 N =
          scale(1 / w, subtract(program().built.ribbon[i].edge, program().built.ribbon[i].centre));
      return cross(N, program().built.ribbon[i].normal);
    };
    auto across = [&](int i) {
      return subtract(program().built.ribbon[i].edge, program().built.ribbon[i].centre);
    };
    // A turn moves every vector perpendicular to its axis.
    Vector3 axis = cross(subtract(tangent(1), tangent(0)), subtract(across(1), across(0)));
    // The cross product fixes the axis line but not its direction. The handedness check further
    // down multiplies by the rise, which changes sign with the axis, so either direction gives the
    // same answer.
    normalise(axis);
    // Removes the part along the axis, which turns the helix into a circle in a plane through the
    // origin.
    auto flatten = [&](const Vector3& p) { return subtract(p, scale(dot(p, axis), axis)); };

    // The axis passes through the circumcentre of three flattened centres.
    const Vector3 c0 = flatten(program().built.ribbon[0].centre);
    const Vector3 a = subtract(flatten(program().built.ribbon[1].centre), c0);
    const Vector3 b = subtract(flatten(program().built.ribbon[2].centre), c0);
    const Vector3 ab = cross(a, b);
    // With a and b as two sides from c0, the circumcentre is c0 + ((|a|²b - |b|²a) × (a × b)) /
    // (2|a × b|²). For a = (2,0,0) and b = (0,2,0) this is (32,32,0) / 32 = (1,1,0). The three
    // points must not be in line, or the divisor is zero.
    const Vector3 centre =
        add(c0, scale(1 / (2 * dot(ab, ab)),
                      cross(subtract(scale(dot(a, a), b), scale(dot(b, b), a)), ab)));
    const double radius = length(subtract(c0, centre));

    // For k = 1, t = 1 the smooth radius is 0.5; for k = 1.5, t = 1 it is 1.5 / 3.25, about 0.46.
    // The 5% margin covers the finite step length.
    EXPECT_NEAR(radius, k / (k * k + t * t), 0.05 * radius);
    const double rise =
        dot(program().built.ribbon[1].centre, axis) - dot(program().built.ribbon[0].centre, axis);
    // Radius and rise come from the first three stations alone, so holding every later station to
    // 1e-9 shows that each step repeats the same motion.
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(length(subtract(flatten(program().built.ribbon[i].centre), centre)), radius, 1e-9)
          << i;
      if (i > 0) {
        EXPECT_NEAR(dot(program().built.ribbon[i].centre, axis) -
                        dot(program().built.ribbon[i - 1].centre, axis),
                    rise, 1e-9)
            << i;
      }
    }
    // Positive torsion winds right-handed: the frame turns about the axis the
    // way the curve climbs it.
    EXPECT_GT(dot(cross(tangent(0), tangent(1)), axis) * rise, 0.0);
    // A turn and a half: the mean is off the axis but well inside the helix.
    EXPECT_LT(length(subtract(flatten(program().view.viewer.target), centre)), 0.5 * radius);
  }
}

std::vector<std::pair<char, double>> calls;
double recordKappa(double s) {
  calls.push_back({'k', s});
  return 0.7;
}
double recordTau(double s) {
  calls.push_back({'t', s});
  return 0.3;
}

TEST_F(RibbonBuild, CurveFunctionsAreCalledKappaKappaTauAtTheRunningArcLength) {
  calls.clear();
  const int steps = 40;
  const double h = 0.1;
  ASSERT_TRUE(buildRibbon(window, steps, h, 0.3, recordKappa, recordTau));
  // Three calls for each of the 40 stations, 120 in all, so the curve functions are also called
  // for the last station, which has none after it.
  ASSERT_EQ(calls.size(), 3u * steps);
  double s = 0.0;
  bool differsFromProduct = false;
  for (int i = 0; i < steps; ++i) {
    // Added before the calls are compared, since the first call is made at h and not at 0. The sum
    // must be built by repeated addition to match exactly: eight additions of 0.1 give
    // 0.7999999999999999, while 8 * 0.1 gives 0.8.
    s = s + h;
    differsFromProduct |= s != (i + 1) * h;
    EXPECT_EQ(calls[3 * i], std::make_pair('k', s)) << i;
    EXPECT_EQ(calls[3 * i + 1], std::make_pair('k', s)) << i;
    EXPECT_EQ(calls[3 * i + 2], std::make_pair('t', s)) << i;
  }
  EXPECT_EQ(calls[0].second, h);
  EXPECT_TRUE(differsFromProduct);  // the fixture tells a running sum from i * h
}

// The first curvature value of a step turns the tangent, the second the
// normal: a tangent that never turns gives a straight centre line while the
// ribbon twists.
int kappaCall;
// Returns 0 on even calls and 2 on odd ones. This separates the two uses only while the counter
// starts at 0 and each step asks for curvature exactly twice.
double alternatingKappa(double) {
  return kappaCall++ % 2 == 0 ? 0.0 : 2.0;
}
double noTorsion(double) {
  return 0.0;
}

TEST_F(RibbonBuild, FirstCurvatureTurnsTheTangentSecondTheNormal) {
  kappaCall = 0;
  const double h = 0.1, w = 0.5;
  ASSERT_TRUE(buildRibbon(window, 4, h, w, alternatingKappa, noTorsion));
  Vector3 T(1, 1, 1), N(-1, -1, 2);
  normalise(T);
  normalise(N);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    expectVector(program().built.ribbon[i].centre, scale(i * h, T));
  }
  // With curvature 2 and h = 0.1 the edge direction becomes N - 0.2T, of length √1.04, and is then
  // brought back to unit length. The tangent used is the unturned one.
  Vector3 turned = subtract(N, scale(2.0 * h, T));
  normalise(turned);
  expectVector(subtract(program().built.ribbon[1].edge, program().built.ribbon[1].centre),
               scale(w, turned));
}

TEST_F(RibbonBuild, RebuildsRepeatExceptForTheRandomType) {
  for (CurveType type : {CurveType::Vortex, CurveType::Random}) {
    applyCurveType(program(), type);
    ASSERT_TRUE(build());
    // Copied out because the second build replaces the stations.
    std::vector<RibbonStation> first(program().built.ribbon,
                                     program().built.ribbon + program().curve.curveParams.steps);
    const std::uint16_t counter = program().curve.randomGenerator.counter;
    ASSERT_TRUE(build());
    bool same = true;
    for (int i = 0; i < program().curve.curveParams.steps; ++i)
      same = same && sameVector(first[i].centre, program().built.ribbon[i].centre) &&
             sameVector(first[i].edge, program().built.ribbon[i].edge) &&
             sameVector(first[i].normal, program().built.ribbon[i].normal);
    if (type == CurveType::Random) {
      EXPECT_FALSE(same);
      // The generator is not reset between the builds, so the second continues the sequence. The
      // cast wraps the expected value as the 16-bit counter does: from 65500, adding 375 gives
      // 339.
      EXPECT_EQ(program().curve.randomGenerator.counter,
                static_cast<std::uint16_t>(counter + 3 * 125));
    } else {
      EXPECT_TRUE(same);
    }
  }
}

TEST_F(RibbonBuild, OneStationFitsAPointAtTheOrigin) {
  // Aim and extent start away from the expected zeros, so the test passes only if the build really
  // sets them.
  program().view.viewer.aim({5, 5, 5});
  program().view.viewer.setExtent(9.0);
  ASSERT_TRUE(buildRibbon(window, 1, 0.1, 0.3, helixKappa, helixTau));
  ASSERT_NE(program().built.ribbon, nullptr);
  expectVector(program().built.ribbon[0].centre, {0, 0, 0});
  ASSERT_NE(program().built.ladder, nullptr);
  // A single station has no neighbour, which gives a ladder that exists but has no panels. Zero
  // steps, by contrast, is reported as a ladder failure.
  EXPECT_EQ(program().built.ladder->length, 0);
  EXPECT_TRUE(sameVector(program().view.viewer.target, {0, 0, 0}));
  EXPECT_EQ(program().view.viewer.extent, 0.0);
  EXPECT_TRUE(standin::messageBoxes().empty());
}

// The fit uses the centres alone: the mean of the centres and the largest
// distance from it to a corner of their bounding box.
TEST_F(RibbonBuild, ViewerFitComesFromTheCentresOnly) {
  for (CurveType type : {CurveType::Ruffle, CurveType::Vortex}) {
    SCOPED_TRACE(static_cast<int>(type));
    applyCurveType(program(), type);
    ASSERT_TRUE(build());
    const int n = program().curve.curveParams.steps;
    // The sum relies on a default Vector3 being zero. Bounds starting at zero do not widen the
    // box, as the first centre is the origin.
    Vector3 sum, low, high;
    for (int i = 0; i < n; ++i) {
      const Vector3& p = program().built.ribbon[i].centre;
      sum = add(sum, p);
      low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
      high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
    }
    const Vector3 mean(sum.x / n, sum.y / n, sum.z / n);
    double radius = 0.0;
    for (double x : {low.x, high.x})
      for (double y : {low.y, high.y})
        for (double z : {low.z, high.z})
          radius = std::fmax(radius, length(subtract(mean, Vector3(x, y, z))));
    // Compared exactly, so the build has to add the centres in station order and divide once at
    // the end, as done here.
    EXPECT_TRUE(sameVector(program().view.viewer.target, mean));
    EXPECT_EQ(program().view.viewer.extent, radius);

    // Confirms that the chosen curves can tell the two fits apart: many Ruffle edges leave the box
    // of the centres, and some Vortex edge lies beyond the fitted radius. Including edges in the
    // fit would therefore change the result.
    int edgesOutsideBox = 0;
    double farthestEdge = 0.0;
    for (int i = 0; i < n; ++i) {
      const Vector3& e = program().built.ribbon[i].edge;
      edgesOutsideBox +=
          e.x < low.x || e.x > high.x || e.y < low.y || e.y > high.y || e.z < low.z || e.z > high.z;
      farthestEdge = std::fmax(farthestEdge, length(subtract(e, mean)));
    }
    if (type == CurveType::Ruffle) {
      EXPECT_GT(edgesOutsideBox, n / 4);
    } else {
      EXPECT_GT(farthestEdge, radius);
    }
  }
}

// A planned case makes one named allocation fail. In the others the step count or the obtainable
// memory causes the failure, and the allocation named in the row is not used.
struct FailureCase {
  const char* name;
  int steps;
  bool planned;
  RibbonAllocation which;
  int skip;
  const char* text;
  // What the system says could still be obtained; 0 leaves its own estimate.
  std::uint64_t obtainable = 0;
};

// The last two rows sit either side of a one-byte boundary: a byte short of the reserve plus 1000
// stations, the stations are refused; with that byte they fit and the panels are refused instead.
// Likewise a negative count fails at the ribbon, while zero gets past it and fails at the ladder.
const FailureCase failureCases[] = {
    {"ribbon", 50, true, RibbonAllocation::ribbon, 0, "Failure in Ribbon Allocation!"},
    {"negative steps", -3, false, {}, 0, "Failure in Ribbon Allocation!"},
    {"lowest steps", INT_MIN, false, {}, 0, "Failure in Ribbon Allocation!"},
    {"ladder", 50, true, RibbonAllocation::ladder, 0, "Failure in Ladder Allocation!"},
    {"zero steps", 0, false, {}, 0, "Failure in Ladder Allocation!"},
    {"corner block", 50, true, RibbonAllocation::cornerBlock, 0, "Failure in Ladder Allocation!"},
    {"more stations than memory holds",
     1000,
     false,
     {},
     0,
     "Failure in Ribbon Allocation!",
     memoryReserve + 1000 * sizeof(RibbonStation) - 1},
    {"room for the stations, not the panels",
     1000,
     false,
     {},
     0,
     "Failure in Ladder Allocation!",
     memoryReserve + 1000 * sizeof(RibbonStation)},
};

TEST_F(RibbonBuild, AllocationFailuresAreReportedAndEndTheProgram) {
  for (const FailureCase& c : failureCases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a good build, so there is an old ribbon and ladder whose fate can be
    // checked. It must come before the failure is planned, or it would use the failure up itself.
    ASSERT_TRUE(buildRibbon(window, 30, 0.1, 0.3, helixKappa, helixTau));
    Ladder* previousLadder = program().built.ladder;
    program().view.viewer.aim({1, 2, 3});
    program().view.viewer.setExtent(7.0);
    standin::clearMessageBoxes();
    events.clear();

    if (c.planned) failNextRibbonAllocation(c.which, c.skip);
    standin::setObtainableMemory(c.obtainable);
    EXPECT_FALSE(buildRibbon(window, c.steps, 0.1, 0.3, helixKappa, helixTau));
    // Put back at once, since the next round's good build must not run under this limit.
    standin::setObtainableMemory(0);

    ASSERT_EQ(standin::messageBoxes().size(), 1u);
    const standin::MessageBoxRecord& box = standin::messageBoxes()[0];
    EXPECT_EQ(box.owner, window);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, "Memory Problems!");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONWARNING | MB_OK));
    // The box must come first: the user is told of the failure before the window goes.
    EXPECT_EQ(events, (std::vector<std::string>{"box", "destroy 0 0"}));

    EXPECT_TRUE(sameVector(program().view.viewer.target, {1, 2, 3}));
    EXPECT_EQ(program().view.viewer.extent, 7.0);
    if (std::string(c.text) == "Failure in Ribbon Allocation!") {
      EXPECT_EQ(program().built.ribbon, nullptr);
      // The old ribbon is already given up when the new one is refused, but the old ladder is
      // still in place at the same address.
      EXPECT_EQ(program().built.ladder, previousLadder);
    } else {
      EXPECT_EQ(program().built.ladder, nullptr);
      ASSERT_NE(program().built.ribbon, nullptr);
      // The stations are allocated but still zero, so tracing starts only after the ladder has
      // been obtained too. With zero steps the pointer is still not null and this loop does
      // nothing.
      for (int i = 0; i < c.steps; ++i) {
        EXPECT_TRUE(sameVector(program().built.ribbon[i].centre, {0, 0, 0}));
        EXPECT_TRUE(sameVector(program().built.ribbon[i].edge, {0, 0, 0}));
        EXPECT_TRUE(sameVector(program().built.ribbon[i].normal, {0, 0, 0}));
      }
    }
  }
  // Each planned failure is used up: the next build succeeds.
  EXPECT_TRUE(buildRibbon(window, 30, 0.1, 0.3, helixKappa, helixTau));
}

}  // namespace
