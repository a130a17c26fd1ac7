// Ribbons of the user's own curves: formulas and samples as curve functions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/build_ribbon.h"
#include "app/program_context.h"
#include "curve/curve_catalogue.h"
#include "curve/curve_params.h"
#include "curve/custom_curve.h"
#include "curve/trefoil.h"
#include "platform/testing.h"
#include "state/program_state.h"

namespace {

// EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
// value: a text that does not compile marks the test as failed, and the caller goes on with
// whatever Formula is left.
Formula compiled(const std::string& text) {
  Formula f;
  std::string error;
  EXPECT_TRUE(compileFormula(text, f, error)) << text << ": " << error;
  return f;
}

// Compares the representation, not the value: 0.0 and -0.0 differ here, while a NaN matches a NaN
// of the same bits, which == would deny.
bool sameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
// The two arrays must name the vectors in the same order, as they are paired by index; nine
// doubles decide the result.
bool sameStation(const RibbonStation& a, const RibbonStation& b) {
  const Vector3* x[] = {&a.centre, &a.edge, &a.normal};
  const Vector3* y[] = {&b.centre, &b.edge, &b.normal};
  for (int i = 0; i < 3; ++i)
    if (!sameBits(x[i]->x, y[i]->x) || !sameBits(x[i]->y, y[i]->y) || !sameBits(x[i]->z, y[i]->z))
      return false;
  return true;
}

class CustomCurve : public testing::Test {
 protected:
  OwnedProgram context;  // a fresh program for every test
  void SetUp() override {
    standin::resetWindows();
    // Answers each message box with OK, so that one raised during a build gets its reply without a
    // user.
    standin::setMessageBoxHandler([](const standin::MessageBoxRecord&) { return IDOK; });
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "CustomCurveTest";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "CustomCurveTest", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr,
                             nullptr, nullptr, nullptr);
    // A fatal failure here makes GoogleTest skip the test body, so no test builds with a null
    // window; TearDown still runs.
    ASSERT_NE(window, nullptr);
    program().curve.curveParams = CurveParams{};
    resetCustomCurve();
  }
  void TearDown() override {
    releaseRibbon(program().built);
    resetCustomCurve();
    standin::setMessageBoxHandler(nullptr);
  }

  // The stations of a build from the current parameters.
  std::vector<RibbonStation> build() {
    const CurveParams& p = program().curve.curveParams;
    EXPECT_TRUE(buildRibbon(window, p.steps, p.stepSize, p.width, p.kappa, p.tau));
    // Copied out because the next build goes into the same program().built; two ribbons can only
    // be compared through their copies.
    return std::vector<RibbonStation>(program().built.ribbon, program().built.ribbon + p.steps);
  }

  HWND window = nullptr;
};

// Every type of the catalogue that has formulas: they build its ribbon to
// the bit.
TEST_F(CustomCurve, FormulasBuildTheSameRibbonsAsTheTypesWrittenInCpp) {
  int compared = 0;
  for (const CurveTypeRow& row : curveCatalogue) {
    if (!row.kappaFormula || !row.tauFormula) continue;
    SCOPED_TRACE(row.kappaFormula + std::string(" / ") + row.tauFormula);
    applyCurveType(program(), row.type);
    // Set after applyCurveType, which brings the type's own step count. useFormulas leaves the
    // count alone, so both builds have 2000 stations.
    program().curve.curveParams.steps = 2000;  // far round, where any difference would have grown
    const std::vector<RibbonStation> preset = build();
    useFormulas(compiled(row.kappaFormula), compiled(row.tauFormula));
    const std::vector<RibbonStation> typed = build();
    int differing = 0;
    for (std::size_t i = 0; i < preset.size(); ++i) differing += !sameStation(preset[i], typed[i]);
    EXPECT_EQ(differing, 0);
    ++compared;
  }
  // Guards the continue above: a row that lost its formulas would otherwise be passed over and the
  // test still succeed.
  EXPECT_EQ(compared, curveTypeCount - 2);  // all but Random and the Trefoil Knot
}

