/*
 * Pins down the 16-bit generator behind the Random curve type, the ways it is seeded, and the
 * curvature and torsion walks that draw from it. The generator and both walks live in one curve
 * state, so each draw moves the sequence on for whichever function draws next, and the expected
 * values hold only for the exact order of calls. Most tests therefore seed with 1 first and then
 * follow the draws 3, 7, 14, 26, 55, 97.
 */
#include <gtest/gtest.h>

#include <vector>

#include "curve/curve_params.h"
#include "curve/random_walk.h"
#include "state/program_state.h"

namespace {

class RandomWalk : public testing::Test {
 protected:
  // A fresh state, its curve the one the curve's functions read.
  void SetUp() override {
    // The curve functions take no state argument and read the bound one. The earlier binding is
    // put back in TearDown, before this fixture's state is destroyed.
    before_ = bindCurveState(&state.curve);
    state.curve.randomGenerator = RandomGenerator{};
    state.curve.curveParams = CurveParams{};
    state.curve.kappaWalk = 1.0;
    state.curve.tauWalk = 1.0;
  }
  void seedWith(std::uint16_t seed) {
    state.curve.randomGenerator.state = seed;
    state.curve.randomGenerator.counter = 0;
  }
  void TearDown() override { bindCurveState(before_); }
  ProgramState state;
  CurveState* before_ = nullptr;
};

TEST_F(RandomWalk, SequenceFromSeedOne) {
  seedWith(1);
  std::vector<int> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(nextRandom());
  // The draws fit ((state << 1) | state) ^ counter ^ (state >> 1), each draw becoming the next
  // state: from 1 with counter 0, (2 | 1) ^ 0 ^ 0 = 3, then (6 | 3) ^ 1 ^ 1 = 7.
  EXPECT_EQ(draws, (std::vector<int>{3, 7, 14, 26, 55, 97, 213, 402}));
  EXPECT_EQ(state.curve.randomGenerator.counter, 8);
}

TEST_F(RandomWalk, UnseededFirstDraw) {
  EXPECT_EQ(nextRandom(), 3187);
}

TEST_F(RandomWalk, TopBitIsLostAndCounterWraps) {
  state.curve.randomGenerator.state = 0x8000;
  state.curve.randomGenerator.counter = 0xFFFF;
  // (0x0000 | 0x8000) ^ 0xFFFF ^ 0x4000
  EXPECT_EQ(nextRandom(), 0x3FFF);
  EXPECT_EQ(state.curve.randomGenerator.counter, 0);
}

TEST_F(RandomWalk, RandomBelowZeroDoesNotDraw) {
  seedWith(1);
  EXPECT_EQ(randomBelow(0), 0);
  EXPECT_EQ(state.curve.randomGenerator.state, 1);
  EXPECT_EQ(state.curve.randomGenerator.counter, 0);
  // The results are the draw's remainder: 3 % 2 = 1, 7 % 5 = 2, 14 % 100 = 14.
  EXPECT_EQ(randomBelow(2), 1);     // 3
  EXPECT_EQ(randomBelow(5), 2);     // 7
  EXPECT_EQ(randomBelow(100), 14);  // 14
}

TEST_F(RandomWalk, SeedingFromTheTimeOfDay) {
  seedWith(1);
  nextRandom();
  nextRandom();
  seedRandomFromTime(0x5A0001);  // low 16 bits 1
  EXPECT_EQ(state.curve.randomGenerator.state, 1);
  EXPECT_EQ(state.curve.randomGenerator.counter, 0);

  // Low 16 bits 0: no seeding, one draw instead, the counter goes on.
  seedWith(1);
  nextRandom();
  seedRandomFromTime(0x30000);
  EXPECT_EQ(state.curve.randomGenerator.state, 7);
  EXPECT_EQ(state.curve.randomGenerator.counter, 2);
}

TEST_F(RandomWalk, SeedRandomUsesTheClock) {
  std::time_t before = std::time(nullptr);
  seedRandom();
  std::time_t after = std::time(nullptr);
  auto low = [](std::time_t t) { return static_cast<std::uint16_t>(t & 0xFFFF); };
  // The values are compared only if the second did not change around the call and its low 16 bits
  // are not 0, which would draw instead of seeding.
  if (low(before) != 0 && before == after) {
    EXPECT_EQ(state.curve.randomGenerator.state, low(before));
    EXPECT_EQ(state.curve.randomGenerator.counter, 0);
  }
}

// The build's call order: kappa, kappa, tau at every step, the first at s == h.
TEST_F(RandomWalk, FirstTwoStepsFromSeedOne) {
  applyCurveType(state, CurveType::Random);
  // Seeded after the type is applied, so that the first kappa surely gets draw 3.
  seedWith(1);
  const double h = state.curve.curveParams.stepSize;
  // An odd draw adds 0.4 and an even one takes it away. Both kappa calls at h restart from 1.0, so
  // draws 3 and 7 each give 1.4, and draw 14 gives tau 0.6.
  EXPECT_DOUBLE_EQ(state.curve.curveParams.kappa(h), 1.4);
  EXPECT_DOUBLE_EQ(state.curve.curveParams.kappa(h), 1.4);
  EXPECT_DOUBLE_EQ(state.curve.curveParams.tau(h), 0.6);
  double s = h + h;
  EXPECT_NEAR(state.curve.curveParams.kappa(s), 1.0, 1e-12);
  EXPECT_NEAR(state.curve.curveParams.kappa(s), 1.4, 1e-12);
  EXPECT_NEAR(state.curve.curveParams.tau(s), 1.0, 1e-12);
}

TEST_F(RandomWalk, WalksRestartOnlyAtTheFirstStepAndScaleByMultiplier) {
  applyCurveType(state, CurveType::Random);
  state.curve.curveParams.kappaMultiplier = 2.0;
  state.curve.curveParams.tauMultiplier = -1.0;
  state.curve.kappaWalk = 7.0;
  state.curve.tauWalk = 7.0;
  seedWith(1);
  // Not at the first step: the walks go on from where they were.
  EXPECT_EQ(randomKappa(0.3), 2.0 * (7.0 + 0.4));  // draw 3
  EXPECT_EQ(randomTau(0.3), -1.0 * (7.0 + 0.4));   // draw 7
  // Goes on from 7.4, not -7.4: the multiplier scales the value returned, never the walk kept.
  EXPECT_EQ(randomTau(0.3), -1.0 * (7.4 - 0.4));   // draw 14
  // At s == stepSize they restart at 1.0.
  EXPECT_EQ(randomKappa(0.1), 2.0 * (1.0 - 0.4));  // draw 26
  EXPECT_EQ(randomTau(0.1), -1.0 * (1.0 + 0.4));   // draw 55
}

}  // namespace
