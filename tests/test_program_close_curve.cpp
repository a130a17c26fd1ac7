// Parameters > Close the Curve... and the window's --close, worked through
// the stand-in's dialog and message-box seams as a user would work them.

#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "curve/custom_curve.h"
#include "curve/formula.h"
#include "platform/testing.h"
#include "ribbon/curve_facts.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"
#include "test_program_support.h"

namespace {

// Drives the command that looks for the two multipliers closing a curve, through its dialog and
// through parsed command-line options. The fixture opens a window and answers message boxes; each
// test then sets a curve, runs the command and reads the outcome from program(), the menu mark and
// the recorded boxes. A closing found is compared with reference multipliers and, in the dialog's
// test, again on the ribbon as built. A refusal or a cancel is compared with a copy of the
// parameters taken beforehand. The tests share the program's one state, so it is started in SetUp
// and reset in TearDown.
constexpr double pi = 3.14159265358979323846;

// kappa = 1 + 1.8 cos s, tau = 1.4 closes after 4 periods of 2 pi with these
// multipliers, by a separate solver (test_render_close.cpp says which).
constexpr double closingKappa = 0.882787478190187;
constexpr double closingTau = 1.056100058483264;

class CloseCurveCommand : public testing::Test {
 protected:
  // The boxes are cleared last, so that those a test counts were raised by the test and not by the
  // start. If the ASSERT fails, gtest skips the test body but still runs TearDown.
  void SetUp() override {
    window = startProgram();
    ASSERT_NE(window, nullptr);
    standin::setMessageBoxHandler([](const standin::MessageBoxRecord&) { return IDOK; });
    standin::clearMessageBoxes();
  }
  void TearDown() override {
    // The dialog handler refers to locals of a closeCurve call that has returned by now, so it is
    // taken away before the reset.
    standin::setDialogHandler(nullptr);
    standin::setMessageBoxHandler(nullptr);
    resetProgram();
  }
  void useWobblyCurve() {
    Formula kappa, tau;
    std::string error;
    ASSERT_TRUE(compileFormula("1 + 1.8*cos(s)", kappa, error));
    ASSERT_TRUE(compileFormula("1.4", tau, error));
    useFormulas(kappa, tau);
    // Lowered by hand, so that a raised flag later can be put down to the closing command and not
    // to the new formulas.
    program().frame.rebuildPending = false;
  }
  // Chooses Parameters > Close the Curve... and lets `work` do what the
  // user does; whether the dialog opened.
  bool closeCurve(std::function<void(standin::DialogDriver&)> work) {
    bool opened = false;
    // The flag turns true inside the handler, so closeCurve returns false when the command answers
    // without opening a dialog. It is read straight after the command, which works because the
    // dialog has run to its end by then.
    standin::setDialogHandler([&](standin::DialogDriver& d) {
      opened = true;
      work(d);
    });
    command(window, IDM_CLOSE_CURVE);
    return opened;
  }
  std::string lastBox() const {
    const auto& boxes = standin::messageBoxes();
    return boxes.empty() ? std::string() : boxes.back().text;
  }
  // Nothing of the curve changed since `before`.
  void expectUnchanged(const CurveParams& before) {
    EXPECT_EQ(program().curve.curveParams.kappaMultiplier, before.kappaMultiplier);
    EXPECT_EQ(program().curve.curveParams.tauMultiplier, before.tauMultiplier);
    EXPECT_EQ(program().curve.curveParams.steps, before.steps);
    EXPECT_EQ(program().curve.curveParams.stepSize, before.stepSize);
    // These three are compared with fixed values and not with `before`, so a caller must have the
    // specified integrator, an unchecked mark and no pending rebuild before it runs the command.
    EXPECT_EQ(program().curve.integrator, Integrator::specified);
    EXPECT_FALSE(isChecked(window, IDM_ACCURATE_INTEGRATOR));
    EXPECT_FALSE(program().frame.rebuildPending);
  }
  HWND window = nullptr;
};

TEST_F(CloseCurveCommand, TheDialogFindsTheMultipliersAndTheCurveIsDrawnClosed) {
  useWobblyCurve();
  EXPECT_TRUE(closeCurve([](standin::DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Close the Curve");
    EXPECT_EQ(d.text(IDC_CLOSE_PERIOD), "2*pi");
    EXPECT_EQ(d.text(IDC_CLOSE_REPEATS), "3");
    EXPECT_TRUE(d.enabled(IDOK));
    d.type(IDC_CLOSE_REPEATS, "4");
    d.press(IDOK);
    EXPECT_TRUE(d.ended());
  }));
  EXPECT_NEAR(program().curve.curveParams.kappaMultiplier, closingKappa, 1e-10);
  EXPECT_NEAR(program().curve.curveParams.tauMultiplier, closingTau, 1e-10);
  // One period is 63 steps of 2 pi / 63, about 0.0997 each, so four periods are 252 steps. The
  // extra station makes 253 and puts the last one on the point where the curve meets its start.
  EXPECT_EQ(program().curve.curveParams.steps, 4 * 63 + 1);
  EXPECT_DOUBLE_EQ(program().curve.curveParams.stepSize, 2 * pi / 63);
  EXPECT_EQ(program().curve.integrator, Integrator::accurate);
  EXPECT_TRUE(isChecked(window, IDM_ACCURATE_INTEGRATOR));
  EXPECT_TRUE(program().frame.rebuildPending);
  EXPECT_EQ(lastBox().rfind("The curve closes after 4 periods of 6.28319, each turning 1/4 of a "
                            "turn:\nKappa Multiplier = 0.88278747819",
                            0),
            0u)
      << lastBox();

  // The command leaves the old ribbon in place and asks for a rebuild, so the stations must be
  // built before their ends are measured.
  ASSERT_TRUE(rebuildAndDraw(window, nullptr));
  const CurveParams& p = program().curve.curveParams;
  const CurveFacts facts = curveFacts(program().built.ribbon, p.steps, p.stepSize, p.width, p.kappa,
                                      p.tau, program().curve.integrator);
  EXPECT_LE(facts.endGap, 1e-9);
  EXPECT_LE(facts.frameAngle, 1e-9);
  EXPECT_TRUE(facts.closed);

  // Opened again, it asks what it asked last.
  closeCurve([](standin::DialogDriver& d) {
    EXPECT_EQ(d.text(IDC_CLOSE_REPEATS), "4");
    d.press(IDCANCEL);
  });
}

TEST_F(CloseCurveCommand, MistakesInTheFieldsAreShownAndCancelChangesNothing) {
  useWobblyCurve();
  const CurveParams before = program().curve.curveParams;
  // Columns count from 1: in "2*s" the unknown name is the third character, and in an empty text
  // the mistake is at column 1.
  const struct {
    const char* period;
    const char* repeats;
    const char* error;
  } cases[] = {
      {"2*s", "3",
       "the period '2*s' is not a number or a formula of numbers (at column 3: "
       "unknown name \"s\")"},
      {"-1", "3", "the period '-1' is not a positive number"},
      {"", "3",
       "the period '' is not a number or a formula of numbers (at column 1: the "
       "formula is empty)"},
      {"2*pi", "1", "the number of periods '1' is not a whole number from 2 to 1000"},
      {"2*pi", "2.5", "the number of periods '2.5' is not a whole number from 2 to 1000"},
  };
  closeCurve([&](standin::DialogDriver& d) {
    for (const auto& c : cases) {
      d.type(IDC_CLOSE_PERIOD, c.period);
      d.type(IDC_CLOSE_REPEATS, c.repeats);
      EXPECT_EQ(d.text(IDC_CLOSE_ERROR), c.error);
      EXPECT_FALSE(d.enabled(IDOK)) << c.error;
      d.press(IDOK);  // as Enter would
      EXPECT_FALSE(d.ended()) << c.error;
    }
    // Good values are typed before cancelling, so it is the cancel and not a mistake in the fields
    // that keeps the curve as it was.
    d.type(IDC_CLOSE_PERIOD, "2*pi");
    d.type(IDC_CLOSE_REPEATS, "5");
    EXPECT_EQ(d.text(IDC_CLOSE_ERROR), "");
    EXPECT_TRUE(d.enabled(IDOK));
    d.press(IDCANCEL);
  });
  expectUnchanged(before);
  EXPECT_TRUE(standin::messageBoxes().empty());
}

TEST_F(CloseCurveCommand, ACurveThatCannotBeClosedIsSaidSoAndNothingChanges) {
  // The Random type: said at once, without the dialog.
  command(window, IDM_TYPE_RANDOM);
  program().frame.rebuildPending = false;
  CurveParams before = program().curve.curveParams;
  EXPECT_FALSE(closeCurve([](standin::DialogDriver& d) { d.press(IDOK); }));
  EXPECT_NE(lastBox().find("Random type draws its curvature and torsion afresh"), std::string::npos)
      << lastBox();
  expectUnchanged(before);

  // A helix closes with no multipliers.
  command(window, IDM_TYPE_HELIX);
  // The field and the menu mark are set separately, as writing the field does not move the mark,
  // and expectUnchanged looks at both.
  program().curve.integrator = Integrator::specified;
  CheckMenuItem(GetMenu(window), IDM_ACCURATE_INTEGRATOR, MF_BYCOMMAND | MF_UNCHECKED);
  program().frame.rebuildPending = false;
  before = program().curve.curveParams;
  // The fields keep what the dialog opens with, 3 periods, which is the count the message names.
  EXPECT_TRUE(closeCurve([](standin::DialogDriver& d) { d.press(IDOK); }));
  EXPECT_EQ(lastBox(),
            "The curve was not closed: no multipliers within a factor 2 of 1 and 1 "
            "close the curve after 3 periods.");
  expectUnchanged(before);
}

TEST_F(CloseCurveCommand, TheWindowsCommandLineClosesTheCurveItNames) {
  ProgramOptions o;
  std::string problem;
  ASSERT_TRUE(parseProgramOptions(
      {"--kappa", "1 + 1.8*cos(s)", "--tau", "1.4", "--close", "2*pi,4"}, o, problem))
      << problem;
  useOptionsInWindow(window, o);
  EXPECT_NEAR(program().curve.curveParams.kappaMultiplier, closingKappa, 1e-10);
  EXPECT_NEAR(program().curve.curveParams.tauMultiplier, closingTau, 1e-10);
  EXPECT_TRUE(isChecked(window, IDM_ACCURATE_INTEGRATOR));
  EXPECT_TRUE(standin::messageBoxes().empty());  // what was asked for, done

  resetProgram();
  window = startProgram();
  ASSERT_TRUE(parseProgramOptions({"--type", "helix", "--close", "2*pi,4"}, o, problem));
  useOptionsInWindow(window, o);
  EXPECT_EQ(program().curve.curveParams.kappaMultiplier, 1.0);
  EXPECT_NE(lastBox().find("The curve was not closed"), std::string::npos);
  EXPECT_FALSE(isChecked(window, IDM_ACCURATE_INTEGRATOR));
}

}  // namespace
