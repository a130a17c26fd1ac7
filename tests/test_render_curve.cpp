// spirelle-render with the user's own curve: --kappa, --tau, --curve and
// --report.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/render_tool_run.h"

namespace {

class RenderCurve : public ToolFolder {
 protected:
  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }
  // The stations of a run, as the CSV the renderer writes.
  std::string stations(std::vector<std::string> args) {
    const std::string out = path("stations.csv");
    std::filesystem::remove(out);
    args.insert(args.end(), {"--stations", out});
    const ToolRun r = runTool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return slurp(out);
  }
};

TEST_F(RenderCurve, FormulasReplaceTheTypesFunctionsAndKeepItsPresets) {
  // Vortex: 200 steps of 0.02, width 0.1; the formulas are its own functions.
  const std::string vortex = stations({"--type", "vortex"});
  ASSERT_FALSE(vortex.empty());
  EXPECT_TRUE(stations({"--type", "vortex", "--kappa", "s", "--tau", "5/(s+1)"}) == vortex);
  EXPECT_TRUE(stations({"--type", "vortex", "--tau", "5/(s+1)"}) == vortex);
  EXPECT_TRUE(stations({"--type", "vortex", "--kappa=s"}) == vortex);
  EXPECT_FALSE(stations({"--type", "vortex", "--kappa", "s/2"}) == vortex);
  // The multipliers apply to the formula's value as to the type's.
  EXPECT_TRUE(stations({"--type", "helix", "--kappa-multiplier", "1.5", "--tau-multiplier", "3"}) ==
              stations({"--kappa", "1", "--tau", "1", "--kappa-multiplier", "1.5",
                        "--tau-multiplier", "3"}));
  // Held samples are the same constant curve.
  const std::string held = write("held.csv", "s,kappa,tau\n0,1,1\n");
  EXPECT_TRUE(stations({"--curve", held}) == stations({"--type", "helix"}));
}

TEST_F(RenderCurve, RefusesBadFormulasAndFilesAndWritesNothing) {
  const std::string good = write("good.csv", "s,kappa,tau\n0,1,0\n1,2,0\n");
  const std::string bad = write("bad.csv", "s,kappa,tau\n0,1,0\n1,x,0\n");
  const std::string png = path("never.png");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--kappa", "1 + 2*sine(s)"}, "--kappa: at column 7: unknown name \"sine\""},
      {{"--tau", "(s 2"}, "--tau: at column 4: \")\" expected"},
      {{"--tau", ""}, "--tau: at column 1: the formula is empty"},
      {{"--kappa", "s*"}, "--kappa: at column 3: number, name or \"(\" expected"},
      {{"--kappa", "pow(s)"}, "--kappa: at column 1: \"pow\" takes 2 arguments, not 1"},
      {{"--kappa"}, "--kappa: missing value"},
      {{"--kappa=s", "--report=xml"}, "--report: 'xml' is not json (--report alone prints text)"},
      {{"--curve", bad}, "--curve: " + bad + ", line 3: kappa \"x\" is not a number"},
      {{"--curve", path("none.csv")},
       "--curve: cannot open " + path("none.csv") + ": No such file or directory"},
      {{"--curve", dir.string()}, "--curve: " + dir.string() + " is not a file"},
      {{"--curve", good, "--kappa", "1"},
       "--curve gives the curvature and the torsion both; leave out --kappa"},
      // Control characters in what the user gave are shown escaped, never
      // sent to the terminal: a right-to-left override would reverse the line.
      {{"--kappa", "\xE2\x80\xAEs"}, "--kappa: at column 1: unexpected character \"U+202E\""},
      {{"--curve", path("a\x1B[2Jb.csv")},
       "--curve: cannot open " + path("aU+001B[2Jb.csv") + ": No such file or directory"},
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

