// Types > Custom...: the program's dialog, worked through the stand-in's
// dialog seam as a user would work it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "curve/custom_curve.h"
#include "curve/formula.h"
#include "platform/testing.h"
#include "state/program_state.h"
#include "support/typed_texts.h"
#include "test_program_support.h"

namespace {

class CustomDialog : public testing::Test {
 protected:
  void SetUp() override {
    window = startProgram();
    ASSERT_NE(window, nullptr);
    program().frame.rebuildPending = false;
  }
  void TearDown() override {
    standin::setDialogHandler(nullptr);
    resetProgram();
  }
  // Opens Types > Custom... and lets `work` do what the user does.
  void custom(std::function<void(standin::DialogDriver&)> work) {
    opened = false;
    standin::setDialogHandler([&](standin::DialogDriver& d) {
      opened = true;
      work(d);
    });
    command(window, IDM_TYPE_CUSTOM);
    EXPECT_TRUE(opened);
  }
  // Opens the dialog by `item` and hands each page that shows, in turn, to
  // the next of `pages`; true when as many pages showed as there are.
  bool session(int item, std::vector<std::function<void(standin::DialogDriver&)>> pages) {
    std::size_t shown = 0;
    standin::setDialogHandler([&](standin::DialogDriver& d) {
      if (shown < pages.size()) pages[shown](d);
      ++shown;
    });
    command(window, static_cast<WORD>(item));
    return shown == pages.size();
  }
  HWND window = nullptr;
  bool opened = false;
};

TEST_F(CustomDialog, TwoGoodFormulasAndOkInstallTheCurve) {
  program().curve.curveParams.steps = 300;
  custom([](standin::DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Custom Curve");
    EXPECT_EQ(d.text(IDC_KAPPA), "1");  // a type is on
    EXPECT_EQ(d.text(IDC_TAU), "0");
    EXPECT_EQ(d.text(IDC_KAPPA_ERROR), "");
    EXPECT_TRUE(d.enabled(IDOK));
    d.type(IDC_KAPPA, "2 + sin(3*s)");
    d.type(IDC_TAU, "s");
    d.press(IDOK);
    EXPECT_TRUE(d.ended());
  });
  EXPECT_EQ(program().curve.curveParams.kappa, formulaKappa);
  EXPECT_EQ(program().curve.curveParams.tau, formulaTau);
  EXPECT_EQ(program().curve.kappaFormula.text(), "2 + sin(3*s)");
  EXPECT_EQ(program().curve.tauFormula.text(), "s");
  EXPECT_EQ(program().curve.curveParams.steps, 300);  // the parameters stay
  EXPECT_TRUE(program().frame.rebuildPending);
  EXPECT_EQ(markedTypeItem(), IDM_TYPE_CUSTOM);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_CUSTOM));
  EXPECT_FALSE(isChecked(window, IDM_TYPE_PSEUDOBASEBALL));
  EXPECT_EQ(parameterReport(program().curve.curveParams)
                .substr(parameterReport(program().curve.curveParams).find('\n')),
            "\nKappa = 2 + sin(3*s), Tau = s");

  // Opened again, it shows the formulas in use.
  custom([](standin::DialogDriver& d) {
    EXPECT_EQ(d.text(IDC_KAPPA), "2 + sin(3*s)");
    EXPECT_EQ(d.text(IDC_TAU), "s");
    d.press(IDCANCEL);
  });

  // A type chosen afterwards works as before, and the dialog offers 1 and 0.
  command(window, IDM_TYPE_VORTEX);
  EXPECT_EQ(program().curve.curveParams.kappa, vortexKappa);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_VORTEX));
  EXPECT_FALSE(isChecked(window, IDM_TYPE_CUSTOM));
  custom([](standin::DialogDriver& d) {
    EXPECT_EQ(d.text(IDC_KAPPA), "1");
    EXPECT_EQ(d.text(IDC_TAU), "0");
  });
}

