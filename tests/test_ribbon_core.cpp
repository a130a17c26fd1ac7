// The ribbon's build on its own, linked without any platform and without the
// program's state: the memory check it is handed decides, a refusal says
// which block failed, and a build returns its stations and their fit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "curve/curve_params.h"
#include "curve/curve_state.h"
#include "ribbon/build_observer.h"
#include "ribbon/ribbon_core.h"

namespace {

// The ribbon the builds here replace.
BuiltRibbon built;

std::vector<std::uint64_t> asked;
int refuseRequest = -1;  // the request (counted from 0) that is refused; -1: none

bool recordingCheck(std::uint64_t bytes) {
  asked.push_back(bytes);
  return static_cast<int>(asked.size()) - 1 != refuseRequest;
}

// The fit as its description gives it, worked out here from the stations
// themselves: the mean of the centres, and the distance from it to the
// farthest corner of the centres' bounding box (the curve starts at the
// origin, so the box holds it).
struct Fit {
  double x, y, z, radius;
};
Fit fitOf(const RibbonStation* stations, int count) {
  double mean[3] = {0, 0, 0}, low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
  for (int i = 0; i < count; ++i) {
    const double p[3] = {stations[i].centre.x, stations[i].centre.y, stations[i].centre.z};
    for (int a = 0; a < 3; ++a) {
      mean[a] += p[a] / count;
      low[a] = std::min(low[a], p[a]);
      high[a] = std::max(high[a], p[a]);
    }
  }
  double squared = 0;
  for (int a = 0; a < 3; ++a) {
    const double far = std::max(mean[a] - low[a], high[a] - mean[a]);
    squared += far * far;
  }
  return {mean[0], mean[1], mean[2], std::sqrt(squared)};
}

TEST(RibbonCore, TheMemoryCheckDecidesAndTheFailureIsNamed) {
  struct Case {
    int refuse;
    RibbonFailure failure;
    bool ribbonMade, ladderMade;
  };
  const Case cases[] = {
      {-1, RibbonFailure::none, true, true},
      {0, RibbonFailure::ribbon, false, false},
      {1, RibbonFailure::ladder, true, false},
  };
  const int steps = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refuse);
    releaseRibbon(built);
    boundCurveState().curveParams = CurveParams{};
    asked.clear();
    refuseRequest = c.refuse;
    const RibbonBuild made =
        makeRibbon(built, steps, 0.1, 0.3, helixKappa, helixTau, recordingCheck);
    EXPECT_EQ(made.failure, c.failure);
    EXPECT_EQ(built.ribbon != nullptr, c.ribbonMade);
    EXPECT_EQ(built.ladder != nullptr, c.ladderMade);
    // The stations are asked for first, then the Panels with their corners.
    ASSERT_GE(asked.size(), 1u);
    EXPECT_EQ(asked[0], steps * sizeof(RibbonStation));
    if (asked.size() > 1) {
      EXPECT_GT(asked[1], (steps - 1) * (sizeof(Panel) + 4 * sizeof(Vector3)));
    }
    if (c.ladderMade) {
      EXPECT_EQ(built.ladder->length, steps - 1);
      // The stations made, and their fit: the mean point and the radius
      // of the stations' own bounding box.
      ASSERT_EQ(made.stations, built.ribbon);
      EXPECT_EQ(made.count, steps);
      const Fit fit = fitOf(built.ribbon, steps);
      EXPECT_NEAR(made.fit.centre.x, fit.x, 1e-12);
      EXPECT_NEAR(made.fit.centre.y, fit.y, 1e-12);
      EXPECT_NEAR(made.fit.centre.z, fit.z, 1e-12);
      EXPECT_NEAR(made.fit.radius, fit.radius, 1e-12);
      EXPECT_GT(made.fit.radius, 0.0);
    } else {
      EXPECT_EQ(made.stations, nullptr);
      EXPECT_EQ(made.count, 0);
    }
  }
  releaseRibbon(built);
}

