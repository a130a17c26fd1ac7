// Long work in the window: a build that runs long shows its progress in a
// box with Cancel, and stopping it keeps the curve and the ribbon shown.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/lesson.h"
#include "app/long_work.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_state.h"
#include "platform/testing.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"
#include "test_program_support.h"

namespace {

class Progress : public testing::Test {
 protected:
  void SetUp() override {
    // Every reading of the millisecond clock is a tenth of a second later.
    standin::FakeTime t;
    t.counter = 1LL << 40;
    t.counterStep = t.frequency;
    t.clockStep = 100;
    standin::useFakeTime(t);
    window = startProgram();
    ASSERT_NE(window, nullptr);
    program().frame.tumbling = false;
    frameStep(window);
    ASSERT_NE(program().built.ladder, nullptr);
  }
  void TearDown() override {
    standin::setIdleHandler(nullptr);
    resetProgram();
  }
  HWND window = nullptr;
};

enum class Answer { none, cancel, escape, close };

// A new type and many more stations: after half a second the box shows
// how far the build has come; while it shows, the user answers (or lets
// the build run).
TEST_F(Progress, AStoppedBuildKeepsTheCurveAndTheRibbonShown) {
  const struct {
    Answer answer;
    bool stopped;
  } cases[] = {
      {Answer::none, false},
      {Answer::cancel, true},
      {Answer::escape, true},
      {Answer::close, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    const int oldSteps = program().curve.curveParams.steps;
    const double oldStepSize = program().curve.curveParams.stepSize;
    const RibbonStation* shown = program().built.ribbon;
    const std::vector<RibbonStation> before(program().built.ribbon, program().built.ribbon + oldSteps);
    const UINT oldType = markedTypeItem();

    command(window, IDM_TYPE_HELIX);
    ASSERT_NE(markedTypeItem(), oldType);
    const int newSteps = 20000;
    program().curve.curveParams.steps = newSteps;
    setLongWorkDelay(-1);  // half a second, as the program has it
    std::vector<std::string> texts;
    standin::setIdleHandler([&] {
      std::vector<standin::DialogDriver> open = standin::openDialogs();
      if (open.empty()) return;
      texts.push_back(open[0].text(IDC_PROGRESS_TEXT));
      if (c.answer == Answer::cancel) open[0].press(IDCANCEL);
      if (c.answer == Answer::escape) PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
      if (c.answer == Answer::close) PostMessageA(window, WM_CLOSE, 0, 0);
    });
    frameStep(window);
    standin::setIdleHandler(nullptr);
    setLongWorkDelay(longWorkNever);

    // The build is asked every 1024 stations, each ask a tenth of a second
    // later: the box came at the sixth, half a second after the first, and
    // is gone.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Building the ribbon: 30 % done.");
    EXPECT_TRUE(standin::openDialogs().empty());
    EXPECT_FALSE(program().frame.rebuildPending);
    if (!c.stopped) {
      EXPECT_GT(texts.size(), 1u);
      EXPECT_EQ(texts.back(), "Building the ribbon: 97 % done.");
      ASSERT_NE(program().built.ladder, nullptr);
      EXPECT_EQ(program().built.ladder->length, newSteps - 1);
      EXPECT_EQ(stationCount(), newSteps);
      EXPECT_TRUE(isChecked(window, IDM_TYPE_HELIX));
      // Back to the curve before, for the next case.
      command(window, oldType);
      frameStep(window);
      continue;
    }
    // The curve, its mark, its ribbon and the lesson's stations as before.
    EXPECT_EQ(program().curve.curveParams.steps, oldSteps);
    EXPECT_EQ(program().curve.curveParams.stepSize, oldStepSize);
    EXPECT_EQ(markedTypeItem(), oldType);
    EXPECT_TRUE(isChecked(window, oldType));
    EXPECT_FALSE(isChecked(window, IDM_TYPE_HELIX));
    ASSERT_EQ(program().built.ribbon, shown);
    ASSERT_NE(program().built.ladder, nullptr);
    EXPECT_EQ(program().built.ladder->length, oldSteps - 1);
    EXPECT_EQ(std::memcmp(before.data(), program().built.ribbon, sizeof(RibbonStation) * oldSteps),
              0);
    EXPECT_EQ(stationCount(), oldSteps);
    // A close asked meanwhile comes once the build has stopped.
    MSG msg;
    bool closeWaits = false;
    while (PeekMessageA(&msg, window, WM_CLOSE, WM_CLOSE, PM_REMOVE)) closeWaits = true;
    EXPECT_EQ(closeWaits, c.answer == Answer::close);
    // Nothing is left to build.
    frameStep(window);
    EXPECT_EQ(program().built.ribbon, shown);
  }
}

// Curve Facts on a long curve shows the same box; Cancel leaves the facts
// unsaid, and the curve and its ribbon are untouched.
TEST_F(Progress, CancelledCurveFactsSayNothing) {
  program().curve.curveParams.steps = 20000;
  program().frame.rebuildPending = true;
  frameStep(window);
  ASSERT_EQ(program().built.ladder->length, 19999);
  const RibbonStation* shown = program().built.ribbon;
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    standin::clearMessageBoxes();
    setLongWorkDelay(-1);
    std::vector<std::string> texts;
    standin::setIdleHandler([&] {
      std::vector<standin::DialogDriver> open = standin::openDialogs();
      if (open.empty()) return;
      texts.push_back(open[0].text(IDC_PROGRESS_TEXT));
      if (cancel) open[0].press(IDCANCEL);
    });
    command(window, IDM_CURVE_FACTS);
    standin::setIdleHandler(nullptr);
    setLongWorkDelay(longWorkNever);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Working out the curve's facts: 30 % done.");
    EXPECT_TRUE(standin::openDialogs().empty());
    const auto& boxes = standin::messageBoxes();
    const bool said = !boxes.empty() && boxes.back().caption == "Curve Facts";
    EXPECT_EQ(said, !cancel);
    EXPECT_EQ(program().curve.curveParams.steps, 20000);
    EXPECT_EQ(program().built.ribbon, shown);
  }
}

}  // namespace