TEST_F(CustomDialog, AMistakeIsShownBesideItsFieldAndOkWaits) {
  custom([](standin::DialogDriver& d) {
    d.type(IDC_KAPPA, "1 + 2*sine(s)");
    EXPECT_EQ(d.text(IDC_KAPPA_ERROR), "at column 7: unknown name \"sine\"");
    EXPECT_EQ(d.text(IDC_TAU_ERROR), "");
    EXPECT_FALSE(d.enabled(IDOK));
    d.type(IDC_TAU, "(s 2");
    EXPECT_EQ(d.text(IDC_TAU_ERROR), "at column 4: \")\" expected");
    d.type(IDC_KAPPA, "2");
    EXPECT_EQ(d.text(IDC_KAPPA_ERROR), "");
    EXPECT_FALSE(d.enabled(IDOK));  // tau is still wrong
    d.press(IDOK);
    EXPECT_FALSE(d.ended());
    d.type(IDC_TAU, "");
    EXPECT_EQ(d.text(IDC_TAU_ERROR), "at column 1: the formula is empty");
    // A paste longer than a formula may be is said to be so, not cut.
    std::string longer = "s";
    while (longer.size() < 6000) longer += "+s";
    d.type(IDC_TAU, longer);
    EXPECT_EQ(d.text(IDC_TAU_ERROR), "the formula is longer than 4096 characters");
    d.press(IDCANCEL);
    EXPECT_TRUE(d.ended());
  });
  // Nothing changed.
  EXPECT_EQ(program().curve.curveParams.kappa, pseudobaseballKappa);
  EXPECT_EQ(program().curve.curveParams.tau, pseudobaseballTau);
  EXPECT_FALSE(program().frame.rebuildPending);
  EXPECT_EQ(markedTypeItem(), IDM_TYPE_PSEUDOBASEBALL);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_PSEUDOBASEBALL));
}

TEST_F(CustomDialog, ATypedCharacterIsShownAsTypedAndAsOnTheCommandLine) {
  for (const TypedText& t : typedTexts) {
    SCOPED_TRACE(t.text);
    custom([&](standin::DialogDriver& d) {
      d.type(IDC_KAPPA, t.text);
      EXPECT_EQ(d.text(IDC_KAPPA), t.text);
      EXPECT_EQ(d.text(IDC_KAPPA_ERROR), t.message);
      EXPECT_FALSE(d.enabled(IDOK));
      d.press(IDCANCEL);
    });
    standin::clearMessageBoxes();
    useCommandLine(window, joinCommandLine({"--kappa", t.text}).c_str());
    ASSERT_EQ(standin::messageBoxes().size(), 1u);
    EXPECT_EQ(standin::messageBoxes()[0].text,
              "--kappa: " + std::string(t.message) +
                  "\n\nSpirelle opens on its default curve instead.");
  }
  // The field's limit and the formula's length count characters, not
  // bytes: 3000 Greek letters are not too long, 5000 are.
  std::string greek = "s+";
  for (int i = 0; i < 3000; ++i) greek += "\u03BA";
  std::string longer = "s";
  while (longer.size() < 6000) longer += "+s";
  custom([&](standin::DialogDriver& d) {
    d.type(IDC_TAU, greek);
    EXPECT_EQ(d.text(IDC_TAU), greek);
    EXPECT_EQ(d.text(IDC_TAU_ERROR), "at column 3: unexpected character \"\u03BA\"");
    for (int i = 0; i < 2000; ++i) greek += "\u03BA";
    d.type(IDC_TAU, greek);
    // Cut at the limit (a character more than a formula may have), between
    // characters.
    EXPECT_EQ(d.text(IDC_TAU), greek.substr(0, 2 + 2 * (Formula::maxLength - 1)));
    EXPECT_EQ(d.text(IDC_TAU_ERROR), "the formula is longer than 4096 characters");
    d.press(IDCANCEL);
  });
}

TEST_F(CustomDialog, AFormulaThatIsNotAFiniteNumberAtAStationIsAMistake) {
  program().curve.curveParams.tauMultiplier = 1e300;
  custom([](standin::DialogDriver& d) {
    d.type(IDC_KAPPA, "log(s-5)");
    EXPECT_EQ(d.text(IDC_KAPPA_ERROR),
              "kappa is not a finite number at s = 0.1 (and at 49 more steps; first finite "
              "again at s = 5.1)");
    EXPECT_FALSE(d.enabled(IDOK));
    d.type(IDC_KAPPA, "log(s+5)");
    EXPECT_EQ(d.text(IDC_KAPPA_ERROR), "");
    // With the multiplier, 1e10 is beyond a double.
    d.type(IDC_TAU, "1e10");
    EXPECT_EQ(d.text(IDC_TAU_ERROR),
              "tau is not a finite number at s = 0.1 (and at 123 more steps, to the end)");
    EXPECT_FALSE(d.enabled(IDOK));
    d.press(IDOK);
    EXPECT_FALSE(d.ended());
    d.type(IDC_TAU, "1e-10");
    EXPECT_TRUE(d.enabled(IDOK));
    d.press(IDCANCEL);
  });
  // Only the current steps count.
  program().curve.curveParams.tauMultiplier = 1.0;
  program().curve.curveParams.steps = 10;
  custom([](standin::DialogDriver& d) {
    d.type(IDC_TAU, "sqrt(0.95-s)");
    EXPECT_EQ(d.text(IDC_TAU_ERROR), "");  // defined up to s = 0.9, the last station
    d.type(IDC_TAU, "sqrt(0.85-s)");
    EXPECT_EQ(d.text(IDC_TAU_ERROR), "tau is not a finite number at s = 0.9");
    d.press(IDCANCEL);
  });
}

