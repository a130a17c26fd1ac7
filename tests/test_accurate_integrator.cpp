// Both integrators against curves whose true shape is known in closed form:
// the accurate one meets its goals at the step sizes a picture uses, the
// specified one keeps its first order.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "math/vector3.h"
#include "tests/support/closed_form_curves.h"
#include "ribbon/accurate_step.h"
#include "ribbon/frenet_step.h"

namespace {

using namespace closed_form;

// Largest distance of the stations from the true curve over s <= length.
double largestError(FrenetStepper step, const Curve& c, double h, double upTo = 20.0) {
  const FrenetFrame start = startFrame();
  FrenetFrame f = start;
  double s = 0.0, worst = 0.0;
  const int steps = static_cast<int>(std::floor(upTo / h + 1e-9)) + 1;
  for (int i = 0; i < steps; ++i) {
    const Vector3 e = c.exact(i * h);
    const Vector3 truth = add(add(scale(e.x, start.tangent), scale(e.y, start.normal)),
                              scale(e.z, start.binormal));
    const double d = ::length(subtract(f.position, truth));
    if (!(d <= worst)) worst = d;
    f = step(f, s, h, c.kappa, c.tau);
    s = s + h;
  }
  return worst;
}

const Curve constantCurves[] = {
    {"helix", one, one, helix(1.0, 1.0)},
    {"circle", two, zero, helix(2.0, 0.0)},
    {"steep helix", half, twenty, helix(0.5, 20.0)},
};
const Curve smoothCurves[] = {
    {"clothoid", clothoidCurvature, zero, clothoid},
    {"conical helix", coneKappa, coneTau, cone},
    {"constant precession", precessionKappa, precessionTau, precession},
};

TEST(AccurateIntegrator, IsExactForConstantCurvatureAndTorsionAtAnyStep) {
  for (const Curve& c : constantCurves)
    for (double h : {0.01, 0.1, 0.2, 0.5, 1.0, 3.0}) {
      SCOPED_TRACE(std::string(c.name) + " at h = " + std::to_string(h));
      EXPECT_LE(largestError(accurateStep, c, h), 1e-12);
    }
}

TEST(AccurateIntegrator, MeetsOneInABillionOnSmoothCurvesAtThePictureSteps) {
  for (const Curve& c : smoothCurves)
    for (double h : {0.05, 0.1, 0.2}) {
      SCOPED_TRACE(std::string(c.name) + " at h = " + std::to_string(h));
      EXPECT_LE(largestError(accurateStep, c, h), 1e-9);
    }
}

TEST(AccurateIntegrator, WithoutSubstepsItIsOfSixthOrder) {
  forceAccurateSubsteps(1);
  for (const Curve& c : smoothCurves) {
    SCOPED_TRACE(c.name);
    const double coarse = largestError(accurateStep, c, 0.1, 5.0);
    const double fine = largestError(accurateStep, c, 0.05, 5.0);
    EXPECT_GT(coarse / fine, 40.0);  // 2^6 = 64 in the limit
  }
  forceAccurateSubsteps(0);
}

TEST(SpecifiedIntegrator, KeepsItsFirstOrder) {
  for (const Curve* list : {constantCurves, smoothCurves})
    for (int i = 0; i < 3; ++i) {
      const Curve& c = list[i];
      SCOPED_TRACE(c.name);
      const double coarse = largestError(stepperOf(Integrator::specified), c, 0.02, 5.0);
      const double fine = largestError(stepperOf(Integrator::specified), c, 0.01, 5.0);
      // Halving the step halves the error; on the flat clothoid the step's
      // errors partly cancel and it quarters it.
      EXPECT_GT(coarse, 1e-3);
      EXPECT_GT(coarse / fine, 1.6);
      EXPECT_LT(coarse / fine, 4.4);
    }
}

}  // namespace

namespace {

double tauTwentyWave(double s) { return 20.0 + std::sin(s); }
double tauFiftyWave(double s) { return 50.0 + std::sin(s); }
double tauHundredWave(double s) { return 100.0 + std::sin(s); }
double tauHundredRipple(double s) { return 100.0 + 1e-3 * std::sin(s); }
double wavyKappa(double s) { return 1.0 + 0.5 * std::sin(3.0 * s); }
double hundredCos(double s) { return 100.0 * std::cos(s); }
double hundredSinHalf(double s) { return 100.0 * std::sin(0.5 * s); }

}  // namespace

// Where tau is far above kappa, many short steps add up their errors: the
// error is held per unit of length, so that every step size meets 1e-9 over
// a long curve, against a run a thousand times tighter in steps of 0.01.
TEST(AccurateIntegrator, HoldsOneInABillionOverALongCurveAtEveryStepSize) {
  struct Case {
    const char* name;
    CurveFunction kappa, tau;
  } cases[] = {{"tau = 20 + sin s", one, tauTwentyWave},
               {"tau = 50 + sin s", one, tauFiftyWave},
               {"tau = 100 + sin s", one, tauHundredWave},
               {"tau = 100 + sin s / 1000", one, tauHundredRipple},
               {"kappa = 1 + sin 3s / 2, tau = 100 + sin s", wavyKappa, tauHundredWave},
               {"kappa = 100 cos s, tau = 100 sin s/2", hundredCos, hundredSinHalf}};
  const double length = 40.0;
  for (const Case& c : cases)
    for (double h : {0.05, 0.2, 1.0}) {
      SCOPED_TRACE(std::string(c.name) + " at h = " + std::to_string(h));
      const int steps = static_cast<int>(std::lround(length / h)) + 1;
      setSubstepTolerance(1e-16);
      FrenetFrame tight = startFrame();
      std::vector<Vector3> truth;
      for (int i = 0; i < steps; ++i) {
        truth.push_back(tight.position);
        for (int r = 0; r < static_cast<int>(std::lround(h / 0.01)); ++r)
          tight = accurateStep(tight, i * h + r * 0.01, 0.01, c.kappa, c.tau);
      }
      setSubstepTolerance(1e-13);
      FrenetFrame f = startFrame();
      double worst = 0.0;
      for (int i = 0; i < steps; ++i) {
        worst = std::fmax(worst, ::length(subtract(f.position, truth[i])));
        f = accurateStep(f, i * h, h, c.kappa, c.tau);
      }
      EXPECT_LE(worst, 1e-9);
    }
}

// A step whose curve turns faster than its substeps can follow says so.
TEST(AccurateIntegrator, SaysWhereAStepRanOutOfSubsteps) {
  struct Case {
    CurveFunction kappa, tau;
    double h;
    bool limit;
  } cases[] = {{wavyKappa, tauFiftyWave, 0.1, false},
               {one, tauHundredWave, 0.1, false},
               {[](double s) { return 1e6 * std::sin(1e6 * s); },
                [](double s) { return 1e6 * std::cos(1e6 * s); }, 0.1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    bool limit = false;
    FrenetFrame f = startFrame();
    for (int i = 0; i < 20; ++i) f = accurateStepNoting(f, i * c.h, c.h, c.kappa, c.tau, limit);
    EXPECT_EQ(limit, c.limit);
  }
}
