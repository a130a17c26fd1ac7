// The command table, driven through the main window's procedure.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/menu_ids.h"
#include "app/options.h"
#include "app/program.h"
#include "app/program_context.h"
#include "app/view_command.h"
#include "curve/curve_catalogue.h"
#include "curve/curve_params.h"
#include "curve/random_walk.h"
#include "platform/standin/toolkit.h"
#include "platform/testing.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"
#include "test_program_support.h"

namespace {

// What the program's values hold at start-up: the defaults of their
// records.
struct StartValues {
  const WindowState window;
  const FrameFlags frame;
  const CurveState curve;
  // The copies below read the records above them. Members are initialised in the order they are
  // declared, so the three records have to stay first.
  int typeMark = window.markedType;
  bool lightMark = window.lightOnTop;
  std::int16_t hPos = window.hScrollPos, vPos = window.vScrollPos;
  double kappaWalkValue = curve.kappaWalk, tauWalkValue = curve.tauWalk;
  RandomGenerator generator = curve.randomGenerator;
  bool dragging = window.middleDragging;
  std::uint8_t shading = window.shadingMode;
  bool rebuild = frame.rebuildPending, redraw = frame.redrawPending, tumble = frame.tumbling;
};
// Made from default records and not from program(), so no command run by a test can have altered
// it.
const StartValues atStart;

class Commands : public testing::Test {
 protected:
  void SetUp() override {
    window = startProgram();
    ASSERT_NE(window, nullptr);
    // Starting raises the rebuild flag. It is lowered here so that a test sees just the requests
    // its own commands make.
    settle();
  }
  void TearDown() override { resetProgram(); }

  // What a frame step would do to the flags, without building or drawing.
  static void settle() {
    program().frame.rebuildPending = false;
    program().frame.redrawPending = false;
  }