TEST_F(CustomDialog, TheCurveFromTheCommandLineIsWhatTheDialogShows) {
  useCommandLine(window, "--kappa s --tau \"cos(s)/2\"");
  custom([](standin::DialogDriver& d) {
    EXPECT_EQ(d.text(IDC_KAPPA), "s");
    EXPECT_EQ(d.text(IDC_TAU), "cos(s)/2");
    d.press(IDOK);
  });
  EXPECT_EQ(markedTypeItem(), IDM_TYPE_CUSTOM);
  EXPECT_EQ(program().curve.tauFormula.text(), "cos(s)/2");
}

}  // namespace

// The Custom dialog's two ways are its two pages: a button on each shows
// the other in its place, what was typed on either kept; OK installs the
// page's curve, Cancel on either nothing. It opens on the way in use, and
// Types > Parametric r(t)... opens it on its r(t) page.
TEST_F(CustomDialog, ItsTwoWaysInAreTwoPagesThatKeepWhatWasTyped) {
  const auto formulaPage = [](standin::DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Custom Curve");
    EXPECT_EQ(d.text(IDC_TAU_LABEL), "&Tau(s) =");
    EXPECT_EQ(d.text(IDC_X_LABEL), "");
  };
  const auto parametricPage = [](standin::DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Custom Curve");
    EXPECT_EQ(d.text(IDC_X_LABEL), "&x(t) =");
    EXPECT_EQ(d.text(IDC_TAU_LABEL), "");
  };
  EXPECT_TRUE(session(IDM_TYPE_CUSTOM,
                      {[&](standin::DialogDriver& d) {
                         formulaPage(d);
                         d.type(IDC_KAPPA, "2 + sin(3*s)");
                         d.press(IDC_PARAMETRIC_WAY);
                         EXPECT_TRUE(d.ended());
                       },
                       [&](standin::DialogDriver& d) {
                         parametricPage(d);
                         EXPECT_EQ(d.text(IDC_X), "cos(t)");
                         d.type(IDC_X, "2*cos(t)");
                         d.type(IDC_Y, "2*sin(t");  // a mistake is kept as typed too
                         d.press(IDC_FORMULA_WAY);
                       },
                       [&](standin::DialogDriver& d) {
                         formulaPage(d);
                         EXPECT_EQ(d.text(IDC_KAPPA), "2 + sin(3*s)");
                         EXPECT_EQ(d.text(IDC_TAU), "0");
                         d.press(IDC_PARAMETRIC_WAY);
                       },
                       [&](standin::DialogDriver& d) {
                         parametricPage(d);
                         EXPECT_EQ(d.text(IDC_X), "2*cos(t)");
                         EXPECT_EQ(d.text(IDC_PARAMETRIC_ERROR), "y: at column 8: \")\" expected");
                         EXPECT_FALSE(d.enabled(IDOK));
                         d.type(IDC_Y, "2*sin(t)");
                         d.press(IDOK);
                       }}));
  EXPECT_EQ(program().curve.curveParams.kappaSource, CurveSource::parametric);
  EXPECT_EQ(program().curve.parametricCurve.x.text(), "2*cos(t)");
  EXPECT_NE(program().curve.kappaFormula.text(), "2 + sin(3*s)");  // the other page's draft went with it
  EXPECT_TRUE(isChecked(window, IDM_TYPE_PARAMETRIC));
  EXPECT_FALSE(isChecked(window, IDM_TYPE_CUSTOM));
  EXPECT_TRUE(isChecked(window, IDM_ACCURATE_INTEGRATOR));

  // With r(t) in use, Types > Custom... opens on it; Cancel there, after a
  // turn to the other page, changes nothing.
  program().frame.rebuildPending = false;
  EXPECT_TRUE(session(IDM_TYPE_CUSTOM, {[&](standin::DialogDriver& d) {
                                          parametricPage(d);
                                          EXPECT_EQ(d.text(IDC_Y), "2*sin(t)");
                                          d.press(IDC_FORMULA_WAY);
                                        },
                                        [&](standin::DialogDriver& d) {
                                          formulaPage(d);
                                          d.type(IDC_KAPPA, "s");
                                          d.press(IDCANCEL);
                                        }}));
  EXPECT_EQ(program().curve.curveParams.kappaSource, CurveSource::parametric);
  EXPECT_FALSE(program().frame.rebuildPending);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_PARAMETRIC));

  // Kappa and tau installed from their page; then the Types item opens the
  // r(t) page all the same, and a drafted page is gone at the next opening.
  EXPECT_TRUE(session(IDM_TYPE_PARAMETRIC, {[&](standin::DialogDriver& d) {
                                              parametricPage(d);
                                              d.press(IDC_FORMULA_WAY);
                                            },
                                            [&](standin::DialogDriver& d) {
                                              formulaPage(d);
                                              d.type(IDC_KAPPA, "1 + s");
                                              d.press(IDOK);
                                            }}));
  EXPECT_EQ(program().curve.curveParams.kappaSource, CurveSource::formula);
  EXPECT_EQ(program().curve.kappaFormula.text(), "1 + s");
  EXPECT_TRUE(isChecked(window, IDM_TYPE_CUSTOM));
  EXPECT_FALSE(isChecked(window, IDM_TYPE_PARAMETRIC));
  EXPECT_TRUE(session(IDM_TYPE_PARAMETRIC, {[&](standin::DialogDriver& d) {
                        parametricPage(d);
                        EXPECT_EQ(d.text(IDC_X), "cos(t)");
                        d.press(IDCANCEL);
                      }}));
}