#ifdef SPIRELLE_RENDER
TEST_F(RenderCurve, ReportsHowExactTheRibbonIs) {
  int status = 0;
  // A whole circle of radius 1 in 64 steps: 63 of them make its length.
  char h[32];
  std::snprintf(h, sizeof h, "%.17g", 2 * M_PI / 63);
  const std::string circle =
      printedBy("--kappa 1 --tau 0 --steps 64 --step-size " + std::string(h) + " --report", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(circle.find("steps: 64, step size: 0.0997331\n"), std::string::npos) << circle;
  EXPECT_NE(circle.find("length: 6.28319\n"), std::string::npos) << circle;
  EXPECT_NE(circle.find("integral of kappa: 6.28319\n"), std::string::npos) << circle;
  EXPECT_NE(circle.find("integral of tau: 0\n"), std::string::npos) << circle;
  EXPECT_NE(circle.find("largest step angle: 0.0997331 rad"), std::string::npos) << circle;
  EXPECT_EQ(circle.find("warning"), std::string::npos) << circle;

  // Coarse steps are pointed out; so are values that are no numbers.
  const std::string coarse = printedBy("--kappa 6 --report", status);
  // The turn of a step is h sqrt(kappa^2 + tau^2), torsion included.
  EXPECT_NE(coarse.find("largest step angle: 0.608276 rad"), std::string::npos) << coarse;
  EXPECT_NE(coarse.find("warning: the largest step angle is above 0.5 rad"), std::string::npos);
  const std::string twisted = printedBy("--kappa 0.5 --tau 20 --report", status);
  EXPECT_NE(twisted.find("largest step angle: 2.00062 rad"), std::string::npos) << twisted;
  EXPECT_NE(twisted.find("warning: the largest step angle is above 0.5 rad"), std::string::npos);

  const std::string json = printedBy("--type helix --report=json", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(json.rfind("{\"steps\":125,\"stepSize\":0.10000000000000001,\"length\":", 0), 0u)
      << json;
  EXPECT_NE(json.find("\"tooCoarse\":false,\"frameDrift\":"), std::string::npos) << json;
  EXPECT_EQ(json.back(), '\n');
  EXPECT_EQ(json.find('\n'), json.size() - 1);
}

TEST_F(RenderCurve, ACurveThatIsNotAFiniteNumberSomewhereIsRefused) {
  const std::string png = path("never.png");
  const std::string samples = write("huge.csv", "s,kappa,tau\n0,1,0\n5,1e300,0\n");
  const std::string gapped = write("gapped.csv", "s,kappa,tau\n0,1e308,0\n\n1,1e308,0\n2,0,0\n");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--kappa", "log(s-5)", "--tau", "0"},
       "kappa is not a finite number at s = 0.1 (and at 49 more steps; first finite again at "
       "s = 5.1)"},
      {{"--tau", "1/(s-0.5)"}, "tau is not a finite number at s = 0.5 (first finite again at "
                               "s = 0.6)"},
      {{"--kappa", "sqrt(-1)", "--report"},
       "kappa is not a finite number at s = 0.1 (and at 123 more steps, to the end)"},
      // Samples times a multiplier beyond what a double holds.
      {{"--curve", samples, "--kappa-multiplier", "1e10"},
       "kappa is not a finite number at s = 0.1 (and at 49 more steps, to the end) (from sample "
       "lines 2 and 3)"},
      // The lines are those of the samples, blank lines counted. Past s = 1
      // ten times the line between 1e308 and 0 is a double again only from
      // s = 1.9 (1e308; 2e308 at s = 1.8 is beyond one).
      {{"--curve", gapped, "--kappa-multiplier", "10"},
       "kappa is not a finite number at s = 0.1 (and at 17 more steps; first finite again at s = "
       "1.9) (from sample lines 2 and 4)"},
      // More steps reach the undefined stretch of a formula fine for fewer.
      {{"--kappa", "1", "--tau", "sqrt(20-s)", "--steps", "300"},
       "tau is not a finite number at s = 20.1 (and at 98 more steps, to the end)"},
      // So do keys: N makes 187 steps of the 125.
      {{"--kappa", "1", "--tau", "sqrt(15-s)", "--keys", "N"},
       "tau is not a finite number at s = 15.1 (and at 35 more steps, to the end)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--output", png});
    const ToolRun r = runTool(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "spirelle-render: " + c.message + "\n");
    EXPECT_FALSE(std::filesystem::exists(png));
  }
  // Nor does the report print a thing.
  int status = 0;
  EXPECT_EQ(printedBy("--kappa 'log(s-1)' --report", status), "");
  EXPECT_NE(status, 0);
}