  HWND window = nullptr;
};

TEST_F(Commands, StepsDecreaseFloorsAtTenAndIncreaseTruncates) {
  struct Run {
    int start;
    char key;
    UINT id;
    std::vector<int> expected;
  };
  // Each result is truncated before the next factor is applied: 125 goes to 83, 55, 36, 24, 16 and
  // 10. The next would be 6, so the floor holds it at 10. Upwards, 10 gives 15, then 22 from 22.5,
  // then 33, then 49 from 49.5.
  const Run runs[] = {
      {125, 'n', IDM_STEPS_DECREASE, {83, 55, 36, 24, 16, 10, 10}},
      {125, 'N', IDM_STEPS_INCREASE, {187}},
      {10, 'N', IDM_STEPS_INCREASE, {15, 22, 33, 49}},
  };
  for (const Run& run : runs) {
    for (bool byKey : {true, false}) {
      program().curve.curveParams.steps = run.start;
      for (int want : run.expected) {
        settle();
        if (byKey) {
          typeKey(window, run.key);
        } else {
          command(window, run.id);
        }
        EXPECT_EQ(program().curve.curveParams.steps, want)
            << run.start << (byKey ? " key " : " menu ") << run.key;
        // A change of the steps asks for a rebuild and not for a redraw as well, so the two flags
        // tell which kind of command has run.
        EXPECT_TRUE(program().frame.rebuildPending);
        EXPECT_FALSE(program().frame.redrawPending);
      }
    }
  }
}

TEST(ScaledSteps, SaturatesOutsideInt) {
  // Converting a double beyond the range of int is undefined in C++, so the product has to be
  // limited before it is converted. 1431655766 * 1.5 is 2147483649, two more than an int can hold,
  // and gives INT_MAX.
  EXPECT_EQ(scaledSteps(INT_MAX, 1.5), INT_MAX);
  EXPECT_EQ(scaledSteps(1431655765, 1.5), 2147483647);  // exactly representable
  EXPECT_EQ(scaledSteps(1431655766, 1.5), INT_MAX);
  EXPECT_EQ(scaledSteps(INT_MIN, 1.5), INT_MIN);
  EXPECT_EQ(scaledSteps(83, 0.6666666666666666), 55);
}

TEST_F(Commands, ParameterCommandsScaleOneValueAndAskForARebuild) {
  struct Case {
    UINT id;
    char key;
    double CurveParams::*field;
    double factor;
  };
  const double up = 1.5;
  const double down = 0.6666666666666666;
  const Case cases[] = {
      {IDM_WIDTH_INCREASE, 'W', &CurveParams::width, up},
      {IDM_WIDTH_DECREASE, 'w', &CurveParams::width, down},
      {IDM_STEP_SIZE_INCREASE, 'S', &CurveParams::stepSize, up},
      {IDM_STEP_SIZE_DECREASE, 's', &CurveParams::stepSize, down},
      {IDM_KAPPA_INCREASE, 'K', &CurveParams::kappaMultiplier, up},
      {IDM_KAPPA_DECREASE, 'k', &CurveParams::kappaMultiplier, down},
      {IDM_TAU_INCREASE, 'T', &CurveParams::tauMultiplier, up},
      {IDM_TAU_DECREASE, 't', &CurveParams::tauMultiplier, down},
  };
  for (const Case& c : cases) {
    for (bool byKey : {false, true}) {
      // Every round begins from the default parameters, because the commands multiply the value
      // they find and a second round would otherwise compound the first.
      program().curve.curveParams = CurveParams{};
      settle();
      if (byKey) {
        typeKey(window, c.key);
      } else {
        command(window, c.id);
      }
      CurveParams expected{};
      // The expected value is made with the same multiplication as the command's, so the doubles
      // can be compared exactly. All four scaled fields and the steps are then checked, which
      // catches a command that scales its neighbour.
      expected.*c.field = expected.*c.field * c.factor;
      EXPECT_EQ(program().curve.curveParams.width, expected.width) << c.key;
      EXPECT_EQ(program().curve.curveParams.stepSize, expected.stepSize) << c.key;
      EXPECT_EQ(program().curve.curveParams.kappaMultiplier, expected.kappaMultiplier) << c.key;
      EXPECT_EQ(program().curve.curveParams.tauMultiplier, expected.tauMultiplier) << c.key;
      EXPECT_EQ(program().curve.curveParams.steps, 125) << c.key;
      EXPECT_TRUE(program().frame.rebuildPending) << c.key;
      EXPECT_FALSE(program().frame.redrawPending) << c.key;
    }
  }
}

TEST_F(Commands, ResetParamsTouchesOnlyTheMultipliers) {
  // The Vortex opens with 200 steps and a width of 0.1. The keys make these 300 and 0.15 and
  // change both multipliers; after the reset the first two must keep their changed values while
  // the multipliers are 1 again.
  command(window, IDM_TYPE_VORTEX);
  typeKey(window, 'N');
  typeKey(window, 'W');
  typeKey(window, 'K');
  typeKey(window, 't');
  settle();
  command(window, IDM_RESET_PARAMS);
  EXPECT_EQ(program().curve.curveParams.kappaMultiplier, 1.0);
  EXPECT_EQ(program().curve.curveParams.tauMultiplier, 1.0);
  EXPECT_EQ(program().curve.curveParams.steps, 300);
  EXPECT_EQ(program().curve.curveParams.width, 0.1 * 1.5);
  EXPECT_EQ(program().curve.curveParams.stepSize, 0.02);
  EXPECT_EQ(program().curve.curveParams.kappa, &vortexKappa);
  EXPECT_TRUE(program().frame.rebuildPending);
}

TEST_F(Commands, TheResetBringsBackEveryStartUpValue) {
  // The records start as the program does.
  EXPECT_EQ(atStart.typeMark, static_cast<int>(CurveType::Pseudobaseball));
  EXPECT_TRUE(atStart.lightMark);
  EXPECT_EQ(atStart.shading, 1);
  EXPECT_TRUE(atStart.rebuild && !atStart.redraw && atStart.tumble);
  EXPECT_EQ(atStart.kappaWalkValue, 1.0);
  EXPECT_EQ(atStart.generator.state, 1946);
  typeKey(window, '6');
  command(window, IDM_LIGHT_ON_TOP);
  SendMessageA(window, WM_HSCROLL, SB_PAGEDOWN, 0);
  SendMessageA(window, WM_VSCROLL, SB_PAGEDOWN, 0);
  SendMessageA(window, WM_MBUTTONDOWN, 0, MAKELPARAM(5, 5));
  command(window, IDM_FAST_SHADING);
  command(window, IDM_TUMBLE);
  frameStep(window);  // the Random ribbon draws from the walks
  program().frame.redrawPending = true;
  // These make sure that the values really have moved away from the start. Without them the
  // comparisons after the reset could pass on values that had not changed at all.
  ASSERT_NE(program().curve.randomGenerator.counter, atStart.generator.counter);
  ASSERT_NE(program().window.hScrollPos, atStart.hPos);
  ASSERT_NE(program().window.vScrollPos, atStart.vPos);
  ASSERT_NE(program().window.middleDragging, atStart.dragging);
  ASSERT_NE(program().window.shadingMode, atStart.shading);

  // From here program() reads the new context, so the checks below see its values and not those
  // the window was using. Being a local, it is gone again before TearDown runs.
  OwnedProgram fresh;  // the reset: a fresh context
  EXPECT_EQ(program().window.markedType, atStart.typeMark);
  EXPECT_EQ(program().window.lightOnTop, atStart.lightMark);
  EXPECT_EQ(program().window.hScrollPos, atStart.hPos);
  EXPECT_EQ(program().window.vScrollPos, atStart.vPos);
  EXPECT_EQ(program().window.middleDragging, atStart.dragging);
  EXPECT_EQ(program().window.shadingMode, atStart.shading);
  EXPECT_EQ(program().curve.kappaWalk, atStart.kappaWalkValue);
  EXPECT_EQ(program().curve.tauWalk, atStart.tauWalkValue);
  EXPECT_EQ(program().curve.randomGenerator.state, atStart.generator.state);
  EXPECT_EQ(program().curve.randomGenerator.counter, atStart.generator.counter);
  EXPECT_EQ(program().frame.rebuildPending, atStart.rebuild);
  EXPECT_EQ(program().frame.redrawPending, atStart.redraw);
  EXPECT_EQ(program().frame.tumbling, atStart.tumble);
}

TEST_F(Commands, MenuStartsWithTheMarksOfTheInitialState) {
  for (UINT id : {IDM_TYPE_PSEUDOBASEBALL, IDM_PRETTY_SHADING, IDM_TUMBLE, IDM_LIGHT_ON_TOP})
    EXPECT_TRUE(isChecked(window, id)) << id;
  for (UINT id : {IDM_TYPE_HELIX, IDM_TWO_COLOR, IDM_FAST_SHADING})
    EXPECT_FALSE(isChecked(window, id)) << id;
}

TEST_F(Commands, TypesMoveTheMarkByMenuAndByKey) {
  command(window, IDM_TYPE_VORTEX);
  EXPECT_EQ(program().curve.curveParams.kappa, &vortexKappa);
  EXPECT_EQ(program().curve.curveParams.steps, 200);
  EXPECT_EQ(markedTypeItem(), IDM_TYPE_VORTEX);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_VORTEX));
  EXPECT_FALSE(isChecked(window, IDM_TYPE_PSEUDOBASEBALL));
  EXPECT_TRUE(program().frame.rebuildPending);

  settle();
  typeKey(window, '6');
  EXPECT_EQ(program().curve.curveParams.kappa, &randomKappa);
  EXPECT_EQ(markedTypeItem(), IDM_TYPE_RANDOM);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_RANDOM));
  EXPECT_FALSE(isChecked(window, IDM_TYPE_VORTEX));
  EXPECT_TRUE(program().frame.rebuildPending);

  // The marked type again: its presets come back and the curve is rebuilt.
  typeKey(window, 'N');
  settle();
  // Choosing the type that is already marked is not skipped: the key N had raised the steps to
  // 187, and the second '6' brings back the preset 125 and asks for a build.
  typeKey(window, '6');
  EXPECT_EQ(program().curve.curveParams.steps, 125);
  EXPECT_TRUE(program().frame.rebuildPending);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_RANDOM));
}

TEST_F(Commands, ShadingAndTwoColourMarks) {
  command(window, IDM_TWO_COLOR);
  EXPECT_TRUE(program().window.canvas->twoColour);
  EXPECT_TRUE(isChecked(window, IDM_TWO_COLOR));
  EXPECT_TRUE(program().frame.redrawPending);
  command(window, IDM_TWO_COLOR);
  EXPECT_FALSE(program().window.canvas->twoColour);
  EXPECT_FALSE(isChecked(window, IDM_TWO_COLOR));

  settle();
  command(window, IDM_FAST_SHADING);
  EXPECT_TRUE(isChecked(window, IDM_FAST_SHADING));
  EXPECT_FALSE(isChecked(window, IDM_PRETTY_SHADING));
  EXPECT_TRUE(program().frame.redrawPending);

  // The keys move the marks exactly as the menu items do.
  settle();
  typeKey(window, 'O');
  EXPECT_TRUE(program().frame.redrawPending);
  EXPECT_FALSE(isChecked(window, IDM_FAST_SHADING));
  EXPECT_TRUE(isChecked(window, IDM_PRETTY_SHADING));

  settle();
  typeKey(window, 'o');
  EXPECT_TRUE(program().frame.redrawPending);
  EXPECT_TRUE(isChecked(window, IDM_FAST_SHADING));
  EXPECT_FALSE(isChecked(window, IDM_PRETTY_SHADING));

  // Mixed keys and menu items: the last one chosen bears the mark.
  command(window, IDM_PRETTY_SHADING);
  typeKey(window, 'o');
  typeKey(window, 'O');
  typeKey(window, 'o');
  EXPECT_TRUE(isChecked(window, IDM_FAST_SHADING));
  EXPECT_FALSE(isChecked(window, IDM_PRETTY_SHADING));
}

