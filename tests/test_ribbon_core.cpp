// The ribbon's build on its own, linked without any platform: the memory
// check it is handed decides, and a refusal says which block failed.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "curve/curve_params.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"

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
    resetProgramState();
    viewer.setExtent(99.0);
    asked.clear();
    refuseRequest = c.refuse;
    EXPECT_EQ(makeRibbon(steps, 0.1, 0.3, helixKappa, helixTau, recordingCheck), c.failure);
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
      EXPECT_LT(viewer.extent, 99.0);  // fitted to the curve
    } else {
      EXPECT_EQ(viewer.extent, 99.0);  // the viewer is left as it was
    }
  }
  releaseRibbon();
}

}  // namespace
