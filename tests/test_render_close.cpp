// spirelle-render --close: the multipliers that close a periodic curve,
// checked against an independent solver, and the runs it refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/render_tool_run.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// The number after "key": in a JSON report; NaN where there is none.
double jsonValue(const std::string& json, const std::string& key) {
  const std::size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return std::nan("");
  return std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

class RenderClose : public ToolFolder {};

// kappa = 1 + 1.8 cos s, tau = 1.4 with period 2 pi. The multipliers come
// from a separate solver: the Frenet equations by an explicit Runge-Kutta
// method of order 8 at a relative tolerance of 1e-13, the period's rigid
// motion taken REPEATS times, its gap and frame error brought to zero by
// least squares from (1, 1). The closed rotation-minimising ribbon meets
// to rounding too, its holonomy minus the total torsion, the periods' 1.4
// tau multiplier 2 pi, less whole turns.
TEST_F(RenderClose, FindsTheMultipliersOfAnIndependentSolverAndDrawsTheCurveClosed) {
  const struct {
    const char* period;
    int repeats;
    double kappaMultiplier, tauMultiplier;
    const char* line;
  } cases[] = {
      {"pow(2, 1)*pi", 3, 0.997570998697963, 0.986815104047450,
       "closing: 3 periods of 6.28319, each turning 1/3 of a turn"},
      {"2*pi", 4, 0.882787478190187, 1.056100058483264,
       "closing: 4 periods of 6.28319, each turning 1/4 of a turn"},
      {"6.283185307179586", 5, 1.089087590567350, 0.928986209209523,
       "closing: 5 periods of 6.28319, each turning 2/5 of a turn"},
  };
  for (const auto& c : cases) {
    const std::string args = "--kappa '1 + 1.8*cos(s)' --tau 1.4 --close '" +
                             std::string(c.period) + "," + std::to_string(c.repeats) +
                             "' --frame bishop-closed";
    int status = -1;
    const std::string json = printedBy(args + " --report=json", status);
    ASSERT_EQ(status, 0) << c.repeats;
    EXPECT_NEAR(jsonValue(json, "kappaMultiplier"), c.kappaMultiplier, 1e-10) << json;
    EXPECT_NEAR(jsonValue(json, "tauMultiplier"), c.tauMultiplier, 1e-10) << json;
    EXPECT_NE(json.find("\"closed\":true"), std::string::npos) << json;
    EXPECT_NE(json.find("\"integrator\":\"accurate\""), std::string::npos) << json;
    EXPECT_LE(jsonValue(json, "endGap"), 1e-9) << json;
    EXPECT_LE(jsonValue(json, "frameAngle"), 1e-9) << json;
    // Steps of about the current 0.1 that cover the periods exactly.
    const int perPeriod = 63;
    EXPECT_EQ(jsonValue(json, "steps"), c.repeats * perPeriod + 1) << json;
    EXPECT_DOUBLE_EQ(jsonValue(json, "stepSize"), 2 * pi / perPeriod) << json;
    EXPECT_NEAR(jsonValue(json, "curveLength"), c.repeats * 2 * pi, 1e-12) << json;
    EXPECT_EQ(jsonValue(json, "closingPeriods"), c.repeats);
    EXPECT_LE(jsonValue(json, "ribbonEndsApart"), 1e-11) << json;
    EXPECT_NEAR(jsonValue(json, "holonomy"),
                std::remainder(-1.4 * c.tauMultiplier * c.repeats * 2 * pi, 2 * pi), 1e-9)
        << json;
    const std::string text = printedBy(args + " --report", status);
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
    EXPECT_NE(text.find("spread evenly along the ribbon; its ends meet ("), std::string::npos)
        << text;
  }
}

TEST_F(RenderClose, SaysWhyItCannotCloseAndWritesNothing) {
  const std::string png = path("never.png");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"--type", "random", "--close", "2*pi,3"},
       1,
       "--close: the Random type draws its curvature and torsion afresh at every step"},
      // A helix turns about its axis and rises along it whatever the multipliers.
      {{"--type", "helix", "--close", "2*pi,3"},
       1,
       "--close: no multipliers within a factor 2 of 1 and 1 close the curve after 3 periods"},
      {{"--close", "2*s,3"},
       2,
       "--close: the period '2*s' is not a number or a formula of "
       "numbers (at column 3: unknown name \"s\")"},
      {{"--close", "0,3"}, 2, "--close: the period '0' is not a positive number"},
      {{"--close", "2*pi,1"}, 2, "--close: the number of periods '1' is not a whole number"},
      {{"--close", "2*pi,1001"}, 2, "--close: the number of periods '1001' is not a whole"},
      {{"--close", "2*pi"}, 2, "--close: '2*pi' is not PERIOD,REPEATS"},
      {{"--close", "2*pi,3", "--steps", "10"}, 2, "--close sets the steps"},
      {{"--close", "2*pi,3", "--integrator", "specified"},
       2,
       "--close draws with the accurate integrator; leave out --integrator specified"},
      {{"--command", "144"}, 2, "--command: Close the Curve... opens a dialog"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--output", png});
    const ToolRun r = runTool(args);
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_EQ(r.err.rfind("spirelle-render: " + c.message, 0), 0u) << r.err;
    EXPECT_FALSE(std::filesystem::exists(png)) << c.message;
  }
  // Told to close with the accurate integrator it was going to use anyway.
  EXPECT_EQ(runTool({"--kappa", "1 + 1.8*cos(s)", "--tau", "1.4", "--integrator", "accurate",
                     "--close", "2*pi,4", "--output", png})
                .status,
            0);
}

}  // namespace