TEST_F(Commands, CanvasCommandsDoNothingWithoutACanvas) {
  Canvas* kept = program().window.canvas;
  program().window.canvas = nullptr;
  command(window, IDM_TWO_COLOR);
  command(window, IDM_FAST_SHADING);
  typeKey(window, 'o');
  typeKey(window, 'O');
  // Without a canvas the shading and colour commands leave both the marks and the redraw flag
  // alone, so the menu does not claim a state that no canvas holds.
  EXPECT_FALSE(program().frame.redrawPending);
  EXPECT_FALSE(isChecked(window, IDM_TWO_COLOR));
  EXPECT_TRUE(isChecked(window, IDM_PRETTY_SHADING));
  // The canvas is handed back, since the fixture's reset expects the window and the program as
  // they were started.
  program().window.canvas = kept;
}

TEST_F(Commands, TumbleTogglesFlagAndMarkButAsksForNoFrame) {
  command(window, IDM_TUMBLE);
  EXPECT_FALSE(program().frame.tumbling);
  EXPECT_FALSE(isChecked(window, IDM_TUMBLE));
  typeKey(window, ' ');
  EXPECT_TRUE(program().frame.tumbling);
  EXPECT_TRUE(isChecked(window, IDM_TUMBLE));
  // Both flags were lowered in SetUp, so this shows that neither the menu item nor the space bar
  // raised one.
  EXPECT_FALSE(program().frame.redrawPending);
  EXPECT_FALSE(program().frame.rebuildPending);
}

// u, o and O in a row leave every mark showing the state it names.
TEST_F(Commands, KeyUDoesWhatLightOnTopDoes) {
  typeKey(window, 'u');
  EXPECT_EQ(program().view.light.y, -1.0);
  EXPECT_FALSE(program().window.lightOnTop);
  EXPECT_FALSE(isChecked(window, IDM_LIGHT_ON_TOP));
  EXPECT_TRUE(program().frame.redrawPending);

  command(window, IDM_LIGHT_ON_TOP);
  EXPECT_EQ(program().view.light.x, 0.0);
  EXPECT_EQ(program().view.light.y, 1.0);
  EXPECT_EQ(program().view.light.z, 0.0);
  EXPECT_TRUE(program().window.lightOnTop);
  EXPECT_TRUE(isChecked(window, IDM_LIGHT_ON_TOP));

  // The light is on top before this run, and three u's turn it below, on top and below again, so y
  // ends at -1. The o and O keys between them end on o, fast shading. The marks must agree with
  // both after the mixture.
  for (char key : {'u', 'o', 'u', 'O', 'u', 'o'}) typeKey(window, key);
  EXPECT_EQ(program().view.light.y, -1.0);
  EXPECT_EQ(isChecked(window, IDM_LIGHT_ON_TOP), program().view.light.y > 0.0);
  EXPECT_EQ(program().window.lightOnTop, program().view.light.y > 0.0);
  EXPECT_TRUE(isChecked(window, IDM_FAST_SHADING));
  EXPECT_FALSE(isChecked(window, IDM_PRETTY_SHADING));
}

// What a command or key may change, taken whole so that two runs compare.
struct Effect {
  CurveParams params;
  Vector3 light;
  bool lightOnTop, tumbling, rebuild, redraw, twoColour;
  UINT markedType;
  double fieldOfView;
  COLORREF grey10;
  std::vector<bool> marks;
  // These three are not in the braces of of(), so their initialisers read the program at the
  // moment an Effect is made. It must therefore be taken right after the command, while the
  // program still shows that command's result.
  int textStep = ::program().window.textStep;
  bool fullScreen = ::program().window.fullScreen;
  Vector3 eye = program().view.viewer.eye;

  static Effect of(HWND window) {
    Effect e{program().curve.curveParams,
             ::program().view.light,
             ::program().window.lightOnTop,
             ::program().frame.tumbling,
             program().frame.rebuildPending,
             program().frame.redrawPending,
             program().window.canvas->twoColour,
             markedTypeItem(),
             program().view.viewer.fieldOfView,
             program().window.canvas->ramps[0][10],
             {}};
    // The marks are gathered in menu order, so two runs over the same menu can be compared entry
    // by entry.
    for (const auto& [id, text] : menuItemTexts(window)) e.marks.push_back(isChecked(window, id));
    return e;
  }
  bool operator==(const Effect& o) const {
    // The doubles are compared exactly: a key and its item should run the same operation from the
    // same state, so even a difference in the last bit means they took different ways.
    return params.steps == o.params.steps && params.width == o.params.width &&
           params.stepSize == o.params.stepSize &&
           params.kappaMultiplier == o.params.kappaMultiplier &&
           params.tauMultiplier == o.params.tauMultiplier && params.kappa == o.params.kappa &&
           params.tau == o.params.tau && light.x == o.light.x && light.y == o.light.y &&
           light.z == o.light.z && lightOnTop == o.lightOnTop && tumbling == o.tumbling &&
           rebuild == o.rebuild && redraw == o.redraw && twoColour == o.twoColour &&
           markedType == o.markedType && fieldOfView == o.fieldOfView && grey10 == o.grey10 &&
           marks == o.marks && textStep == o.textStep && fullScreen == o.fullScreen &&
           eye.x == o.eye.x && eye.y == o.eye.y && eye.z == o.eye.z;
  }
};

// The key shown after a menu item's tab: "Space", "Shift+" and a capital, or
// the character itself; or a key that types nothing, "F11", "Ctrl+Plus";
// or Ctrl and a letter, the control character it types.
struct ShownKey {
  char character = '\0';
  WPARAM virtualKey = 0;
  bool control = false;
  bool operator==(const ShownKey& o) const {
    return character == o.character && virtualKey == o.virtualKey && control == o.control;
  }
};
// "Shift+N" is seven characters long and gives the one at index 6; "Ctrl+C" gives 'C' - 'A' + 1 =
// 3, the control character. A text that fits none of the forms yields neither a character nor a
// virtual key, which the menu test treats as a failure.
ShownKey keyOfText(const std::string& shown) {
  if (shown == "F11") return {'\0', VK_F11};
  if (shown == "Ctrl+Plus") return {'\0', VK_OEM_PLUS, true};
  if (shown == "Ctrl+Minus") return {'\0', VK_OEM_MINUS, true};
  if (shown == "Space") return {' ', 0};
  if (shown.size() == 7 && shown.rfind("Shift+", 0) == 0) return {shown[6], 0};
  if (shown.size() == 6 && shown.rfind("Ctrl+", 0) == 0 && shown[5] >= 'A' && shown[5] <= 'Z')
    return {static_cast<char>(shown[5] - 'A' + 1), 0};
  return {shown.size() == 1 ? shown[0] : '\0', 0};
}

