/*
 * Checks how choosing a curve type changes the program state, and what the curve functions then
 * return. The functions take only s and read their multipliers from whichever CurveState is bound,
 * so the fixture binds its own state before a test runs and puts the former one back afterwards.
 * Tests then call applyCurveType or resetMultipliers and look at the parameters, the walks and the
 * rebuild flag. The table of expected presets is used twice: against the state after a selection,
 * and against the catalogue row by row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "curve/curve_catalogue.h"
#include "curve/curve_params.h"
#include "curve/random_walk.h"
#include "state/program_state.h"

namespace {

class CurveTypes : public testing::Test {
 protected:
  // A fresh state, its curve the one the curve's functions read.
  void SetUp() override {
    // bindCurveState hands back the state bound until now. TearDown must bind it again, since the
    // fixture's own state is destroyed with the test and the binding would be left dangling.
    before_ = bindCurveState(&state.curve);
    state.curve.curveParams = CurveParams{};
    state.frame.rebuildPending = false;
  }
  void TearDown() override { bindCurveState(before_); }
  ProgramState state;
  CurveState* before_ = nullptr;
};

// The expected values are written out rather than read from curveCatalogue, so a changed catalogue
// row makes a test fail.
struct PresetCase {
  CurveType type;
  CurveFunction kappa;
  CurveFunction tau;
  int steps;
  double stepSize;
  double width;
};

// Row i is compared with curveCatalogue[i], so a new type needs the same place in both. n stations
// span n - 1 steps: the Circle's 64 stations at 2 * M_PI / 63 cover exactly one turn, and the
// Clothoid's 101 at 0.05 reach s = 5.
const PresetCase presetCases[] = {
    {CurveType::Pseudobaseball, pseudobaseballKappa, pseudobaseballTau, 125, 0.1, 0.3},
    {CurveType::Helix, helixKappa, helixTau, 125, 0.1, 0.3},
    {CurveType::Vortex, vortexKappa, vortexTau, 200, 0.02, 0.1},
    {CurveType::PhoneCord, phoneCordKappa, phoneCordTau, 160, 0.1, 0.2},
    {CurveType::Ruffle, ruffleKappa, ruffleTau, 100, 0.37699111836, 3.5},
    {CurveType::Random, randomKappa, randomTau, 125, 0.1, 0.3},
    {CurveType::Circle, circleKappa, circleTau, 64, 2 * M_PI / 63, 0.3},
    {CurveType::Clothoid, clothoidKappa, clothoidTau, 101, 0.05, 0.1},
    {CurveType::ConicalHelix, conicalHelixKappa, conicalHelixTau, 201, 0.1, 0.3},
    {CurveType::ClosedPrecession, closedPrecessionKappa, closedPrecessionTau, 201, 2 * M_PI / 200,
     0.1},
    {CurveType::TrefoilKnot, trefoilKappa, trefoilTau, 301, 28.826290198944278 / 300, 0.3},
};

TEST_F(CurveTypes, SelectingATypeInstallsItsPresetsAndKeepsMultipliersAndWalks) {
  for (const PresetCase& c : presetCases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // 7, 9 and 11 occur in no preset, so a field that applyCurveType failed to set would show.
    state.curve.curveParams.steps = 7;
    state.curve.curveParams.stepSize = 9.0;
    state.curve.curveParams.width = 11.0;
    state.curve.curveParams.kappaMultiplier = 1.5;
    state.curve.curveParams.tauMultiplier = 2.0 / 3.0;
    state.curve.kappaWalk = -2.2;
    state.curve.tauWalk = 3.4;
    // The previous round raised the flag; without clearing it the check below would pass for every
    // type after the first.
    state.frame.rebuildPending = false;

    applyCurveType(state, c.type);

    EXPECT_TRUE(state.frame.rebuildPending);
    EXPECT_EQ(state.curve.curveParams.kappa, c.kappa);
    EXPECT_EQ(state.curve.curveParams.tau, c.tau);
    EXPECT_EQ(state.curve.curveParams.steps, c.steps);
    EXPECT_EQ(state.curve.curveParams.stepSize, c.stepSize);
    EXPECT_EQ(state.curve.curveParams.width, c.width);
    EXPECT_EQ(state.curve.curveParams.kappaMultiplier, 1.5);
    EXPECT_EQ(state.curve.curveParams.tauMultiplier, 2.0 / 3.0);
    EXPECT_EQ(state.curve.kappaWalk, -2.2);
    EXPECT_EQ(state.curve.tauWalk, 3.4);
  }
}

TEST_F(CurveTypes, ReselectingTheCurrentTypeStillRaisesRebuild) {
  applyCurveType(state, CurveType::Helix);
  // Only the second call can raise the flag again, so skipping a type that is already selected
  // would be caught.
  state.frame.rebuildPending = false;
  applyCurveType(state, CurveType::Helix);
  EXPECT_TRUE(state.frame.rebuildPending);
}

// The functions read the multipliers at every call; the products are taken in
// the order written, so the results must match to the bit.
TEST_F(CurveTypes, FunctionsFollowTheirFormulasWithTheCurrentMultipliers) {
  // The expected formulas get K and M as arguments, while the functions under test find them in
  // the bound state.
  struct Case {
    CurveFunction f;
    double (*expected)(double s, double K, double M);
  };
  const Case cases[] = {
      {pseudobaseballKappa, [](double, double K, double) { return K; }},
      {pseudobaseballTau, [](double s, double, double M) { return std::sin(s) * M; }},
      {helixKappa, [](double, double K, double) { return K; }},
      {helixTau, [](double, double, double M) { return M; }},
      {vortexKappa, [](double s, double K, double) { return K * s; }},
      {vortexTau, [](double s, double, double M) { return (5 / (s + 1)) * M; }},
      {phoneCordKappa, [](double s, double K, double) { return std::sin(s) * K * 10; }},
      {phoneCordTau, [](double, double, double M) { return M * 3; }},
      {ruffleKappa, [](double s, double K, double) { return std::cos(s) * K * 0.6; }},
      {ruffleTau, [](double s, double, double M) { return std::sin(s) * M * 0.6; }},
  };
  // 2.0 / 3.0 and 0.1 * 3 (0.30000000000000004) are not exact in binary, so a regrouped product
  // such as sin(s) * (K * 10) can differ in its last bit. With 1.0 alone that would stay hidden.
  const double multipliers[][2] = {{1.0, 1.0}, {1.5, 2.0 / 3.0}, {0.1 * 3, 7.7}};
  for (const auto& km : multipliers) {
    state.curve.curveParams.kappaMultiplier = km[0];
    state.curve.curveParams.tauMultiplier = km[1];
    for (double s : {0.02, 0.37699111836 * 7, 12.3}) {
      for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "function " << i << " s " << s << " K " << km[0]);
        EXPECT_EQ(cases[i].f(s), cases[i].expected(s, km[0], km[1]));
      }
    }
  }
}

TEST_F(CurveTypes, VortexFirstStep) {
  applyCurveType(state, CurveType::Vortex);
  // The multipliers are still 1 from SetUp, so kappa is s itself and tau is 5 / (0.02 + 1), about
  // 4.9.
  EXPECT_EQ(state.curve.curveParams.kappa(0.02), 0.02);
  EXPECT_EQ(state.curve.curveParams.tau(0.02), 5.0 / 1.02);
}

TEST_F(CurveTypes, ResetMultipliersTouchesOnlyTheMultipliers) {
  applyCurveType(state, CurveType::PhoneCord);
  // 240 and 0.45 differ from the PhoneCord presets 160 and 0.2, so a reset that applied the
  // presets again would be noticed.
  state.curve.curveParams.steps = 240;
  state.curve.curveParams.width = 0.45;
  state.curve.curveParams.kappaMultiplier = 1.5;
  state.curve.curveParams.tauMultiplier = 0.25;
  state.curve.kappaWalk = 5.0;
  state.frame.rebuildPending = false;

  resetMultipliers(state);

  EXPECT_TRUE(state.frame.rebuildPending);
  EXPECT_EQ(state.curve.curveParams.kappaMultiplier, 1.0);
  EXPECT_EQ(state.curve.curveParams.tauMultiplier, 1.0);
  EXPECT_EQ(state.curve.curveParams.steps, 240);
  EXPECT_EQ(state.curve.curveParams.width, 0.45);
  EXPECT_EQ(state.curve.curveParams.stepSize, 0.1);
  EXPECT_EQ(state.curve.curveParams.kappa, phoneCordKappa);
  EXPECT_EQ(state.curve.curveParams.tau, phoneCordTau);
  EXPECT_EQ(state.curve.kappaWalk, 5.0);
}

// The catalogue is the one list of types: its rows are the specified
// presets above (in the order of the CurveType values), its names and keys
// are distinct, and the help page's table has each row as the catalogue
// writes it. (Its menu items are the command table's: test_program_commands.)
TEST_F(CurveTypes, TheCatalogueHoldsEveryTypeOnceAndTheHelpPageShowsIt) {
  // Fatal on a mismatch, because the loop indexes both tables by the same i and could run past the
  // shorter one.
  ASSERT_EQ(curveTypeCount, static_cast<int>(std::size(presetCases)));
  for (int i = 0; i < curveTypeCount; ++i) {
    const CurveTypeRow& row = curveCatalogue[i];
    const PresetCase& c = presetCases[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.type, c.type);
    EXPECT_EQ(row.kappa, c.kappa);
    EXPECT_EQ(row.tau, c.tau);
    // The addresses are compared: the lookup has to return the catalogue's own row, not a copy of
    // it.
    EXPECT_EQ(findCurveType(row.optionName), &row);
    // Rows 0 to 8 have the keys '1' to '9', row 9 has '0' and row 10 has 'e'. A twelfth row would
    // need a key of its own here, as this expression would expect 'e' twice.
    EXPECT_EQ(row.key, i < 9 ? '1' + i : i == 9 ? '0' : 'e');
    // The first six open as the fit leaves the view; the gallery's turn it.
    EXPECT_EQ(row.opening.given(), i >= 6);
    for (int j = 0; j < i; ++j) {
      EXPECT_STRNE(row.optionName, curveCatalogue[j].optionName);
    }
  }
  EXPECT_EQ(findCurveType("spiral"), nullptr);
  EXPECT_EQ(curveTypeNames(),
            "pseudobaseball, helix, vortex, phone-cord, ruffle, random, circle, clothoid, "
            "conical-helix, closed-precession or trefoil-knot");

  std::ifstream in(SPIRELLE_SOURCE_DIR "/docs/spirelle-help.html");
  ASSERT_TRUE(in) << "the help page";
  std::stringstream page;
  page << in.rdbuf();
  for (const CurveTypeRow& row : curveCatalogue) {
    std::ostringstream tr;
    // The row must stand in the page exactly like this, on one line with no spaces between the
    // cells. The width is printed in the stream's default format, 0.3 as "0.3", while the step
    // size comes from its own help text.
    tr << "<tr><td>" << row.key << "</td><td>" << row.name << "</td><td>" << row.kappaHelp
       << "</td><td>" << row.tauHelp << "</td><td>" << row.steps << "</td><td>"
       << row.stepSizeHelp << "</td><td>" << row.width << "</td></tr>";
    // The whole page is searched, so the order of its rows is not checked.
    EXPECT_NE(page.str().find(tr.str()), std::string::npos) << tr.str();
  }
}

TEST_F(CurveTypes, UnknownTypeIndexKeepsTheCurrentCurve) {
  applyCurveType(state, CurveType::Ruffle);
  // curveTypeCount is one past the last valid index and -1 one before the first. Both calls must
  // leave Ruffle's function and its 100 steps in place.
  applyCurveType(state, static_cast<CurveType>(curveTypeCount));
  applyCurveType(state, static_cast<CurveType>(-1));
  EXPECT_EQ(state.curve.curveParams.kappa, ruffleKappa);
  EXPECT_EQ(state.curve.curveParams.steps, 100);
}

}  // namespace