// Types > Parametric r(t)...: the helix to start from, each mistake under
// the fields with OK waiting, and a good curve installed with its steps, the
// accurate integrator and its item marked.
TEST_F(CustomDialog, TheParametricDialogInstallsACurveGivenAsRofT) {
  const auto parametric = [&](std::function<void(standin::DialogDriver&)> work) {
    opened = false;
    standin::setDialogHandler([&](standin::DialogDriver& d) {
      opened = true;
      work(d);
    });
    command(window, IDM_TYPE_PARAMETRIC);
    EXPECT_TRUE(opened);
  };
  parametric([](standin::DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Custom Curve");
    EXPECT_EQ(d.text(IDC_X), "cos(t)");
    EXPECT_EQ(d.text(IDC_T_TO), "20");
    EXPECT_EQ(d.text(IDC_PARAMETRIC_ERROR), "");
    EXPECT_TRUE(d.enabled(IDOK));
    const struct {
      int field;
      const char* text;
      const char* error;
    } mistakes[] = {
        {IDC_Y, "sin(s)", "y: at column 5: unknown name \"s\""},
        {IDC_T_FROM, "a", "t from: 'a' is not a number"},
        {IDC_T_FROM, "30", "the range of t must run from a smaller to a larger number"},
        {IDC_X, "t", "r(t) has no Frenet frame at t = 0 (r'' is along r')"},
    };
    for (const auto& m : mistakes) {
      d.type(IDC_X, "cos(t)");
      d.type(IDC_Y, "sin(t)");
      d.type(IDC_Z, "t/2");
      d.type(IDC_T_FROM, "0");
      d.type(IDC_T_TO, "20");
      if (m.field == IDC_X) {
        d.type(IDC_Y, "2*t");
        d.type(IDC_Z, "0");
      }
      d.type(m.field, m.text);
      EXPECT_EQ(d.text(IDC_PARAMETRIC_ERROR), m.error);
      EXPECT_FALSE(d.enabled(IDOK)) << m.text;
    }
    // The twisted cubic.
    d.type(IDC_X, "t");
    d.type(IDC_Y, "t^2/2");
    d.type(IDC_Z, "t^3/6");
    d.type(IDC_T_FROM, "0");
    d.type(IDC_T_TO, "2");
    EXPECT_EQ(d.text(IDC_PARAMETRIC_ERROR), "");
    d.press(IDOK);
    EXPECT_TRUE(d.ended());
  });
  EXPECT_EQ(program().curve.curveParams.kappaSource, CurveSource::parametric);
  EXPECT_EQ(program().curve.integrator, Integrator::accurate);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_PARAMETRIC));
  EXPECT_TRUE(isChecked(window, IDM_ACCURATE_INTEGRATOR));
  EXPECT_FALSE(isChecked(window, IDM_TYPE_CUSTOM));
  EXPECT_TRUE(program().frame.rebuildPending);
  // s = t + t^3/6 = 2 + 8/6 at t = 2: the steps of 0.1 that cover it.
  EXPECT_EQ(program().curve.curveParams.steps, static_cast<int>((2.0 + 8.0 / 6.0) / 0.1) + 1);
  EXPECT_NEAR(program().curve.curveParams.kappa(1.0 + 1.0 / 6.0), 1.0 / (1.5 * 1.5),
              1e-12);  // at t = 1
  // Opened again, it shows the curve in use; Cancel changes nothing.
  parametric([](standin::DialogDriver& d) {
    EXPECT_EQ(d.text(IDC_Z), "t^3/6");
    EXPECT_EQ(d.text(IDC_T_TO), "2");
    d.press(IDCANCEL);
  });
  EXPECT_EQ(program().curve.parametricCurve.z.text(), "t^3/6");
}