// Every key a menu item shows does exactly what the item does, from the
// start-up state and from a changed one, and no other item shows that key.
TEST_F(Commands, EveryKeyShownInTheMenuDoesWhatItsItemDoes) {
  std::vector<std::pair<UINT, ShownKey>> shown;
  for (const auto& [id, text] : menuItemTexts(window)) {
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos) continue;
    const ShownKey key = keyOfText(text.substr(tab + 1));
    EXPECT_TRUE(key.character != '\0' || key.virtualKey != 0) << text;
    // Each key is compared with the ones gathered before it, so every pair is met once and no two
    // items can show the same key.
    for (const auto& other : shown) EXPECT_FALSE(other.second == key) << text;
    shown.emplace_back(id, key);
  }
  // The exact count guards the loop above, which skips items without a tab: an item that lost its
  // key text would otherwise drop out unnoticed. It has to change together with the menu's keys.
  EXPECT_EQ(shown.size(), 36u);

  for (const auto& [id, key] : shown) {
    for (bool changedFirst : {false, true}) {
      SCOPED_TRACE(testing::Message() << id << " '" << key.character << "' " << key.virtualKey
                                      << " " << changedFirst);
      Effect results[2];
      for (int byKey = 0; byKey < 2; ++byKey) {
        // Every run gets a newly started window, so the menu's run cannot colour the key's run,
        // and toggles begin from the same side in both.
        window = startProgram();
        if (changedFirst)
          for (UINT first : {IDM_TYPE_VORTEX, IDM_FAST_SHADING, IDM_LIGHT_ON_TOP, IDM_TUMBLE})
            command(window, first);
        // The preparing commands raise flags of their own; they are lowered so that the Effect
        // shows what the command or key alone asked for.
        settle();
        if (!byKey) {
          command(window, id);
        } else if (key.virtualKey) {
          // As the keyboard gives them, Ctrl held around the key.
          if (key.control) standin::feed::key(window, WM_KEYDOWN, VK_CONTROL, 1, "");
          standin::feed::key(window, WM_KEYDOWN, key.virtualKey, 1, "");
          // The last argument is the key message's lParam: a repeat count of 1 with the two top
          // bits set, which Win32 uses for a key that was down and is being released.
          if (key.control) standin::feed::key(window, WM_KEYUP, VK_CONTROL, 0xC0000001, "");
          MSG m;
          // The fed keys wait in the message queue, so they must be pumped through before the
          // state is read; otherwise the Effect would show the window from before the key.
          while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
          }
        } else {
          typeKey(window, key.character);
        }
        results[byKey] = Effect::of(window);
      }
      EXPECT_TRUE(results[0] == results[1]);
    }
  }
}

TEST_F(Commands, LensCommandsStopAtTheClamps) {
  const double initial = program().view.viewer.fieldOfView;
  EXPECT_EQ(initial, 1.047197551);
  command(window, IDM_WIDE_ANGLE);
  EXPECT_EQ(program().view.viewer.fieldOfView, initial * 1.5);
  command(window, IDM_WIDE_ANGLE);
  EXPECT_EQ(program().view.viewer.fieldOfView, initial * 1.5 * 1.5);
  command(window, IDM_WIDE_ANGLE);
  // The third widening would give about 3.53, so the upper limit takes its place. On the way down
  // four steps reach about 0.207 and the fifth, about 0.138, is held at the lower limit.
  EXPECT_EQ(program().view.viewer.fieldOfView, 2.8274333877);
  EXPECT_TRUE(program().frame.redrawPending);

  program().view.viewer.setFieldOfView(initial);
  double expected = initial;
  for (int i = 0; i < 4; ++i) {
    command(window, IDM_TELEPHOTO);
    expected = expected * 0.6666666666666666;
    EXPECT_EQ(program().view.viewer.fieldOfView, expected);
  }
  command(window, IDM_TELEPHOTO);
  EXPECT_EQ(program().view.viewer.fieldOfView, 0.1963495408125);

  program().view.viewer.setFieldOfView(initial);
  typeKey(window, 'L');
  EXPECT_EQ(program().view.viewer.fieldOfView, initial * 1.3);
  typeKey(window, 'l');
  // 1.3 times this factor need not be exactly 1 in doubles. The expected value therefore repeats
  // both multiplications in the command's order and does not simply ask for the initial angle.
  EXPECT_EQ(program().view.viewer.fieldOfView, initial * 1.3 * 0.7692307692307692);
  EXPECT_FALSE(program().frame.rebuildPending);
}

// Each view command must move the viewer exactly as the operation it names.
TEST_F(Commands, ViewCommandsMoveTheViewerOnly) {
  struct Case {
    const char* name;
    // Function pointers suffice because the lambdas capture nothing. `send` acts on the window as
    // a user would, while `expect` applies the named operation directly to a copy of the viewer.
    void (*send)(HWND);
    void (*expect)(Viewer&);
  };
  const Case cases[] = {
      {"X-Rotate", [](HWND w) { command(w, IDM_X_ROTATE); },
       [](Viewer& v) { v.rotate(0.5235987755, 0, 0); }},
      {"Y-Rotate", [](HWND w) { command(w, IDM_Y_ROTATE); },
       [](Viewer& v) { v.rotate(0, 0.5235987755, 0); }},
      {"Z-Rotate", [](HWND w) { command(w, IDM_Z_ROTATE); },
       [](Viewer& v) { v.rotate(0, 0, 0.5235987755); }},
      {"*", [](HWND w) { typeKey(w, '*'); }, [](Viewer& v) { v.pan(0, -50); }},
      {"+", [](HWND w) { typeKey(w, '+'); }, [](Viewer& v) { v.pan(-50, 0); }},
      {"-", [](HWND w) { typeKey(w, '-'); }, [](Viewer& v) { v.pan(50, 0); }},
      {"/", [](HWND w) { typeKey(w, '/'); }, [](Viewer& v) { v.pan(0, 50); }},
      {"q", [](HWND w) { typeKey(w, 'q'); }, [](Viewer&) {}},
      {"left button", [](HWND w) { SendMessageA(w, WM_LBUTTONDOWN, 0, MAKELPARAM(7, 9)); },
       [](Viewer& v) { v.dolly(-0.5); }},
      {"right button", [](HWND w) { SendMessageA(w, WM_RBUTTONDOWN, 0, MAKELPARAM(300, 2)); },
       [](Viewer& v) { v.dolly(0.5); }},
  };
  for (const Case& c : cases) {
    // The copy is taken from the viewer as the previous case left it, so the movements add up
    // through the table and each case is judged against its own start.
    Viewer expected = program().view.viewer;
    c.expect(expected);
    settle();
    c.send(window);
    EXPECT_EQ(program().view.viewer.target.x, expected.target.x) << c.name;
    EXPECT_EQ(program().view.viewer.target.y, expected.target.y) << c.name;
    EXPECT_EQ(program().view.viewer.target.z, expected.target.z) << c.name;
    EXPECT_EQ(program().view.viewer.eye.x, expected.eye.x) << c.name;
    EXPECT_EQ(program().view.viewer.eye.y, expected.eye.y) << c.name;
    EXPECT_EQ(program().view.viewer.eye.z, expected.eye.z) << c.name;
    EXPECT_EQ(program().view.viewer.distance, expected.distance) << c.name;
    EXPECT_EQ(program().view.viewer.orientation.Z.y, expected.orientation.Z.y) << c.name;
    EXPECT_EQ(program().view.viewer.orientation.X.z, expected.orientation.X.z) << c.name;
    // This holds for "q" as well, which moves nothing: it asks for a redraw and leaves the viewer
    // where it was.
    EXPECT_TRUE(program().frame.redrawPending) << c.name;
    EXPECT_FALSE(program().frame.rebuildPending) << c.name;
    // A view command given by menu, key or button does not pass through the scroll bars, so their
    // stored and shown positions stay at 0.
    EXPECT_EQ(program().window.hScrollPos, 0) << c.name;
    EXPECT_EQ(program().window.vScrollPos, 0) << c.name;
    EXPECT_EQ(GetScrollPos(window, SB_HORZ), 0) << c.name;
  }
}

