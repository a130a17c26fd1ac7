// The frame step and the message loop: what gets built and drawn when, and
// how the program ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/build_ribbon.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "platform/testing.h"
#include "state/program_state.h"
#include "test_program_support.h"

namespace {

constexpr double tumbleRate = 0.78539816325;
const std::uint32_t marker = standin::rgbPixel(1, 2, 3);

class Loop : public testing::Test {
 protected:
  void SetUp() override {
    useOneSecondFakeClock();
    window = startProgram();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { resetProgram(); }

  // Covers the client area with a colour the renderer never uses.
  void paintMarker() {
    // A pending paint would erase the marker before anything is drawn.
    MSG paint;
    while (PeekMessageA(&paint, window, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&paint);
    HDC dc = GetDC(window);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, brush);
    PatBlt(dc, 0, 0, 4000, 4000, PATCOPY);
    SelectObject(dc, old);
    DeleteObject(brush);
    ReleaseDC(window, dc);
  }

  bool markerShown() {
    const standin::Image image = standin::clientImage(window);
    return !image.isNull() && image.pixel(image.width / 2, image.height / 2) == marker &&
           image.pixel(0, 0) == marker;
  }

  HWND window = nullptr;
};

TEST_F(Loop, FirstStepBuildsAndDrawsAlsoWithoutTumbling) {
  program().frame.tumbling = false;
  program().frame.redrawPending = false;  // the rebuild alone must bring a frame
  paintMarker();
  frameStep(window);
  ASSERT_NE(program().built.ribbon, nullptr);
  ASSERT_NE(program().built.ladder, nullptr);
  EXPECT_EQ(program().built.ladder->length, 124);
  EXPECT_FALSE(markerShown());
  EXPECT_FALSE(program().frame.rebuildPending);
  EXPECT_FALSE(program().frame.redrawPending);

  // Nothing changed: the next steps draw nothing and build nothing.
  const RibbonStation* built = program().built.ribbon;
  paintMarker();
  frameStep(window);
  frameStep(window);
  EXPECT_TRUE(markerShown());
  EXPECT_EQ(program().built.ribbon, built);
}

TEST_F(Loop, SeveralChangesCostOneRebuildAndOneFrame) {
  program().frame.tumbling = false;
  frameStep(window);

  typeKey(window, 'N');
  typeKey(window, 'W');
  typeKey(window, '+');
  command(window, IDM_Y_ROTATE);
  SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
  paintMarker();
  frameStep(window);
  EXPECT_FALSE(markerShown());
  ASSERT_NE(program().built.ladder, nullptr);
  EXPECT_EQ(program().built.ladder->length, 186);  // built with the new steps before drawing
  // The rebuild came after the pan and re-aimed the viewer, undoing it.
  const Vector3 target = program().view.viewer.target;
  ASSERT_TRUE(buildRibbon(window, program().curve.curveParams.steps,
                          program().curve.curveParams.stepSize, program().curve.curveParams.width,
                          program().curve.curveParams.kappa, program().curve.curveParams.tau));
  EXPECT_EQ(program().view.viewer.target.x, target.x);
  EXPECT_EQ(program().view.viewer.target.y, target.y);
  EXPECT_FALSE(program().frame.rebuildPending);
  EXPECT_FALSE(program().frame.redrawPending);

  const RibbonStation* built = program().built.ribbon;
  paintMarker();
  frameStep(window);
  EXPECT_TRUE(markerShown());
  EXPECT_EQ(program().built.ribbon, built);
}

TEST_F(Loop, ViewChangesRedrawWithoutRebuilding) {
  program().frame.tumbling = false;
  frameStep(window);
  const RibbonStation* built = program().built.ribbon;
  for (auto change : {+[](HWND w) { typeKey(w, 'q'); },
                      +[](HWND w) { SendMessageA(w, WM_SIZE, 0, MAKELPARAM(500, 400)); },
                      +[](HWND w) { SendMessageA(w, WM_HSCROLL, SB_PAGERIGHT, 0); }}) {
    change(window);
    paintMarker();
    frameStep(window);
    EXPECT_FALSE(markerShown());
    EXPECT_EQ(program().built.ribbon, built);
  }
}

TEST_F(Loop, TumblingTurnsByTheCappedStepAndDraws) {
  frameStep(window);
  for (int i = 0; i < 2; ++i) {
    Viewer expected = program().view.viewer;
    expected.rotate(0.0, 0.1 * tumbleRate, 0.0);
    paintMarker();
    frameStep(window);
    EXPECT_FALSE(markerShown());
    EXPECT_EQ(program().view.viewer.orientation.Z.x, expected.orientation.Z.x);
    EXPECT_EQ(program().view.viewer.orientation.Z.z, expected.orientation.Z.z);
    EXPECT_EQ(program().view.viewer.orientation.X.x, expected.orientation.X.x);
    EXPECT_FALSE(program().frame.redrawPending);
  }
}

// No parameter has a bound but the floor of steps: values that overflow to
// infinity or vanish must still give a frame step that returns.
TEST_F(Loop, ExtremeParametersStillStep) {
  for (char key : {'W', 'w', 'S', 's', 'K', 'k', 'T', 't', 'L', 'l'}) {
    window = startProgram();
    for (int i = 0; i < 2000; ++i) typeKey(window, key);
    frameStep(window);
    frameStep(window);
    EXPECT_TRUE(IsWindow(window)) << key;
    if (key == 'K' || key == 'T') {
      // A multiplier of 1.5^2000 is beyond a double: the curve is said to be
      // no finite number, once.
      ASSERT_EQ(standin::messageBoxes().size(), 1u) << key;
      EXPECT_EQ(standin::messageBoxes()[0].text.rfind(
                    key == 'K' ? "kappa is not a finite number at s = 0.1"
                               : "tau is not a finite number at s = 0.1",
                    0),
                0u)
          << standin::messageBoxes()[0].text;
    } else {
      EXPECT_TRUE(standin::messageBoxes().empty()) << key;
    }
  }
  for (int i = 0; i < 100; ++i) SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
  frameStep(window);
  EXPECT_TRUE(IsWindow(window));
}

// With nothing moving and nothing to draw the loop waits for a message
// instead of running frame steps; anything to do keeps it from waiting.
TEST_F(Loop, TheLoopWaitsOnlyWhenThereIsNothingToDo) {
  const struct {
    const char* what;
    void (*prepare)(HWND);
    int waits;
  } cases[] = {
      {"tumbling off, nothing pending", [](HWND w) { command(w, IDM_TUMBLE); }, 1},
      {"tumbling", [](HWND) {}, 0},
      {"a redraw pending",
       [](HWND w) {
         command(w, IDM_TUMBLE);
         typeKey(w, 'q');
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window = startProgram();
    frameStep(window);  // the first build
    c.prepare(window);
    int waits = 0;
    int decisions = 0;  // the loop found its queue empty and chose
    bool steppedBeforeWaiting = false;
    const RibbonStation* built = program().built.ribbon;
    standin::setWaitHandler([&] {
      ++waits;
      // Nothing was left to draw: the redraw came before the wait.
      steppedBeforeWaiting = !program().frame.redrawPending && !program().frame.rebuildPending;
      PostMessageA(window, WM_CLOSE, 0, 0);
    });
    // Tumbling never waits: after three decisions, each a frame step, the
    // loop is ended.
    standin::setIdleHandler([&] {
      if (++decisions == 3 && c.waits == 0) PostMessageA(window, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(runMessageLoop(window), 0);
    EXPECT_EQ(waits, c.waits);
    EXPECT_GE(decisions, c.waits == 0 ? 3 : 1);
    if (c.waits) {
      EXPECT_TRUE(steppedBeforeWaiting);
    }
    EXPECT_EQ(program().built.ribbon, built);
    standin::setWaitHandler(nullptr);
    standin::setIdleHandler(nullptr);
  }
}

// Waking from a long wait with tumbling switched on turns the view by one
// short frame, as if the loop had been running frame steps all along, not
// by the capped step that the time asleep would give.
TEST_F(Loop, AfterAWaitTheNextTumblingStepIsShort) {
  standin::FakeTime& t = standin::fakeTime();
  const LONGLONG oneSecond = t.counterStep;
  t.counterStep = 100;  // 0.1 ms a read
  program().frameSteps.timer.reset();  // the frame timer starts again
  command(window, IDM_TUMBLE);
  frameStep(window);  // the first build and frame
  const Viewer before = program().view.viewer;
  standin::setWaitHandler([&] {
    t.counter += 5 * oneSecond;  // five seconds asleep
    typeKey(window, ' ');        // tumbling on again
    // The step after the wake then rebuilds and fails: it ends the loop
    // right after its one turn.
    typeKey(window, 'N');
    failNextRibbonAllocation(RibbonAllocation::ribbon);
  });
  EXPECT_EQ(runMessageLoop(window), 0);
  standin::setWaitHandler(nullptr);
  t.counterStep = oneSecond;

  Viewer expected = before;
  expected.rotate(0.0, 0.001 * tumbleRate, 0.0);
  EXPECT_EQ(program().view.viewer.orientation.Z.x, expected.orientation.Z.x);
  EXPECT_EQ(program().view.viewer.orientation.Z.z, expected.orientation.Z.z);
  EXPECT_EQ(program().view.viewer.orientation.X.x, expected.orientation.X.x);
}

// Tumbling, the loop draws once for each refresh of the display and no
// more, and the view turns as the loop without that pacing turns it: by the
// time that passed, within one frame's motion.
TEST_F(Loop, TumblingFramesFollowTheDisplaysRefreshes) {
  standin::FakeTime& t = standin::fakeTime();
  const LONGLONG oneSecond = t.frequency;
  const LONGLONG step = t.counterStep;
  t.counterStep = 10;  // 10 us a read
  program().frameSteps.timer.reset();  // the frame timer starts again
  standin::forgetRefreshes();
  program().frame.tumbling = false;
  frameStep(window);  // the first build and frame
  program().frame.tumbling = true;
  const Viewer before = program().view.viewer;
  const LONGLONG started = t.counter;

  constexpr int refreshes = 120;  // two seconds of a 60 Hz display
  constexpr double period = 1.0 / 60.0;
  const auto angle = [](const Viewer& v) {
    return std::atan2(v.orientation.Z.x, v.orientation.Z.z);
  };
  // The turn from one refresh to the next: one frame step's, of one period.
  // Each refresh finds the frame of the step before it and none besides: a
  // second step would have spun out the minimum frame time in reads of the
  // clock.
  int seen = 0;
  double previous = angle(program().view.viewer);
  double smallestTurn = 1.0;
  double largestTurn = 0.0;
  int readsAtRefresh = t.counterReads;
  int mostReads = 0;
  int framesMissed = 0;
  standin::setRefreshHandler([&] {
    if (seen >= 1) {
      mostReads = std::max(mostReads, t.counterReads - readsAtRefresh);
      if (markerShown()) ++framesMissed;
    }
    paintMarker();
    readsAtRefresh = t.counterReads;
    const double turn = std::remainder(angle(program().view.viewer) - previous, 2.0 * M_PI);
    previous = angle(program().view.viewer);
    if (seen >= 2) {
      smallestTurn = std::min(smallestTurn, std::abs(turn));
      largestTurn = std::max(largestTurn, std::abs(turn));
    }
    if (++seen == refreshes) PostMessageA(window, WM_CLOSE, 0, 0);
  });
  standin::setWaitHandler([&] { ADD_FAILURE() << "tumbling, the loop never waits for input"; });
  // A loop that no longer waits for the display never sees its refreshes:
  // it is ended after ten times the passes that the refreshes take (two
  // each), and the counts below fail instead of the run hanging.
  int idlePasses = 0;
  standin::setIdleHandler([&] {
    if (++idlePasses == 20 * refreshes) PostMessageA(window, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(runMessageLoop(window), 0);
  standin::setRefreshHandler(nullptr);
  standin::setWaitHandler(nullptr);
  standin::setIdleHandler(nullptr);
  const double elapsed = static_cast<double>(t.counter - started) / static_cast<double>(oneSecond);
  t.counterStep = step;

  EXPECT_LT(idlePasses, 20 * refreshes);
  EXPECT_EQ(seen, refreshes);
  EXPECT_EQ(framesMissed, 0);
  EXPECT_LT(mostReads, 20);
  EXPECT_NEAR(elapsed, refreshes * period, 2 * period);
  EXPECT_NEAR(smallestTurn, period * tumbleRate, 0.05 * period * tumbleRate);
  EXPECT_NEAR(largestTurn, period * tumbleRate, 0.05 * period * tumbleRate);

  // The same time in the back-to-back steps of a millisecond each.
  Viewer expected = before;
  double left = elapsed;
  while (left > 0.0) {
    const double dt = left < 0.001 ? left : 0.001;
    expected.rotate(0.0, dt * tumbleRate, 0.0);
    left -= dt;
  }
  EXPECT_NEAR(angle(program().view.viewer), angle(expected), period * tumbleRate);
  EXPECT_GT(std::abs(angle(program().view.viewer) - angle(before)), 1.0);
}

// The display's refreshes keep one rhythm from the first wait. A frame
// that ran past a refresh finds it come (its wait returns at once), and the
// wait after it is for the next refresh still to come: the ones it missed
// are skipped, not made up one after another at once. After the clock went
// back, the rhythm starts afresh from now instead of waiting for the time it
// had reached.
TEST_F(Loop, ALateFrameSkipsTheRefreshesItMissedAndABackwardClockStartsAfresh) {
  standin::FakeTime& t = standin::fakeTime();
  const LONGLONG step = t.counterStep;
  const LONGLONG reached = t.counter;
  t.counterStep = 1;  // a microsecond a read
  constexpr double period = 1.0 / 60.0, reads = 1e-4;
  const auto now = [&t] {
    return static_cast<double>(t.counter) / static_cast<double>(t.frequency);
  };
  int refreshes = 0;
  standin::setRefreshHandler([&] { ++refreshes; });
  standin::forgetRefreshes();

  const double start = now();
  ASSERT_TRUE(waitForDisplayRefresh());
  const double first = now();
  EXPECT_NEAR(first, start + period, reads);
  const struct {
    double late;  // the frame's drawing, in periods
    double ends;  // when the wait after it returns, in periods from the first refresh
  } frames[] = {{0.2, 1}, {3.5, 4.5}, {0, 5}, {1.0, 6}, {0.99, 7}, {12.25, 19.25}, {0, 20}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.late);
    standin::advanceFakeTime(f.late * period);
    ASSERT_TRUE(waitForDisplayRefresh());
    EXPECT_NEAR(now(), first + f.ends * period, reads);
  }
  EXPECT_EQ(refreshes, 1 + static_cast<int>(std::size(frames)));

  // Ten seconds back, and a little: the next refresh is a period from now.
  for (double back : {10.0, 3.0 * period}) {
    SCOPED_TRACE(back);
    t.counter -= static_cast<LONGLONG>(back * static_cast<double>(t.frequency));
    const double turnedBack = now();
    ASSERT_TRUE(waitForDisplayRefresh());
    const double after = now();
    EXPECT_NEAR(after, turnedBack + period, reads);
    ASSERT_TRUE(waitForDisplayRefresh());
    EXPECT_NEAR(now(), after + period, reads);
  }

  standin::setRefreshHandler(nullptr);
  t.counterStep = step;
  t.counter = std::max(t.counter, reached) + t.frequency;  // never back for the tests after
}

TEST_F(Loop, ExitAndCloseEndTheLoopWithZero) {
  for (UINT message : {WM_COMMAND, WM_CLOSE}) {
    window = startProgram();
    PostMessageA(window, message, message == WM_COMMAND ? IDM_EXIT : 0, 0);
    EXPECT_EQ(runMessageLoop(window), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(program().window.canvas, nullptr);
  }
}

TEST_F(Loop, RibbonAllocationFailureEndsTheLoopAfterItsMessage) {
  struct Case {
    RibbonAllocation which;
    const char* text;
  };
  const Case cases[] = {
      {RibbonAllocation::ribbon, "Failure in Ribbon Allocation!"},
      {RibbonAllocation::ladder, "Failure in Ladder Allocation!"},
  };
  for (const Case& c : cases) {
    window = startProgram();
    failNextRibbonAllocation(c.which);
    paintMarker();
    EXPECT_EQ(runMessageLoop(window), 0) << c.text;
    ASSERT_EQ(standin::messageBoxes().size(), 1u) << c.text;
    const standin::MessageBoxRecord& box = standin::messageBoxes()[0];
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, "Memory Problems!");
    EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(box.owner, window);
    EXPECT_EQ(program().window.canvas, nullptr);
    EXPECT_TRUE(markerShown()) << "no frame after a failed rebuild";
  }
}

TEST_F(Loop, BitmapFailureEndsTheProgramBeforeAnyRibbon) {
  resetProgram();
  standin::failNextBitmapAllocation();
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL), 0);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_EQ(standin::messageBoxes()[0].text, "Failure in Bitmap Allocation!");
  EXPECT_EQ(standin::messageBoxes()[0].caption, "Memory Problems!");
  EXPECT_EQ(program().built.ribbon, nullptr);
}

}  // namespace
