// The lesson view's values are the curve's own: kappa and tau at every
// station's s as the formulas give them (the Random type's as its walks
// drew them), the frame the build carried there, and the table that writes
// them (File > Export Table..., spirelle-render --table).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/lesson.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_catalogue.h"
#include "curve/curve_params.h"
#include "curve/random_walk.h"
#include "platform/testing.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"
#include "support/render_tool_run.h"
#include "test_program_support.h"

namespace {

namespace fs = std::filesystem;
using Formula = std::function<double(double)>;

class CurveValues : public testing::Test {
 protected:
  void SetUp() override {
    useOneSecondFakeClock();
    window = startProgram();
    ASSERT_NE(window, nullptr);
    frameStep(window);
  }
  void TearDown() override { resetProgram(); }

  void open(CurveType type, Integrator integrator) {
    command(window, typeMenuItem(type));
    if (program().curve.integrator != integrator) command(window, IDM_ACCURATE_INTEGRATOR);
    frameStep(window);
    ASSERT_EQ(stationCount(), program().curve.curveParams.steps);
  }

  HWND window = nullptr;
};

void expectOrthonormal(const StationFrame& f, int station) {
  const double checks[] = {dot(f.T, f.N), dot(f.T, f.B), dot(f.N, f.B), length(f.T) - 1.0,
                           length(f.N) - 1.0, length(f.B) - 1.0};
  for (double c : checks) EXPECT_LE(std::fabs(c), 1e-12) << "station " << station;
}

// Every station's kappa and tau are the formulas' at its s, with either
// integrator; T, N, B are an orthonormal frame whose tangent is the curve's
// (the central difference of the stations, not the chord to the next one).
TEST_F(CurveValues, TheReadoutIsTheCurveAtEveryStationWithEitherIntegrator) {
  struct Case {
    CurveType type;
    Formula kappa, tau;
  };
  const Case cases[] = {
      {CurveType::Pseudobaseball, [](double) { return 1.0; }, [](double s) { return std::sin(s); }},
      {CurveType::Vortex, [](double s) { return s; }, [](double s) { return 5.0 / (s + 1.0); }},
      {CurveType::PhoneCord, [](double s) { return 10.0 * std::sin(s); },
       [](double) { return 3.0; }},
      {CurveType::Clothoid, [](double s) { return s; }, [](double) { return 0.0; }},
      {CurveType::ConicalHelix, [](double s) { return 2.0 / (s + 1.0); },
       [](double s) { return 1.0 / (s + 1.0); }},
      {CurveType::ClosedPrecession, [](double s) { return -std::sqrt(3.0) * std::sin(s); },
       [](double s) { return std::sqrt(3.0) * std::cos(s); }},
  };
  for (Integrator integrator : {Integrator::specified, Integrator::accurate})
    for (const Case& c : cases) {
      open(c.type, integrator);
      const int n = stationCount();
      const double h = program().curve.curveParams.stepSize;
      SCOPED_TRACE(std::string(curveTypeRow(c.type).name) +
                   (integrator == Integrator::accurate ? ", accurate" : ", specified"));
      for (int i = 0; i < n; ++i) {
        StationFrame f;
        ASSERT_TRUE(stationFrame(i, f));
        EXPECT_NEAR(f.s, i * h, 1e-12 * (1.0 + i * h)) << "station " << i;
        const double k = c.kappa(f.s), t = c.tau(f.s);
        EXPECT_NEAR(f.kappa, k, 1e-12 * (1.0 + std::fabs(k))) << "station " << i;
        EXPECT_NEAR(f.tau, t, 1e-12 * (1.0 + std::fabs(t))) << "station " << i;
        expectOrthonormal(f, i);
        EXPECT_EQ(f.point.x, program().built.ribbon[i].centre.x);
        if (i == 0 || i + 1 == n) continue;
        if (integrator == Integrator::specified) {
          // The specified step moves each point along its own tangent.
          Vector3 chord =
              subtract(program().built.ribbon[i + 1].centre, program().built.ribbon[i].centre);
          normalise(chord);
          EXPECT_LE(length(subtract(chord, f.T)), 1e-12) << "station " << i;
          continue;
        }
        // The tangent against the stations' central difference, which is
        // off by about kappa^2 h^2 / 6 (a chord by kappa h / 2).
        Vector3 d =
            subtract(program().built.ribbon[i + 1].centre, program().built.ribbon[i - 1].centre);
        normalise(d);
        const double rate = std::fabs(k) + std::fabs(t) + 1.0;
        EXPECT_LE(length(subtract(d, f.T)), 0.5 * rate * rate * h * h) << "station " << i;
      }
    }
}

// The Circle by the accurate integrator is exact: T(s) = T0 cos s + N0 sin s.
TEST_F(CurveValues, TheAccurateFrameIsTheTrueFrenetFrame) {
  open(CurveType::Circle, Integrator::accurate);
  StationFrame start;
  ASSERT_TRUE(stationFrame(0, start));
  for (int i = 0; i < stationCount(); ++i) {
    StationFrame f;
    ASSERT_TRUE(stationFrame(i, f));
    const Vector3 T = add(scale(std::cos(f.s), start.T), scale(std::sin(f.s), start.N));
    const Vector3 N = subtract(scale(std::cos(f.s), start.N), scale(std::sin(f.s), start.T));
    EXPECT_LE(length(subtract(f.T, T)), 1e-12) << "station " << i;
    EXPECT_LE(length(subtract(f.N, N)), 1e-12) << "station " << i;
  }
}

// The Random type's values are the walks' as the build drew them: replayed
// here from the generator as it was before the build, each walk starting
// again at 1 whenever it is read at s = h (both kappa reads of the first
// step) and moving by 0.4 a draw (up on an odd draw). The specified
// step draws kappa twice and tau once a step and shows the first kappa; the
// accurate step draws each once.
TEST_F(CurveValues, RandomShowsTheWalksTheBuildDrew) {
  for (Integrator integrator : {Integrator::specified, Integrator::accurate}) {
    open(CurveType::Random, integrator);
    SCOPED_TRACE(integrator == Integrator::accurate ? "accurate" : "specified");
    program().curve.randomGenerator = program().window.generatorAtLastBuild;
    double kw = 1.0, tw = 1.0;
    auto draw = [](double& walk) { return walk += randomBelow(2) != 0 ? 0.4 : -0.4; };
    std::vector<double> kappa, tau;
    for (int i = 1; i < stationCount(); ++i) {
      kappa.push_back(draw(kw));
      if (integrator == Integrator::specified) {
        if (i == 1) kw = 1.0;
        draw(kw);
      }
      tau.push_back(draw(tw));
    }
    for (int i = 0; i < stationCount(); ++i) {
      StationFrame f;
      ASSERT_TRUE(stationFrame(i, f));
      // Station 0 is read by no step: it shows the first step's draws.
      const std::size_t step = i == 0 ? 0 : static_cast<std::size_t>(i - 1);
      EXPECT_NEAR(f.kappa, kappa[step], 1e-12) << "station " << i;
      EXPECT_NEAR(f.tau, tau[step], 1e-12) << "station " << i;
      // The specified step turns T by the first draw and N by the second:
      // its frame is orthonormal only where they agree.
      if (integrator == Integrator::accurate) expectOrthonormal(f, i);
    }
  }
}

std::vector<std::vector<std::string>> csvRows(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::stringstream cellsOf(line);
    for (std::string cell; std::getline(cellsOf, cell, ',');) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

const char tableHeader[] = "station,s,kappa,tau,x,y,z,Tx,Ty,Tz,Nx,Ny,Nz,Bx,By,Bz";

// File > Export Table... writes the drawn stations, every number the very
// double the readout holds.
TEST_F(CurveValues, ExportTableWritesTheReadoutsOwnDoubles) {
  open(CurveType::PhoneCord, Integrator::accurate);
  const fs::path path = fs::temp_directory_path() /
                        ("spirelle-table-" + std::to_string(::getpid()) + ".csv");
  standin::setSaveFileHandler([&](const std::string&, const std::string&) {
    return path.string();
  });
  command(window, IDM_EXPORT_TABLE);
  standin::setSaveFileHandler(nullptr);
  const auto rows = csvRows(path.string());
  fs::remove(path);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(stationCount()) + 1);
  std::string header;
  for (const std::string& cell : rows[0]) header += (header.empty() ? "" : ",") + cell;
  EXPECT_EQ(header, tableHeader);
  for (int i = 0; i < stationCount(); ++i) {
    StationFrame f;
    ASSERT_TRUE(stationFrame(i, f));
    const std::vector<std::string>& row = rows[static_cast<std::size_t>(i) + 1];
    ASSERT_EQ(row.size(), 16u);
    EXPECT_EQ(row[0], std::to_string(i));
    const double expected[] = {f.s,   f.kappa, f.tau, f.point.x, f.point.y, f.point.z, f.T.x, f.T.y,
                               f.T.z, f.N.x,   f.N.y, f.N.z,     f.B.x,     f.B.y,     f.B.z};
    for (int c = 0; c < 15; ++c)
      EXPECT_EQ(std::strtod(row[static_cast<std::size_t>(c) + 1].c_str(), nullptr), expected[c])
          << "station " << i << ", column " << c + 1;
  }
}

// spirelle-render --table: the same header, one row a station, and the
// points exactly those --stations writes of the same build.
TEST(CurveTable, TheRenderersTableHoldsTheCurveAndTheStationsOwnPoints) {
  standin::resetWindows();
  const fs::path dir = fs::temp_directory_path() /
                       ("spirelle-render-table-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string table = (dir / "table.csv").string(), stations = (dir / "stations.csv").string();
  const ToolRun r = runTool({"--type", "clothoid", "--keys", "..........", "--table", table,
                             "--stations", stations});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = csvRows(table), points = csvRows(stations);
  fs::remove_all(dir);
  ASSERT_EQ(rows.size(), points.size());
  ASSERT_GT(rows.size(), 2u);
  std::string header;
  for (const std::string& cell : rows[0]) header += (header.empty() ? "" : ",") + cell;
  EXPECT_EQ(header, tableHeader);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const double s = std::strtod(rows[i][1].c_str(), nullptr);
    EXPECT_NEAR(std::strtod(rows[i][2].c_str(), nullptr), s, 1e-15 * (1 + s)) << "row " << i;
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(std::strtod(rows[i][4 + c].c_str(), nullptr),
                std::strtod(points[i][1 + c].c_str(), nullptr))
          << "row " << i;
  }
  // The Clothoid ends at s = 5, kappa = 5; the keys moved only s*.
  EXPECT_NEAR(std::strtod(rows.back()[1].c_str(), nullptr), 5.0, 1e-9);
  EXPECT_NEAR(std::strtod(rows.back()[2].c_str(), nullptr), 5.0, 1e-9);
}

// The renderer opens a type as the window does: the gallery with the
// accurate integrator unless --integrator says otherwise.
TEST(GalleryInTheRenderer, OpensWithTheAccurateIntegrator) {
  standin::resetWindows();
  const fs::path dir = fs::temp_directory_path() /
                       ("spirelle-render-gallery-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const auto stationsOf = [&](std::vector<std::string> args) {
    const std::string out = (dir / "stations.csv").string();
    args.insert(args.end(), {"--stations", out});
    const ToolRun r = runTool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return csvRows(out);
  };
  for (const char* type : {"circle", "trefoil-knot"}) {
    SCOPED_TRACE(type);
    const auto opened = stationsOf({"--type", type});
    EXPECT_EQ(opened, stationsOf({"--type", type, "--integrator", "accurate"}));
    EXPECT_NE(opened, stationsOf({"--type", type, "--integrator", "specified"}));
  }
  EXPECT_EQ(stationsOf({"--type", "helix"}),
            stationsOf({"--type", "helix", "--integrator", "specified"}));
  fs::remove_all(dir);
}

// A file of samples from s = 0 to 10 is drawn over that range at the step
// size of the curve shown before, the same in the window (File > Open Curve
// Data...), on the program's command line and in the renderer.
TEST_F(CurveValues, SamplesAreDrawnOverTheirRangeEverywhere) {
  const fs::path file = fs::temp_directory_path() /
                        ("spirelle-samples-" + std::to_string(::getpid()) + ".csv");
  std::ofstream(file) << "s,kappa,tau\n0,1,0.5\n2.5,1.5,0.5\n5,1,0\n7.5,0.5,0.5\n10,1,0.5\n";
  const fs::path table = file.string() + ".table.csv";
  for (CurveType before : {CurveType::ClosedPrecession, CurveType::Vortex, CurveType::Ruffle,
                           CurveType::Helix}) {
    const CurveTypeRow& row = curveTypeRow(before);
    SCOPED_TRACE(row.name);
    const double h = row.stepSize;
    const int covering = static_cast<int>(std::floor(10.0 / h)) + 1;
    ASSERT_LE((covering - 1) * h, 10.0);
    ASSERT_GT(covering * h, 10.0);

    command(window, typeMenuItem(row.type));
    standin::setOpenFileHandler([&](const std::string&) { return file.string(); });
    command(window, IDM_OPEN_CURVE_DATA);
    standin::setOpenFileHandler(nullptr);
    frameStep(window);
    EXPECT_EQ(program().curve.curveParams.steps, covering);
    EXPECT_EQ(stationCount(), covering);

    ProgramOptions o;
    std::string problem;
    ASSERT_TRUE(parseProgramOptions({"--type", row.optionName, "--curve", file.string()}, o,
                                    problem))
        << problem;
    applyProgramOptions(o);
    EXPECT_EQ(program().curve.curveParams.steps, covering);
    // Steps given are kept.
    ASSERT_TRUE(parseProgramOptions({"--curve", file.string(), "--steps", "7"}, o, problem));
    applyProgramOptions(o);
    EXPECT_EQ(program().curve.curveParams.steps, 7);

    // The renderer, run in this process, draws on a canvas of its own and
    // leaves none behind: the window's is kept for its teardown.
    Canvas* const windowsCanvas = program().window.canvas;
    const ToolRun r = runTool({"--type", row.optionName, "--curve", file.string(), "--table",
                               table.string()});
    program().window.canvas = windowsCanvas;
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(csvRows(table.string()).size(), static_cast<std::size_t>(covering) + 1);
  }
  fs::remove(file);
  fs::remove(table);
}

}  // namespace