TEST_F(Commands, UnknownIdsAndCharactersAreIgnored) {
  const CurveParams before = program().curve.curveParams;
  const Vector3 target = program().view.viewer.target;
  command(window, 110);
  command(window, 9999);
  // Characters are told apart by case: 'u' and 'q' are commands, but 'U' and 'Q' are not, and must
  // leave both flags down.
  for (char c : {'x', 'Q', '#', '!', 'U', '\r'}) typeKey(window, c);
  EXPECT_FALSE(program().frame.rebuildPending);
  EXPECT_FALSE(program().frame.redrawPending);
  EXPECT_EQ(program().curve.curveParams.steps, before.steps);
  EXPECT_EQ(program().view.viewer.target.x, target.x);
  EXPECT_TRUE(standin::messageBoxes().empty());
}

TEST_F(Commands, ParameterReportText) {
  // Each value is padded to six characters with three decimals, which is where the two spaces
  // after an equals sign come from: one from the text and one from the padding of 0.300.
  EXPECT_EQ(parameterReport(program().curve.curveParams),
            "Number of Steps = 125, Width =  0.300, Step Size =  0.100, Kappa Multiplier =  "
            "1.000, Tau Multiplier =  1.000");

  command(window, IDM_TAU_INCREASE);
  command(window, IDM_SHOW_PARAMS);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  const standin::MessageBoxRecord& box = standin::messageBoxes()[0];
  EXPECT_EQ(box.text,
            "Number of Steps = 125, Width =  0.300, Step Size =  0.100, Kappa Multiplier =  "
            "1.000, Tau Multiplier =  1.500");
  EXPECT_EQ(box.caption, "Spirelle");
  EXPECT_EQ(box.owner, window);
  EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  EXPECT_FALSE(program().frame.rebuildPending && program().frame.redrawPending);
}

TEST_F(Commands, TheAccurateIntegratorIsACheckedItemAndNamedUnderTheParameters) {
  typeKey(window, '2');
  frameStep(window);
  // With 125 steps the stations run from 0 to 124, so this is the end of the curve, where the
  // differences between the two integrators have added up.
  const Vector3 specified = program().built.ribbon[124].centre;
  EXPECT_FALSE(isChecked(window, IDM_ACCURATE_INTEGRATOR));
  command(window, IDM_ACCURATE_INTEGRATOR);
  EXPECT_TRUE(isChecked(window, IDM_ACCURATE_INTEGRATOR));
  EXPECT_TRUE(program().frame.rebuildPending);
  frameStep(window);
  // The same curve, its true stations: the Helix's last one moves by 0.42.
  EXPECT_NEAR(length(subtract(program().built.ribbon[124].centre, specified)), 0.416, 0.001);
  command(window, IDM_SHOW_PARAMS);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_EQ(standin::messageBoxes()[0].text,
            "Number of Steps = 125, Width =  0.300, Step Size =  0.100, Kappa Multiplier =  "
            "1.000, Tau Multiplier =  1.000\nAccurate integrator");
  // Its numbers: the Helix is not closed, and the accurate stations are the
  // true curve's to rounding.
  command(window, IDM_CURVE_FACTS);
  ASSERT_EQ(standin::messageBoxes().size(), 2u);
  const std::string facts = standin::messageBoxes()[1].text;
  EXPECT_EQ(standin::messageBoxes()[1].caption, "Curve Facts");
  EXPECT_EQ(facts.rfind("Integrator: accurate, about ", 0), 0u) << facts;
  EXPECT_NE(facts.find(" from the true curve\nLength = 12.4\nTotal curvature = 12.4 ("),
            std::string::npos)
      << facts;
  // "2 pi" and "4 pi" held together by no-break spaces: a box that wraps
  // the long line never parts them.
  EXPECT_NE(facts.find("\nTwist = 1.97352 (the total torsion over 2\xC2\xA0pi)\n"),
            std::string::npos)
      << facts;
  EXPECT_NE(facts.find("at least 2\xC2\xA0pi = 6.283, a knotted one more than 4\xC2\xA0pi"),
            std::string::npos)
      << facts;
  EXPECT_EQ(facts.find(" pi"), std::string::npos) << facts;
  EXPECT_EQ(facts.find("Closed"), std::string::npos) << facts;
  EXPECT_NE(facts.find("Distance from the true curve: about "), std::string::npos) << facts;
  const std::size_t about = facts.find("Distance from the true curve: about ");
  ASSERT_NE(about, std::string::npos) << facts;
  // The searched text is 36 characters long, so atof starts at the number right behind it and
  // stops at the first character that does not belong to one.
  EXPECT_LT(std::atof(facts.c_str() + about + 36), 1e-11) << facts;
  EXPECT_NE(facts.find(" (against a tighter run of the same curve)"), std::string::npos) << facts;
  typeKey(window, 'a');
  EXPECT_FALSE(isChecked(window, IDM_ACCURATE_INTEGRATOR));
  frameStep(window);
  // Going back gives the same double, not just a near one, so switching integrators leaves nothing
  // behind in the curve.
  EXPECT_EQ(program().built.ribbon[124].centre.x, specified.x);
}