TEST_F(RenderCurve, TheReportIsOfTheLastRibbonBuiltAndDoesNotChangeIt) {
  int status = 0;
  // Random draws anew at every build: the report must be of the very values
  // the last build used, after the keys rebuilt it twice.
  const std::string a = path("a.csv"), b = path("b.csv");
  printedBy("--type random --seed 7 --keys 6K --stations " + a, status);
  ASSERT_EQ(status, 0);
  const std::string report =
      printedBy("--type random --seed 7 --keys 6K --report --stations " + b, status);
  EXPECT_EQ(status, 0) << report;
  EXPECT_NE(report.find("frame drift from orthonormal: "), std::string::npos) << report;
  EXPECT_TRUE(slurp(a) == slurp(b));
}

TEST_F(RenderCurve, ASampleFileIsDrawnOverItsSamplesUnlessTheStepsAreGiven) {
  int status = 0;
  const std::string file = write("long.csv", "s,kappa,tau\n0,1,0\n50,1,0.2\n");
  const std::string whole = printedBy("--curve " + file + " --report", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(whole.find("steps: 501, step size: 0.1\n"), std::string::npos) << whole;
  EXPECT_EQ(whole.find("note:"), std::string::npos) << whole;
  const std::string part = printedBy("--curve " + file + " --steps 125 --report", status);
  EXPECT_NE(part.find("note: the samples go from s = 0 to 50, the ribbon is drawn from s = 0 to "
                      "12.4\n"),
            std::string::npos)
      << part;
  // One sample is a constant curve of the type's length.
  const std::string held = write("held.csv", "s,kappa,tau\n0,1,1\n");
  EXPECT_NE(printedBy("--curve " + held + " --report", status).find("steps: 125,"),
            std::string::npos);
}

TEST_F(RenderCurve, TheReportGivesTheNumbersOfTheLesson) {
  int status = 0;
  // The closed curve of constant precession, whole, with the accurate
  // integrator: 201 stations of 2 pi / 200.
  char h[32];
  std::snprintf(h, sizeof h, "%.17g", 2 * M_PI / 200);
  const std::string closed = printedBy(
      "--kappa '-sqrt(3)*sin(s)' --tau 'sqrt(3)*cos(s)' --integrator accurate --steps 201 "
      "--step-size " + std::string(h) + " --report",
      status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(closed.find("numbers of the curve:\nintegrator: accurate\narc length of the curve, "
                        "(steps - 1) times the step size: 6.28319\n"),
            std::string::npos)
      << closed;
  EXPECT_NE(closed.find("total curvature, the integral of |kappa| over the curve: 6.9282 "),
            std::string::npos)
      << closed;
  EXPECT_NE(closed.find("closed: linking number 0 (of the ribbon's centre line and edge; twist + "
                        "writhe = "),
            std::string::npos)
      << closed;
  const std::string json = printedBy(
      "--kappa '-sqrt(3)*sin(s)' --tau 'sqrt(3)*cos(s)' --integrator accurate --steps 201 "
      "--step-size " + std::string(h) + " --report=json",
      status);
  EXPECT_NE(json.find("\"integrator\":\"accurate\",\"curveLength\":6.28318530717958"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"closed\":true,\"linkingNumber\":0,\"twistPlusWrithe\":"),
            std::string::npos)
      << json;
  // The Helix preset as specified is 0.42 from the true helix at worst.
  const std::string helix = printedBy("--type helix --report", status);
  EXPECT_NE(helix.find("estimated distance from the true curve: 0.416 (against the accurate "
                       "integrator at the same stations)\n"),
            std::string::npos)
      << helix;
  EXPECT_NE(helix.find("\nend gap: "), std::string::npos) << helix;
  EXPECT_EQ(helix.find("\nclosed"), std::string::npos) << helix;
}

// What the report says of its own estimate, and the warning of the
// integrator in use.
TEST_F(RenderCurve, TheReportSaysWhenItsEstimateDoesNotHold) {
  struct Case {
    const char* arguments;
    const char* json;  // in the JSON report
    const char* text;  // a line of the text report; "!" first: not there
  } cases[] = {
      {"--kappa '1e6*sin(1e6*s)' --tau '1e6*cos(1e6*s)' --steps 1000 --integrator accurate",
       "\"estimateHolds\":false,\"substepLimitReached\":true",
       "estimated distance from the true curve: not known (the substep limit was reached: the "
       "estimate does not hold; make the step size smaller)\n"},
      {"--kappa '1.5+0.5*(s-5.03)/abs(s-5.03)' --tau 0 --steps 201 --integrator accurate",
       "\"estimateHolds\":false,\"notSmooth\":\"kappa is not smooth near s = 5.03\"",
       "\nkappa is not smooth near s = 5.03: the estimate does not hold\n"},
      {"--kappa '1+0.5*sin(3*s)' --tau 0 --steps 201 --integrator accurate",
       "\"estimateHolds\":true,\"substepLimitReached\":false", "!the estimate does not hold"},
      // A helix in steps of 1.4 rad: the accurate stations are the true
      // curve's, the specified ones are not.
      {"--kappa 1 --tau 1 --steps 21 --step-size 1 --integrator accurate",
       "\"tooCoarse\":false", "!warning:"},
      {"--kappa 1 --tau 1 --steps 21 --step-size 1", "\"tooCoarse\":true",
       "warning: the largest step angle is above 0.5 rad"},
      // The closed precession in three steps links as its polygons do, never -0.
      {"--kappa '-sqrt(3)*sin(s)' --tau 'sqrt(3)*cos(s)' --integrator accurate --steps 4 "
       "--step-size 2.0943951023931953",
       "\"linkingNumber\":", "!linking number -0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    int status = 0;
    const std::string json = printedBy(std::string(c.arguments) + " --report=json", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(json.find(c.json), std::string::npos) << json;
    const std::string text = printedBy(std::string(c.arguments) + " --report", status);
    if (c.text[0] == '!')
      EXPECT_EQ(text.find(c.text + 1), std::string::npos) << text;
    else
      EXPECT_NE(text.find(c.text), std::string::npos) << text;
  }
}

// The rotation-minimising ribbon by either integrator, the Random type's
// too: no twist; on the Trefoil Knot its ends turned by the holonomy, and
// closed, its linking number.
TEST_F(RenderCurve, TheReportNamesTheRotationMinimisingRibbonsNumbers) {
  const struct {
    const char* arguments;
    const char* json;
    const char* text;  // "!..." must not be there
  } cases[] = {
      {"--type random --frame bishop", "\"frame\":\"bishop\",\"twist\":0,",
       "twist of the ribbon: 0 (the rotation-minimising ribbon does not turn about its curve)"},
      {"--type helix --frame bishop", "\"frame\":\"bishop\",\"twist\":0,", "!holonomy"},
      {"--type trefoil-knot --frame bishop", "\"holonomy\":-2.22504064",
       "holonomy: the rotation-minimising ribbon's ends meet turned by -2.22504064 rad\n"},
      {"--type trefoil-knot --frame bishop-closed",
       "\"ribbonClosed\":true,\"ribbonEndsApart\":2.495311",
       "spread evenly along the ribbon; its ends are 2.5e-07 apart (the curve itself closes only "
       "that nearly)\nclosed: linking number -3 (of the ribbon's centre line and edge"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    int status = 0;
    const std::string json = printedBy(std::string(c.arguments) + " --report=json", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(json.find(c.json), std::string::npos) << json;
    const std::string text = printedBy(std::string(c.arguments) + " --report", status);
    if (c.text[0] == '!')
      EXPECT_EQ(text.find(c.text + 1), std::string::npos) << text;
    else
      EXPECT_NE(text.find(c.text), std::string::npos) << text;
  }
}

TEST_F(RenderCurve, ShowCurrentParamsNamesTheUsersCurve) {
  int status = 0;
  EXPECT_EQ(printedBy("--kappa '2 + sin(3*s)' --tau s --report --command 2", status).substr(0, 150),
            "Spirelle: Number of Steps = 125, Width =  0.300, Step Size =  0.100, Kappa "
            "Multiplier =  1.000, Tau Multiplier =  1.000\nKappa = 2 + sin(3*s), Tau = s\n");
  const std::string file = write("wire.csv", "s,kappa,tau\n0,1,0\n");
  EXPECT_NE(printedBy("--curve " + file + " --report --command 2", status)
                .find("\nCurvature and torsion from wire.csv\n"),
            std::string::npos);
}
#endif

}  // namespace