// The Trefoil Knot's compiled-in samples are read as a file's would be: the
// same samples written to a file build the same ribbon, bit for bit, with
// either integrator (the accurate one split at the same samples).
TEST_F(CustomCurve, TheTrefoilKnotBuildsAsItsSamplesReadFromAFile) {
  const CurveSamples& knot = trefoilSamples();
  ASSERT_EQ(knot.s.size(), 30001u);
  std::string text = "s,kappa,tau\n";
  char line[100];
  for (std::size_t i = 0; i < knot.s.size(); ++i) {
    // Seventeen significant digits bring any finite double back exactly, which a comparison by
    // bits needs. A number takes at most 24 characters, so a line needs 3 * 24 + 2 commas +
    // newline + terminator = 76 of the 100 bytes.
    std::snprintf(line, sizeof line, "%.17g,%.17g,%.17g\n", knot.s[i], knot.kappa[i], knot.tau[i]);
    text += line;
  }
  CurveSamples read;
  std::string error;
  ASSERT_TRUE(readCurveSamples(text, read, error)) << error;
  for (Integrator integrator : {Integrator::specified, Integrator::accurate}) {
    SCOPED_TRACE(static_cast<int>(integrator));
    applyCurveType(program(), CurveType::TrefoilKnot);
    program().curve.integrator = integrator;
    const std::vector<RibbonStation> typed = build();
    useSamples(read, "trefoil.csv");
    const std::vector<RibbonStation> fromFile = build();
    int differing = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) differing += !sameStation(typed[i], fromFile[i]);
    EXPECT_EQ(differing, 0);
  }
  program().curve.integrator = Integrator::specified;
}

TEST_F(CustomCurve, TheMultipliersScaleTheUsersFunctionsAsEveryTypes) {
  program().curve.curveParams.kappaMultiplier = 1.5;
  program().curve.curveParams.tauMultiplier = 0.6666666666666666;
  applyCurveType(program(), CurveType::Helix);
  const std::vector<RibbonStation> helix = build();
  useFormulas(compiled("1"), compiled("1"));
  // The multiplier is already in what formulaKappa returns: 1 * 1.5 is exact, so equality can be
  // asked for without a tolerance.
  EXPECT_EQ(formulaKappa(7.0), 1.5);
  EXPECT_EQ(formulaTau(7.0), 0.6666666666666666);
  const std::vector<RibbonStation> typed = build();
  CurveSamples held;
  std::string error;
  // A single row at s = 0 has to serve for the whole curve: the ribbon can equal the Helix only if
  // its values hold for every later s.
  ASSERT_TRUE(readCurveSamples("s,kappa,tau\n0,1,1\n", held, error));
  useSamples(held, "/data/held.csv");
  const std::vector<RibbonStation> sampled = build();
  for (std::size_t i = 0; i < helix.size(); ++i) {
    ASSERT_TRUE(sameStation(helix[i], typed[i])) << i;
    ASSERT_TRUE(sameStation(helix[i], sampled[i])) << i;
  }
}

// The exact curve of constant curvature k and torsion t that starts at the
// origin with the build's first frame: a helix of radius k/(k^2+t^2) and pitch
// 2 pi t/(k^2+t^2) (a circle of radius 1/k when t is 0).
Vector3 exactHelix(double k, double t, double s) {
  // T and N are perpendicular (-1 - 1 + 2 = 0), so once normalised they form an orthonormal frame
  // with B. This must stay the frame the build starts from, or the error measured below would not
  // shrink with the step.
  Vector3 T(1, 1, 1), N(-1, -1, 2);
  normalise(T);
  normalise(N);
  const Vector3 B = cross(T, N);
  // Divides everything below, so k and t must not both be 0.
  const double c = k * k + t * t;
  const double w = std::sqrt(c);
  // The coordinates along T, N and B, all 0 at s = 0. For k = 1, t = 0 they are sin(s), 1 - cos(s)
  // and 0, the unit circle; for k = 2, t = 1, c is 5 and the radius 2/5.
  const double a = (t * t * s + k * k * std::sin(w * s) / w) / c;
  const double b = k * (1 - std::cos(w * s)) / c;
  const double d = k * t * (s - std::sin(w * s) / w) / c;
  return add(add(scale(a, T), scale(b, N)), scale(d, B));
}