// View > Rotation-Minimising Ribbon turns the edge off N, leaving the curve
// where it was; Close the Ribbon implies it, and on the Trefoil Knot makes
// the ends meet with the Frenet ribbon's linking number; leaving the first
// brings back the Frenet ribbon bit for bit. Curve Facts names each.
TEST_F(Commands, TheRotationMinimisingRibbonIsACheckedItemAndCurveFactsNamesItsNumbers) {
  typeKey(window, 'e');
  frameStep(window);
  const int last = program().curve.curveParams.steps - 1;
  const RibbonStation frenetLast = program().built.ribbon[last];
  EXPECT_FALSE(isChecked(window, IDM_BISHOP_RIBBON));
  struct Step {
    unsigned id;
    bool bishop, closed;
    const char* says;
  };
  // The order of the steps matters, as each starts from the marks the one before it left. Turning
  // on the rotation-minimising ribbon leaves it open, closing keeps both marks, turning off the
  // first clears both, and closing on its own then sets both again.
  const Step steps[] = {
      {IDM_BISHOP_RIBBON, true, false,
       "Twist = 0 (the rotation-minimising ribbon does not turn about its curve)\n"},
      {IDM_CLOSE_RIBBON, true, true, "Closed: linking number -3 "},
      {IDM_BISHOP_RIBBON, false, false, "Twist = 0.354126 (the total torsion over 2\xC2\xA0pi)\n"},
      {IDM_CLOSE_RIBBON, true, true,
       "rad spread evenly along it\nThe ribbon's ends are 2.5e-07 apart (the curve itself "
       "closes only that nearly)\n"},
  };
  for (const Step& st : steps) {
    command(window, st.id);
    EXPECT_TRUE(program().frame.rebuildPending);
    frameStep(window);
    EXPECT_EQ(isChecked(window, IDM_BISHOP_RIBBON), st.bishop);
    EXPECT_EQ(isChecked(window, IDM_CLOSE_RIBBON), st.closed);
    // Compared exactly, because the choice of ribbon turns the edge about the curve and must not
    // move the curve itself.
    EXPECT_EQ(program().built.ribbon[last].centre.x, frenetLast.centre.x);
    const double gap =
        length(subtract(program().built.ribbon[last].edge, program().built.ribbon[0].edge));
    // Just the open rotation-minimising ribbon has its edges apart. The Frenet ribbon meets on
    // this curve as well, so the step with both marks off falls under the small limit along with
    // the closed ones.
    if (st.bishop && !st.closed)
      EXPECT_GT(gap, 0.1);
    else
      EXPECT_LT(gap, 1e-6);
    if (!st.bishop) EXPECT_EQ(program().built.ribbon[last].edge.y, frenetLast.edge.y);
    standin::clearMessageBoxes();
    command(window, IDM_CURVE_FACTS);
    ASSERT_EQ(standin::messageBoxes().size(), 1u);
    const std::string facts = standin::messageBoxes()[0].text;
    EXPECT_NE(facts.find(st.says), std::string::npos) << facts;
  }
}

// The window's accurate build is the renderer's: the Trefoil Knot's steps
// are split at its samples though the lesson view watches the build, so it
// closes as the renderer's does.
TEST_F(Commands, TheAccurateTrefoilKnotInTheWindowIsSplitAtItsSamples) {
  typeKey(window, 'e');  // opens with the accurate integrator
  ASSERT_TRUE(isChecked(window, IDM_ACCURATE_INTEGRATOR));
  frameStep(window);
  const CurveParams& p = program().curve.curveParams;
  ASSERT_EQ(p.kappa, trefoilKappa);
  // The same curve traced straight into an array of the test's own, without the window. Parameters
  // and functions are the window's, so a station that differs can only come from the way the
  // window builds.
  std::vector<RibbonStation> direct(static_cast<std::size_t>(p.steps));
  traceAccurateStations(direct.data(), p.steps, p.stepSize, p.width, trefoilKappa, trefoilTau);
  int differing = 0;
  for (int i = 0; i < p.steps; ++i) {
    const Vector3 a = program().built.ribbon[i].centre,
                  b = direct[static_cast<std::size_t>(i)].centre;
    // Adds 1 for a station with any coordinate that differs, so a failure reports how many
    // stations are off and not just that one is.
    differing += a.x != b.x || a.y != b.y || a.z != b.z;
  }
  EXPECT_EQ(differing, 0);
  command(window, IDM_CURVE_FACTS);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  const std::string facts = standin::messageBoxes()[0].text;
  EXPECT_NE(facts.find("\nClosed: linking number -3 (of the ribbon's centre line and edge; twist + writhe = "
                       "-2.99998)\n"),
            std::string::npos)
      << facts;
  EXPECT_NE(facts.find("e-13 (against a tighter run of the same curve)"), std::string::npos) << facts;
}

// Each type opens with its own integrator: the gallery, whose true shapes
// are known, the accurate one, checked; the first six types the
// program's own stepping. Curve Facts says which and how near the true
// curve; Copy View as Command names it where --type alone would not.
TEST_F(Commands, EachTypeOpensWithItsIntegratorAndCurveFactsNamesIt) {
  const struct {
    CurveType type;
    bool accurate;
    const char* facts;  // the start of Curve Facts
  } cases[] = {
      {CurveType::Pseudobaseball, false, "Integrator: the program's own stepping, about "},
      {CurveType::Helix, false, "Integrator: the program's own stepping, about "},
      {CurveType::Vortex, false, "Integrator: the program's own stepping, about "},
      {CurveType::PhoneCord, false, "Integrator: the program's own stepping, about "},
      {CurveType::Ruffle, false, "Integrator: the program's own stepping, about "},
      {CurveType::Random, false,
       "Integrator: the program's own stepping (the Random type has no single true curve)\n"},
      {CurveType::Circle, true, "Integrator: accurate, about "},
      {CurveType::Clothoid, true, "Integrator: accurate, about "},
      {CurveType::ConicalHelix, true, "Integrator: accurate, about "},
      {CurveType::ClosedPrecession, true, "Integrator: accurate, about "},
      {CurveType::TrefoilKnot, true, "Integrator: accurate, about "},
  };
  // Whatever was on before: from the accurate Trefoil Knot and from the
  // program's own stepping on the Helix.
  for (const char before : {'e', '2'})
    for (const auto& c : cases) {
      const CurveTypeRow& row = curveTypeRow(c.type);
      SCOPED_TRACE(std::string(row.name) + " after " + before);
      typeKey(window, before);
      typeKey(window, row.key);
      // Checked before the frame step, since the type's choice has to set the mark and the
      // integrator at once and not wait for the build.
      EXPECT_EQ(isChecked(window, IDM_ACCURATE_INTEGRATOR), c.accurate);
      EXPECT_EQ(program().curve.integrator == Integrator::accurate, c.accurate);
      frameStep(window);
      standin::clearMessageBoxes();
      command(window, IDM_CURVE_FACTS);
      ASSERT_EQ(standin::messageBoxes().size(), 1u);
      const std::string facts = standin::messageBoxes()[0].text;
      EXPECT_EQ(facts.rfind(c.facts, 0), 0u) << facts;
      // The Circle out of the box: closed, unlinked.
      if (c.type == CurveType::Circle)
        EXPECT_NE(facts.find("\nClosed: linking number 0 "), std::string::npos) << facts;
      // The other integrator than the type's own is named in the command.
      typeKey(window, 'a');
      std::string words;
      for (const std::string& w : viewCommandWords(window, true)) words += w + " ";
      EXPECT_NE(words.find(c.accurate ? "--integrator specified" : "--integrator accurate"),
                std::string::npos)
          << words;
    }
}

