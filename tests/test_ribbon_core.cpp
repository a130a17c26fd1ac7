// The ribbon's build on its own, linked without any platform and without the
// program's state: the memory check it is handed decides, a refusal says
// which block failed, and a build returns its stations and their fit.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "curve/curve_params.h"
#include "ribbon/ribbon_core.h"

namespace {

std::vector<std::uint64_t> asked;
int refuseRequest = -1;  // the request (counted from 0) that is refused; -1: none

bool recordingCheck(std::uint64_t bytes) {
  asked.push_back(bytes);
  return static_cast<int>(asked.size()) - 1 != refuseRequest;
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
    releaseRibbon();
    curveParams = CurveParams{};
    asked.clear();
    refuseRequest = c.refuse;
    const RibbonBuild made = makeRibbon(steps, 0.1, 0.3, helixKappa, helixTau, recordingCheck);
    EXPECT_EQ(made.failure, c.failure);
    EXPECT_EQ(ribbon != nullptr, c.ribbonMade);
    EXPECT_EQ(ladder != nullptr, c.ladderMade);
    // The stations are asked for first, then the Panels with their corners.
    ASSERT_GE(asked.size(), 1u);
    EXPECT_EQ(asked[0], steps * sizeof(RibbonStation));
    if (asked.size() > 1) {
      EXPECT_GT(asked[1], (steps - 1) * (sizeof(Panel) + 4 * sizeof(Vector3)));
    }
    if (c.ladderMade) {
      EXPECT_EQ(ladder->length, steps - 1);
      // The stations made, and their fit: the mean point and the radius
      // that fitStations computes of them.
      ASSERT_EQ(made.stations, ribbon);
      EXPECT_EQ(made.count, steps);
      const RibbonFit fit = fitStations(ribbon, steps);
      EXPECT_EQ(made.fit.radius, fit.radius);
      EXPECT_EQ(made.fit.centre.x, fit.centre.x);
      EXPECT_GT(made.fit.radius, 0.0);
    } else {
      EXPECT_EQ(made.stations, nullptr);
      EXPECT_EQ(made.count, 0);
    }
  }
  releaseRibbon();
}

}  // namespace
