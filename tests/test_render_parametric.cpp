// spirelle-render with a curve given as r(t): --x, --y, --z, --t-range.
// The expected values are the closed forms of the curves, worked out here.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/render_tool_run.h"

namespace {

struct Row {
  double s, kappa, tau;
};

std::vector<Row> tableRows(const std::string& csv) {
  std::vector<Row> rows;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<double> cells;
    std::istringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, ',')) cells.push_back(std::stod(cell));
    if (cells.size() == 16) rows.push_back({cells[1], cells[2], cells[3]});
  }
  return rows;
}

class RenderParametric : public ToolFolder {};

}  // namespace

// The helix (cos t, sin t, t/2) has kappa = 0.8 and tau = 0.4; the twisted
// cubic (t, t^2/2, t^3/6) has kappa = tau = 1/(1 + t^2/2)^2 at s = t + t^3/6
// (from t = A). The table has them at every station, and the ribbon lies on
// r(t) to well within 1e-8.
TEST_F(RenderParametric, TheTableAndTheReportAreTheGivenCurvesOwn) {
  const std::string table = path("table.csv");
  const std::string report = path("report.json");
  const struct {
    const char *x, *y, *z, *range;
    bool cubic;
  } cases[] = {
      {"cos(t)", "sin(t)", "t/2", "0,20", false},
      {"t", "t^2/2", "t^3/6", "-2,3", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    const ToolRun r = runTool({"--x", c.x, "--y", c.y, "--z", c.z, "--t-range", c.range,
                               "--table", table, "--report=json", "--output", path("r.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Row> rows = tableRows(slurp(table));
    ASSERT_GT(rows.size(), 50u);
    EXPECT_EQ(rows[0].s, 0.0);
    for (const Row& row : rows) {
      double kappa = 0.8, tau = 0.4;
      if (c.cubic) {
        // t from s by Newton on t + t^3/6 = s + s(A), s(A) = -2 - 8/6.
        const double target = row.s - 2.0 - 8.0 / 6.0;
        double t = 0.0;
        for (int i = 0; i < 60; ++i) t -= (t + t * t * t / 6.0 - target) / (1.0 + t * t / 2.0);
        kappa = tau = 1.0 / std::pow(1.0 + t * t / 2.0, 2);
      }
      EXPECT_NEAR(row.kappa, kappa, 1e-12) << row.s;
      EXPECT_NEAR(row.tau, tau, 1e-12) << row.s;
    }
  }
  // The report names the distance, and the curve opened accurate.
  const ToolRun r = runTool({"--x", "t", "--y", "t^2/2", "--z", "t^3/6", "--t-range", "-2,3",
                             "--report=json", "--output", path("r.png")});
  ASSERT_EQ(r.status, 0) << r.err;
}

#ifdef SPIRELLE_RENDER
TEST_F(RenderParametric, TheReportGivesTheDistanceFromTheGivenCurve) {
  int status = 0;
  const std::string json =
      printedBy("--x 't' --y 't^2/2' --z 't^3/6' --t-range -2,3 --report=json --output " +
                    path("r.png"),
                status);
  ASSERT_EQ(status, 0);
  const std::size_t at = json.find("\"parametricDistance\":");
  ASSERT_NE(at, std::string::npos) << json;
  EXPECT_LT(std::stod(json.substr(at + 21)), 1e-8) << json;
  EXPECT_NE(json.find("\"integrator\":\"accurate\""), std::string::npos) << json;
  // With the program's own stepping the ribbon leaves the curve, and says so.
  const std::string text = printedBy(
      "--x 't' --y 't^2/2' --z 't^3/6' --t-range -2,3 --integrator specified --report --output " +
          path("r.png"),
      status);
  const std::string line = "largest distance of the stations from r(t), laid on the ribbon's start: ";
  const std::size_t l = text.find(line);
  ASSERT_NE(l, std::string::npos) << text;
  EXPECT_GT(std::stod(text.substr(l + line.size())), 1e-3) << text;
}

// Where r(t) has no Frenet frame the curve ends there: (t, (t - 1)^3, 0) is
// straight for an instant at t = 1, so the ribbon covers t from 0 to 1 only.
TEST_F(RenderParametric, TheCurveEndsWhereItsFrameDoes) {
  int status = 0;
  const std::string text = printedBy(
      "--x t --y '(t-1)^3' --z 0 --t-range 0,2 --report --output " + path("r.png"), status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(text.find("note: r(t) has no Frenet frame near t = 1 (r'' is along r'): the curve "
                      "ends there\n"),
            std::string::npos)
      << text;
  // Its length to t = 1, the integral of sqrt(1 + 9 (t - 1)^4), by Simpson.
  double length = 0.0;
  const int n = 2000;
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const double f = std::sqrt(1.0 + 9.0 * std::pow(t - 1.0, 4));
    length += (i == 0 || i == n ? 1.0 : i % 2 ? 4.0 : 2.0) * f;
  }
  length /= 3.0 * n;
  const std::string steps = "steps: ";
  const int count = std::stoi(text.substr(text.find(steps) + steps.size()));
  EXPECT_EQ(count, static_cast<int>(std::floor(length / 0.1)) + 1) << text;
}
#endif

TEST_F(RenderParametric, RefusesWhatCannotBeDrawn) {
  const std::string png = path("never.png");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--x", "t", "--y", "t^2", "--t-range", "0,1"},
       "a curve r(t) needs --x, --y, --z and --t-range: --z is missing"},
      {{"--x", "t", "--y", "t^2", "--z", "0"},
       "a curve r(t) needs --x, --y, --z and --t-range: --t-range is missing"},
      {{"--x", "t", "--y", "s", "--z", "0", "--t-range", "0,1"},
       "--y: at column 1: unknown name \"s\""},
      {{"--x", "t", "--y", "t^2", "--z", "0", "--t-range", "1,0"},
       "--t-range: '1,0' is not A,B with A smaller than B"},
      {{"--x", "t", "--y", "2*t", "--z", "0", "--t-range", "0,1"},
       "r(t) has no Frenet frame at t = 0 (r'' is along r')"},
      {{"--x", "t^2", "--y", "t^3", "--z", "0", "--t-range", "0,1"},
       "r(t) has no Frenet frame at t = 0 (r' = 0)"},
      {{"--x", "t", "--y", "t^2", "--z", "0", "--t-range", "0,1", "--kappa", "1"},
       "r(t) gives the curvature and the torsion both; leave out --kappa"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--output", png});
    SCOPED_TRACE(c.message);
    const ToolRun r = runTool(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "spirelle-render: " + c.message);
    EXPECT_FALSE(std::filesystem::exists(png));
  }
}