// A formula beside a type (spirelle --type helix --kappa s) replaces only
// that type's own function: Copy View as Command names the type and the
// formula, and the command builds the same curve.
TEST_F(Commands, CopyViewKeepsTheTypesOtherFunctionBesideAFormula) {
  const struct {
    std::vector<std::string> args;
    const char* expected;  // the curve's words in the command
  } cases[] = {
      {{"--type", "helix", "--kappa", "s"}, "--type helix --kappa s --steps "},
      {{"--type", "vortex", "--tau", "1/(s+2)"}, "--type vortex --tau 1/(s+2) --steps "},
      {{"--type", "random", "--kappa", "2"}, "--type random --kappa 2 --steps "},
      {{"--kappa", "s", "--tau", "2"}, "--kappa s --tau 2 --steps "},
  };
  for (const auto& c : cases) {
    ProgramOptions o;
    std::string problem;
    ASSERT_TRUE(parseProgramOptions(c.args, o, problem)) << problem;
    useOptionsInWindow(window, o);
    frameStep(window);
    // A copy, because the build from the repeated command overwrites the program's stations.
    const std::vector<RibbonStation> shown(
        program().built.ribbon, program().built.ribbon + program().curve.curveParams.steps);
    std::string words;
    // This local hides the helper command() for the rest of the loop body, so menu commands cannot
    // be sent from here on by that name.
    const std::vector<std::string> command = viewCommandWords(window, true);
    for (const std::string& w : command) words += w + " ";
    EXPECT_NE(words.find(c.expected), std::string::npos) << words;
    // The command's curve options (up to the window's), applied afresh,
    // build the same stations.
    const std::vector<std::string> again(command.begin() + 1,
                                         std::find(command.begin(), command.end(), "--size"));
    ASSERT_TRUE(parseProgramOptions(again, o, problem)) << problem;
    useOptionsInWindow(window, o);
    frameStep(window);
    // The loop below indexes `shown` with the new step count, so the two counts must agree before
    // any station is read; the ASSERT ends the test if they do not.
    ASSERT_EQ(program().curve.curveParams.steps, static_cast<int>(shown.size()));
    int differing = 0;
    for (int i = 0; i < program().curve.curveParams.steps; ++i)
      differing +=
          program().built.ribbon[i].centre.x != shown[static_cast<std::size_t>(i)].centre.x;
    EXPECT_EQ(differing, 0) << words;
  }
}

// Curve Facts between a change of the steps and the build it asks for counts
// the stations that are built, not the steps asked for.
TEST_F(Commands, CurveFactsBeforeTheRebuildReadsOnlyTheBuiltStations) {
  typeKey(window, '2');
  frameStep(window);
  // Forty increases with no frame between them ask for about 1.38 thousand million steps, still
  // within an int, while 125 stations are built. A report that went by the steps asked for would
  // read far past the end of the ribbon.
  for (int i = 0; i < 40; ++i) command(window, IDM_STEPS_INCREASE);
  ASSERT_GT(program().curve.curveParams.steps, 125);
  EXPECT_EQ(definedStationCount(), 125);
  command(window, IDM_CURVE_FACTS);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_NE(standin::messageBoxes()[0].text.find(" from the true curve\nLength = 12.4\n"),
            std::string::npos)
      << standin::messageBoxes()[0].text;
}

// A change that makes the curve undefined somewhere is said once, and the
// ribbon is drawn up to its last defined station.
TEST_F(Commands, ACurveMadeUndefinedIsSaidOnceAndDrawnWhereDefined) {
  ProgramOptions o;
  std::string problem;
  ASSERT_TRUE(parseProgramOptions({"--kappa", "1", "--tau", "sqrt(15-s)"}, o, problem));
  applyProgramOptions(o);
  frameStep(window);
  EXPECT_TRUE(standin::messageBoxes().empty());
  // Zero means that the curve is defined everywhere, not that no station is: 125 steps of 0.1 end
  // at s = 12.4, short of 15.
  EXPECT_EQ(program().window.definedStations, 0);
  typeKey(window, 'N');  // 187 steps reach s = 18.6
  frameStep(window);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_EQ(standin::messageBoxes()[0].text,
            "tau is not a finite number at s = 15.1 (and at 35 more steps, to the end).\n\nThe "
            "ribbon is drawn up to s = 15, where the curve is still defined.");
  EXPECT_EQ(standin::messageBoxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
  // Stations 0 to 150 reach s = 15, where the root is still 0, which makes 151. Station 151 at s =
  // 15.1 is the first bad one, and 152 to 186 are the 35 more in the message.
  EXPECT_EQ(program().window.definedStations, 151);
  for (int i = 0; i < program().window.definedStations; ++i) {
    ASSERT_TRUE(std::isfinite(program().built.ribbon[i].edge.x) &&
                std::isfinite(program().built.ribbon[i].normal.x))
        << i;
  }
  // Other changes of the same curve say nothing more.
  typeKey(window, 'W');
  frameStep(window);
  EXPECT_EQ(standin::messageBoxes().size(), 1u);
  // Defined again, then a longer step (0.15, its 100th station at a hair
  // over 15): said again.
  typeKey(window, 'n');
  frameStep(window);
  // 187 steps shrink to 124, which end at s = 12.3, so the curve is whole again. That return to 0
  // is what lets the next undefined build speak up once more.
  EXPECT_EQ(program().window.definedStations, 0);
  typeKey(window, 'S');
  frameStep(window);
  ASSERT_EQ(standin::messageBoxes().size(), 2u);
  // With steps of 0.15 the last station is 123, at s = 18.45. Station 100 is the first bad one, so
  // 101 to 123 are the 23 more.
  EXPECT_EQ(standin::messageBoxes()[1].text.rfind(
                "tau is not a finite number at s = 15 (and at 23 more steps, to the end).", 0),
            0u)
      << standin::messageBoxes()[1].text;
}

TEST(ParameterReport, HugeValuesPrintInFull) {
  OwnedProgram context;  // the report names the program's integrator
  CurveParams p;
  p.steps = INT_MIN;
  p.width = 1e300;
  p.stepSize = -1e300;
  p.kappaMultiplier = HUGE_VAL;
  p.tauMultiplier = 1e-300;
  // Each of width and step size takes over 300 characters.
  const std::string text = parameterReport(p);
  EXPECT_EQ(text.rfind("Number of Steps = -2147483648, Width = 1000000000", 0), 0u);
  // 1e300 with three decimals takes 301 digits and four more characters, 305 in all, and its
  // negative 306. The two make 611, and the labels and other values bring the text over 700.
  EXPECT_GT(text.size(), 700u);
  const std::string tail = ".000, Kappa Multiplier =    inf, Tau Multiplier =  0.000";
  ASSERT_GT(text.size(), tail.size());
  // The end of the text is compared as well, since a report cut short could still have the right
  // beginning. Infinity is padded to six characters like the numbers, and 1e-300 rounds to 0.000.
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(Commands, AboutAndExit) {
  command(window, IDM_ABOUT);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_EQ(standin::messageBoxes()[0].caption, "Spirelle");
  EXPECT_EQ(standin::messageBoxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  EXPECT_FALSE(standin::messageBoxes()[0].text.empty());

  command(window, IDM_EXIT);
  EXPECT_FALSE(IsWindow(window));
  // Closing the window also clears the program's canvas pointer, while the program itself can
  // still be read.
  EXPECT_EQ(program().window.canvas, nullptr);
}

}  // namespace

namespace {

// Handles what is queued and returns, where GetMessage would wait for more. Messages posted while
// others are being handled are taken too, and TranslateMessage is what turns key messages into
// characters.
void drainMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// View > Full Screen, F11 and Escape: the window without its caption over
// the whole screen, its mark checked; back to its own frame and style.
TEST_F(Commands, FullScreenCoversTheScreenAndEscapeOrF11GoBack) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Gives the window a frame unlike the screen's, 500 by 400 at (40, 30). Its right and bottom
  // edges are thus 540 and 430, which the checks after leaving look for.
  standin::feed::frameMoved(window, 40, 30, 500, 400);
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  ASSERT_NE(style & WS_CAPTION, 0);
  const struct {
    const char* how;
    void (*enter)(HWND);
    void (*leave)(HWND);
  } ways[] = {
      {"the menu", [](HWND w) { command(w, IDM_FULL_SCREEN); },
       [](HWND w) { command(w, IDM_FULL_SCREEN); }},
      {"F11, Escape", [](HWND w) { standin::feed::key(w, WM_KEYDOWN, VK_F11, 1, ""); },
       [](HWND w) { standin::feed::key(w, WM_KEYDOWN, VK_ESCAPE, 1, "\x1b"); }},
      {"F11 twice", [](HWND w) { standin::feed::key(w, WM_KEYDOWN, VK_F11, 1, ""); },
       [](HWND w) { standin::feed::key(w, WM_KEYDOWN, VK_F11, 1, ""); }},
  };
  // Each way starts where the last one left the window, so the checks at the end of a round also
  // guard the start of the next.
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    // Escape does nothing while the window has its frame.
    standin::feed::key(window, WM_KEYDOWN, VK_ESCAPE, 1, "\x1b");
    drainMessages();
    EXPECT_FALSE(isChecked(window, IDM_FULL_SCREEN));
    way.enter(window);
    drainMessages();
    EXPECT_TRUE(isChecked(window, IDM_FULL_SCREEN));
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
    RECT frame{}, client{};
    ASSERT_TRUE(GetWindowRect(window, &frame));
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, 0);
    EXPECT_EQ(frame.right, screenWidth);
    EXPECT_EQ(frame.bottom, screenHeight);
    GetClientRect(window, &client);
    // The client area is smaller than the frame by the menu and the scroll bars, so it is held to
    // a lower bound and not to the full screen size.
    EXPECT_GT(client.right, screenWidth - 40);
    EXPECT_GT(client.bottom, screenHeight - 80);
    way.leave(window);
    drainMessages();
    EXPECT_FALSE(isChecked(window, IDM_FULL_SCREEN));
    // The whole style is compared, not just the caption bit, so a border or scroll bar lost on the
    // way back is noticed too.
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), style);
    ASSERT_TRUE(GetWindowRect(window, &frame));
    EXPECT_EQ(frame.left, 40);
    EXPECT_EQ(frame.top, 30);
    EXPECT_EQ(frame.right, 540);
    EXPECT_EQ(frame.bottom, 430);
  }
}