TEST_F(CustomCurve, ConstantCurvatureAndTorsionConvergeToTheHelixAtFirstOrder) {
  const struct {
    const char *kappa, *tau;
    double k, t;
  } cases[] = {{"1", "0", 1, 0}, {"2", "1", 2, 1}, {"0.5", "-1.5", 0.5, -1.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kappa + std::string(" / ") + c.tau);
    useFormulas(compiled(c.kappa), compiled(c.tau));
    // Zero marks the first step size, which has no coarser run to be compared with.
    double previous = 0;
    for (double h : {0.02, 0.01, 0.005, 0.0025}) {
      program().curve.curveParams.stepSize = h;
      // One station more than there are steps, so that the last lies at arc length 10: for h =
      // 0.02, 501 stations with i = 500 at the end. lround keeps a quotient just under a whole
      // number from losing a step.
      program().curve.curveParams.steps =
          static_cast<int>(std::lround(10.0 / h)) + 1;  // arc length 10
      const std::vector<RibbonStation> stations = build();
      double worst = 0;
      for (std::size_t i = 0; i < stations.size(); ++i) {
        const Vector3 e = exactHelix(c.k, c.t, static_cast<double>(i) * h);
        worst = std::max(worst, length(subtract(stations[i].centre, e)));
      }
      // An explicit step of first order: half the step, half the error.
      if (previous > 0) {
        EXPECT_GT(previous / worst, 1.9) << "h = " << h;
        EXPECT_LT(previous / worst, 2.1) << "h = " << h;
      }
      // The ratios say nothing of the error's size, so it is bounded as well: 0.8 at h = 0.02, 0.1
      // at h = 0.0025.
      EXPECT_LT(worst, 40 * h);
      previous = worst;
    }
  }
}

TEST_F(CustomCurve, DescribesTheUsersCurveForTheParameterReport) {
  applyCurveType(program(), CurveType::Vortex);
  EXPECT_FALSE(isCustomCurve(program().curve.curveParams));
  EXPECT_EQ(customCurveDescription(program().curve.curveParams), "");
  EXPECT_EQ(currentKappaText(), "1");
  EXPECT_EQ(currentTauText(), "0");

  useFormulas(compiled("2 + sin(3*s)"), compiled("s"));
  EXPECT_EQ(program().curve.curveParams.steps, 200);  // the type's presets stay
  EXPECT_TRUE(isCustomCurve(program().curve.curveParams));
  EXPECT_EQ(customCurveDescription(program().curve.curveParams), "Kappa = 2 + sin(3*s), Tau = s");
  EXPECT_EQ(currentKappaText(), "2 + sin(3*s)");
  EXPECT_EQ(currentTauText(), "s");

  applyCurveType(program(), CurveType::Helix);
  // Only the torsion is replaced: the description leaves out the curvature, which is still the
  // type's.
  useTauFormula(compiled("s/2"));
  EXPECT_EQ(customCurveDescription(program().curve.curveParams), "Tau = s/2");
  EXPECT_EQ(currentKappaText(), "1");

  CurveSamples samples;
  std::string error;
  ASSERT_TRUE(readCurveSamples("s,kappa,tau\n0,1,0\n", samples, error));
  // The description keeps the file's name and drops the folders, here with backslashes between
  // them.
  useSamples(samples, "C:\\data\\wire.csv");
  EXPECT_EQ(customCurveDescription(program().curve.curveParams),
            "Curvature and torsion from wire.csv");
  EXPECT_EQ(currentKappaText(), "1");
  // The formula s/2 set above no longer shows once samples are in use.
  EXPECT_EQ(currentTauText(), "0");
}

TEST_F(CustomCurve, FormulasWithoutAValueBuildWithoutHarm) {
  for (const char* text : {"log(0)", "sqrt(-1)", "1/0", "1e308*1e308", "s^s^s^s"}) {
    SCOPED_TRACE(text);
    useFormulas(compiled(text), compiled("s"));
    // The stations are not looked at: what is checked is build()'s own expectation that
    // buildRibbon succeeds, even with a curvature that is infinite or not a number.
    build();
  }
}

}  // namespace
