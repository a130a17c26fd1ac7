// Both integrators against curves whose true shape is known in closed form:
// the accurate one meets its goals at the step sizes a picture uses, the
// specified one keeps its first order.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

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