// The Types items are the catalogue's rows in its order: each id runs its
// row, no two rows share one, the menu resource's item of that id shows the
// row's name and key, and the dialogs' items are no type.
TEST_F(Commands, TheTypesItemsAreTheCatalogueRows) {
  std::map<UINT, std::string> texts;
  for (const auto& [id, text] : menuItemTexts(window)) texts[id] = text;
  for (int i = 0; i < curveTypeCount; ++i) {
    const CurveTypeRow& row = curveCatalogue[i];
    SCOPED_TRACE(row.name);
    const UINT id = typeMenuItem(row.type);
    // The address of the row is compared, so the lookup must return the catalogue's own entry and
    // not an equal copy.
    EXPECT_EQ(curveTypeOfMenuItem(id), &row);
    for (int j = 0; j < i; ++j) EXPECT_NE(id, typeMenuItem(curveCatalogue[j].type));
    ASSERT_EQ(texts.count(id), 1u);
    const std::string& text = texts[id];
    EXPECT_NE(text.find(row.name), std::string::npos) << text;
    // Without a tab, find gives npos and adding 1 wraps it to 0, so the whole text is compared
    // with the key and the check fails as it should.
    EXPECT_EQ(text.substr(text.find('\t') + 1), std::string(1, row.key)) << text;
  }
  EXPECT_EQ(curveTypeOfMenuItem(108), nullptr);  // Custom... is no type
  EXPECT_EQ(curveTypeOfMenuItem(IDM_TYPE_PARAMETRIC), nullptr);
}

// --command takes every menu command but those that ask the user or end
// the window, each refused with what to give instead.
TEST_F(Commands, ACommandThatAsksTheUserIsRefusedWithItsReason) {
  const std::map<UINT, const char*> refused = {
      {IDM_EXIT, "Exit closes the window"},
      {IDM_OPEN_CURVE_DATA, "asks for a file in a dialog; --curve names the file"},
      {IDM_SAVE_PICTURE, "--output and --svg name the files"},
      {IDM_SAVE_ANIMATION, "--animate and --output name the animation"},
      {IDM_EXPORT_TABLE, "--table names the file"},
      {IDM_SAVE_GRAPHS, "--graphs names the file"},
      {IDM_COPY_VIEW_COMMAND, "these options are the command already"},
      {IDM_HELP_CONTENTS, "opens the help viewer"},
      {IDM_CLOSE_CURVE, "--close gives the period"},
      {IDM_TYPE_PARAMETRIC, "--x, --y, --z and --t-range give the curve"},
      {IDM_TYPE_CUSTOM, "--kappa and --tau give the formulas"},
  };
  // Counts the refused commands actually met in the menu. If an entry of the table were no longer
  // there, the loop would not notice, but the count would fall short of the table's size.
  std::size_t seen = 0;
  for (UINT id : menuCommandIds()) {
    SCOPED_TRACE(id);
    OptionValues values;
    std::string problem;
    const bool read =
        readOptions({"--command", std::to_string(id), "--output", "x.png"}, forRenderer, values,
                    problem);
    const auto it = refused.find(id);
    if (it == refused.end()) {
      EXPECT_TRUE(read) << problem;
      continue;
    }
    ++seen;
    EXPECT_FALSE(read);
    EXPECT_NE(problem.find(it->second), std::string::npos) << problem;
  }
  EXPECT_EQ(seen, refused.size());
}

}  // namespace