// Stops the build it watches once `stopAt` stations are traced.
class Stopper : public BuildObserver {
 public:
  explicit Stopper(int stopAt) : stopAt_(stopAt) {}
  void station(int i, double, const FrenetFrame&, const StepValues&) override { last = i; }
  bool goOn(int done, int) override { return done < stopAt_; }
  void finished(bool built) override { finishedBuilt = built; }
  int last = -1;
  bool finishedBuilt = true;

 private:
  int stopAt_;
};

bool allowAll(std::uint64_t) { return true; }
// Memory too short to hold a whole new build beside the old ribbon: it
// grants the Ribbon and the Ladder of `roomSteps` stations one at a time
// only (once the old ones are given up).
int roomSteps = 0;
bool roomForOne(std::uint64_t bytes) {
  const std::uint64_t n = static_cast<std::uint64_t>(roomSteps);
  return bytes < n * sizeof(RibbonStation) + (n - 1) * (sizeof(Panel) + 4 * sizeof(Vector3));
}

// A build stopped half way keeps the ribbon before it, bit for bit, where
// memory holds both; where it does not, the old one was given up first and
// the stopped build leaves none (never half a ribbon).
TEST(RibbonCore, AStoppedBuildLeavesTheRibbonBeforeIt) {
  const struct {
    MemoryCheck allows;
    bool kept;
  } cases[] = {{allowAll, true}, {roomForOne, false}};
  const int oldSteps = 3000, newSteps = 20000;
  roomSteps = newSteps;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kept);
    releaseRibbon(built);
    boundCurveState().curveParams = CurveParams{};
    ASSERT_EQ(makeRibbon(built, oldSteps, 0.1, 0.3, curveOf(helixKappa, helixTau), allowAll,
                         Integrator::specified)
                  .failure,
              RibbonFailure::none);
    const RibbonStation* oldRibbon = built.ribbon;
    const Ladder* oldLadder = built.ladder;
    const std::vector<RibbonStation> before(built.ribbon, built.ribbon + oldSteps);

    Stopper stopper(newSteps / 2);
    const RibbonBuild made = makeRibbon(built, newSteps, 0.01, 0.2, curveOf(vortexKappa, vortexTau),
                                        c.allows, Integrator::specified, &stopper);
    EXPECT_TRUE(made.stopped);
    EXPECT_EQ(made.failure, RibbonFailure::none);
    EXPECT_FALSE(stopper.finishedBuilt);
    // No station past the stop was traced.
    EXPECT_LT(stopper.last, newSteps / 2 + stationsBetweenAsks);
    if (c.kept) {
      ASSERT_EQ(built.ribbon, oldRibbon);
      ASSERT_EQ(built.ladder, oldLadder);
      EXPECT_EQ(built.ladder->length, oldSteps - 1);
      EXPECT_EQ(made.stations, oldRibbon);
      EXPECT_EQ(made.count, oldSteps);
      EXPECT_EQ(std::memcmp(before.data(), built.ribbon, sizeof(RibbonStation) * oldSteps), 0);
    } else {
      EXPECT_EQ(built.ribbon, nullptr);
      EXPECT_EQ(built.ladder, nullptr);
      EXPECT_EQ(made.count, 0);
    }
  }
  // Let run, the same build replaces the old ribbon.
  Stopper never(newSteps + 1);
  const RibbonBuild whole = makeRibbon(built, newSteps, 0.01, 0.2, curveOf(vortexKappa, vortexTau),
                                       allowAll, Integrator::specified, &never);
  EXPECT_FALSE(whole.stopped);
  EXPECT_TRUE(never.finishedBuilt);
  EXPECT_EQ(never.last, newSteps - 1);
  ASSERT_NE(built.ladder, nullptr);
  EXPECT_EQ(built.ladder->length, newSteps - 1);
  releaseRibbon(built);
}

}  // namespace
