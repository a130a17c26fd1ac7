// The Frenet steppers: the specified step is the build's own arithmetic bit
// for bit, the builds step through the chosen one, and the rigid motion's
// exponential keeps the frame orthonormal.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "curve/curve_params.h"
#include "curve/random_walk.h"
#include "math/rigid_motion.h"
#include "ribbon/frenet_step.h"
#include "ribbon/ribbon_core.h"
#include "curve/curve_state.h"

namespace {

// The ribbon the builds here replace.
BuiltRibbon built;

bool sameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool anyMemory(std::uint64_t) { return true; }

// The frame step as the build wrote it out before it had a stepper, kept
// here verbatim as the reference.
struct Reference {
  Vector3 T, N, B, P;
  double s = 0.0;
};
void referenceStep(Reference& r, double h, CurveFunction kappa, CurveFunction tau) {
  Vector3 nextP = add(r.P, scale(h, r.T));
  r.s = r.s + h;
  const double k1 = kappa(r.s);
  const double k1h = k1 * h;
  Vector3 nextT = add(r.T, scale(k1h, r.N));
  normalise(nextT);
  const double k2 = kappa(r.s);
  const double t = tau(r.s);
  const double th = t * h;
  const double k2h = k2 * h;
  Vector3 nextN = subtract(add(r.N, scale(th, r.B)), scale(k2h, r.T));
  normalise(nextN);
  r.T = nextT;
  r.N = nextN;
  r.B = cross(r.T, r.N);
  r.P = nextP;
}

TEST(FrenetStep, TheSpecifiedStepIsTheBuildsOwnArithmeticBitForBit) {
  struct Case {
    CurveType type;
    double stepSize;
    double kappaMultiplier;
  };
  const Case cases[] = {{CurveType::Pseudobaseball, 0.1, 1.0}, {CurveType::Helix, 0.37, 2.5},
                        {CurveType::Vortex, 0.1, 1.0},         {CurveType::PhoneCord, 0.05, 1.0},
                        {CurveType::Ruffle, 0.1, -3.0},        {CurveType::Random, 0.1, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    boundCurveState() = CurveState{};
    installCurveType(c.type);
    boundCurveState().curveParams.kappaMultiplier = c.kappaMultiplier;
    const int steps = 300;
    // The same generator for both runs of the Random type.
    resetRandomWalks();
    seedRandomFromTime(77);
    Reference r;
    r.T = Vector3(1.0, 1.0, 1.0);
    normalise(r.T);
    r.N = Vector3(-1.0, -1.0, 2.0);
    normalise(r.N);
    r.B = cross(r.T, r.N);
    Reference all[300];
    for (int i = 0; i < steps; ++i) {
      all[i] = r;
      referenceStep(r, c.stepSize, boundCurveState().curveParams.kappa,
                    boundCurveState().curveParams.tau);
    }
    resetRandomWalks();
    seedRandomFromTime(77);
    ASSERT_EQ(makeRibbon(built, steps, c.stepSize, 0.3, boundCurveState().curveParams.kappa,
                         boundCurveState().curveParams.tau, anyMemory)
                  .failure,
              RibbonFailure::none);
    for (int i = 0; i < steps; ++i) {
      ASSERT_TRUE(sameBits(built.ribbon[i].centre, all[i].P)) << i;
      ASSERT_TRUE(sameBits(built.ribbon[i].normal, all[i].B)) << i;
      ASSERT_TRUE(sameBits(built.ribbon[i].edge, add(all[i].P, scale(0.3, all[i].N)))) << i;
    }
  }
  releaseRibbon(built);
}

TEST(FrenetStep, TheAccurateBuildIsTheAccurateStepperStationByStation) {
  boundCurveState() = CurveState{};
  installCurveType(CurveType::Pseudobaseball);
  const int steps = 125;
  const double h = 0.1;
  ASSERT_EQ(makeRibbon(built, steps, h, 0.3, boundCurveState().curveParams.kappa,
                       boundCurveState().curveParams.tau, anyMemory, tracerOf(Integrator::accurate))
                .failure,
            RibbonFailure::none);
  FrenetFrame f = startFrame();
  double s = 0.0;
  for (int i = 0; i < steps; ++i) {
    ASSERT_TRUE(sameBits(built.ribbon[i].centre, f.position)) << i;
    ASSERT_TRUE(sameBits(built.ribbon[i].normal, f.binormal)) << i;
    f = accurateStep(f, s, h, boundCurveState().curveParams.kappa,
                     boundCurveState().curveParams.tau);
    s = s + h;
  }
  releaseRibbon(built);
}

TEST(RigidMotion, TheExponentialIsARotationForSmallAndLargeTurns) {
  const double turns[] = {0.0, 1e-9, 0.049, 0.051, 0.399, 0.401, 0.7, 3.0, 40.0};
  for (double a : turns) {
    SCOPED_TRACE(a);
    const Twist t{Vector3(0.3 * a, -0.8 * a, 0.52 * a), Vector3(1.0, 0.2, -0.4)};
    const Motion m = exponential(t);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(dot(m.column[i], m.column[j]), i == j ? 1.0 : 0.0, 1e-15);
    EXPECT_NEAR(dot(cross(m.column[0], m.column[1]), m.column[2]), 1.0, 1e-15);
    // The axis stays put, and the shift along it is the linear part's.
    const double w = length(t.angular);
    if (w > 0) {
      const Vector3 axis = scale(1.0 / w, t.angular);
      const Vector3 turned = add(add(scale(axis.x, m.column[0]), scale(axis.y, m.column[1])),
                                 scale(axis.z, m.column[2]));
      EXPECT_NEAR(length(subtract(turned, axis)), 0.0, 1e-15);
      EXPECT_NEAR(dot(m.shift, axis), dot(t.linear, axis), 1e-14);
    }
  }
  // A motion is two of its halves, with the halves below the turn of 0.4
  // where the series takes over from the closed forms and the whole above it.
  for (double a : {0.5, 0.79}) {
    SCOPED_TRACE(a);
    const Twist t{Vector3(0.3 * a, -0.8 * a, 0.52 * a), Vector3(1.0, 0.2, -0.4)};
    const Motion whole = exponential(t);
    const Motion half = exponential({scale(0.5, t.angular), scale(0.5, t.linear)});
    auto turned = [&](const Vector3& v) {
      return add(add(scale(v.x, half.column[0]), scale(v.y, half.column[1])),
                 scale(v.z, half.column[2]));
    };
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(length(subtract(turned(half.column[i]), whole.column[i])), 0.0, 1e-15);
    EXPECT_NEAR(length(subtract(add(half.shift, turned(half.shift)), whole.shift)), 0.0, 1e-15);
  }
  // Half a turn of pi about z: x goes to -x.
  const Motion half = exponential({Vector3(0.0, 0.0, 3.14159265358979323846), Vector3()});
  EXPECT_NEAR(half.column[0].x, -1.0, 1e-15);
  EXPECT_NEAR(half.column[0].y, 0.0, 1e-15);
}

}  // namespace
