// The program driven through real Qt events on its shown window: typed keys,
// menu actions, scroll bar actions, mouse presses, resizes, help.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "app/build_ribbon.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "platform/qt/qt_testing.h"
#include "platform/testing.h"
#include "state/program_state.h"
#include "tests/test_program_support.h"

namespace {

// Starts the program for each test, feeds its widgets Qt events and checks the state that
// program() holds. The helpers send an event straight to a widget and then call deliver(), which
// runs Qt's events and the program's message queue until it is empty; results are checked only
// after that. Keys, drops and resizes go to the window's widget, mouse and wheel events to the
// client area. For view changes a test copies the Viewer, makes the expected calls on the copy and
// compares, so the expected numbers come from the same arithmetic as the program's.
class Input : public testing::Test {
 protected:
  void SetUp() override {
    useOneSecondFakeClock();
    window = startProgram();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(standin::windowWidget(window), nullptr);
    // With tumbling on, the view could move by itself. Off, a change of view comes from the input
    // a test sends, and the space key has something to switch on.
    program().frame.tumbling = false;
    frameStep(window);
  }
  void TearDown() override { resetProgram(); }

  // The message loop without its frame steps, until the queue is empty.
  void deliver() {
    // Qt goes first because handling its events can post messages for the loop below to fetch.
    standin::runPlatformEvents();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // PM_REMOVE has already taken the quit message off the queue here. A test that wants
      // runMessageLoop to see it must not call deliver() in between.
      if (msg.message == WM_QUIT) break;
      // In Win32 this call posts the character message for a key press. It lands in the same
      // queue, so a later turn of this loop dispatches it.
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  // Sends a press and a release, as a keyboard would. The text is given apart from the key code
  // because "N" and "n" share one code.
  void type(int key, const char* text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = standin::windowWidget(window);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString::fromLatin1(text));
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString::fromLatin1(text));
    QCoreApplication::sendEvent(target, &release);
    deliver();
  }

  // Qt reports the buttons held after the event, so the press lists the button as held and the
  // release lists none.
  void click(Qt::MouseButton button, QPoint at) {
    QWidget* client = standin::clientWidget(window);
    QMouseEvent press(QEvent::MouseButtonPress, at, client->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(client, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, client->mapToGlobal(at), button,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &release);
    deliver();
  }

  // One wheel event of `delta` eighths of a degree (120 a notch) over the
  // client area.
  void wheel(int delta) {
    // The turn is given as an angle on the vertical axis, and the pixel distance is left empty.
    QWidget* client = standin::clientWidget(window);
    const QPointF at(100, 80);
    QWheelEvent event(at, client->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(client, &event);
    deliver();
  }

  // Sends a single event, so a drag can be built from several calls. `button` is the one that
  // changed, none for a move, and `held` is the set still down after the event.
  void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
    QWidget* client = standin::clientWidget(window);
    QMouseEvent event(type, at, client->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &event);
    deliver();
  }

  // Gives null when the window has no bar of that orientation, so callers check before use.
  QScrollBar* scrollBar(Qt::Orientation orientation) {
    for (QScrollBar* bar : standin::windowWidget(window)->findChildren<QScrollBar*>())
      if (bar->orientation() == orientation) return bar;
    return nullptr;
  }

  HWND window = nullptr;
};

TEST_F(Input, TypedKeysAreCaseSensitiveAndTheKeypadCounts) {
  type(Qt::Key_N, "N", Qt::ShiftModifier);
  EXPECT_EQ(program().curve.curveParams.steps, 187);
  type(Qt::Key_N, "n");
  // Works on the 187 left by the key before, so the order of the two keys matters.
  EXPECT_EQ(program().curve.curveParams.steps, 124);

  // `expected` collects both pans in the order the keys are typed, so the coordinates can be
  // compared exactly.
  Viewer expected = program().view.viewer;
  expected.pan(-50, 0);
  type(Qt::Key_Plus, "+", Qt::KeypadModifier);
  EXPECT_EQ(program().view.viewer.target.x, expected.target.x);
  expected.pan(0, -50);
  type(Qt::Key_Asterisk, "*", Qt::KeypadModifier);
  EXPECT_EQ(program().view.viewer.target.y, expected.target.y);

  type(Qt::Key_3, "3");
  // The curve type is a function pointer, so comparing addresses tells which curve is chosen.
  EXPECT_EQ(program().curve.curveParams.kappa, &vortexKappa);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_VORTEX));

  type(Qt::Key_Space, " ");
  EXPECT_TRUE(program().frame.tumbling);
}

TEST_F(Input, KeyChangesTheCurveAndTheNextStepThePicture) {
  const standin::Image before = standin::clientImage(window);
  type(Qt::Key_2, "2");
  // The key alone changes only the parameters. The picture follows in the frame step, and
  // deliver() then handles what that step left waiting.
  frameStep(window);
  deliver();
  const standin::Image after = standin::clientImage(window);
  EXPECT_NE(before, after);
  EXPECT_EQ(program().curve.curveParams.kappa, &helixKappa);
}

TEST_F(Input, MenuActionsRunTheirCommands) {
  ASSERT_TRUE(standin::triggerMenuItem(window, IDM_TYPE_RUFFLE));
  deliver();
  EXPECT_EQ(program().curve.curveParams.kappa, &ruffleKappa);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_RUFFLE));
  // Choosing a type also takes the mark off the one that was checked at the start.
  EXPECT_FALSE(isChecked(window, IDM_TYPE_PSEUDOBASEBALL));

  ASSERT_TRUE(standin::triggerMenuItem(window, IDM_TAU_INCREASE));
  // Both commands are triggered before one deliver(). The 1.500 for tau in the report shows that
  // the increase was handled first.
  ASSERT_TRUE(standin::triggerMenuItem(window, IDM_SHOW_PARAMS));
  deliver();
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_EQ(standin::messageBoxes()[0].text,
            "Number of Steps = 100, Width =  3.500, Step Size =  0.377, Kappa Multiplier =  "
            "1.000, Tau Multiplier =  1.500");

  ASSERT_TRUE(standin::triggerMenuItem(window, IDM_EXIT));
  // Called without deliver() before it, because deliver() would swallow the quit message that ends
  // this loop. The result is the exit code.
  EXPECT_EQ(runMessageLoop(window), 0);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(Input, HelpContentsOpensTheShippedDocument) {
  standin::setHelpDirectory(SPIRELLE_BUILD_DIR);
  // Claims success without starting a browser, so the test looks only at the URL that was asked
  // for.
  standin::setHelpHandler([](const std::string&) { return true; });
  ASSERT_TRUE(standin::triggerMenuItem(window, IDM_HELP_CONTENTS));
  deliver();
  ASSERT_EQ(standin::helpRequests().size(), 1u);
  const std::string& url = standin::helpRequests()[0].url;
  // The file name with its slash is 19 characters long. The slash makes sure that the whole name
  // matches and not just the end of a longer one.
  EXPECT_EQ(url.substr(url.size() - 19), "/spirelle-help.html");
  EXPECT_TRUE(standin::messageBoxes().empty());
  standin::setHelpHandler(nullptr);
  // Comes after the last use of `url`, which refers into the list cleared here.
  standin::clearHelpRequests();
  standin::setHelpDirectory("");
}

TEST_F(Input, ScrollBarActionsPanAndMoveTheThumb) {
  QScrollBar* bar = scrollBar(Qt::Horizontal);
  ASSERT_NE(bar, nullptr);
  Viewer expected = program().view.viewer;
  // One step of the bar is a 32nd of its range, in whole numbers, and the view pans by that same
  // amount.
  expected.pan(program().window.hScrollRange / 32, 0);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  deliver();
  EXPECT_EQ(program().window.hScrollPos, program().window.hScrollRange / 32);
  EXPECT_EQ(bar->value(), program().window.hScrollRange / 32);
  EXPECT_EQ(program().view.viewer.target.x, expected.target.x);

  // A drag moves nothing until the thumb is let go.
  QScrollBar* vertical = scrollBar(Qt::Vertical);
  ASSERT_NE(vertical, nullptr);
  const Vector3 target = program().view.viewer.target;
  // Holding the slider down makes the next move a drag, which the program must not act on until
  // the release below.
  vertical->setSliderDown(true);
  vertical->setSliderPosition(40);
  deliver();
  EXPECT_EQ(program().window.vScrollPos, 0);
  EXPECT_EQ(program().view.viewer.target.y, target.y);
  // Taken again because the horizontal step has already moved the view. Scrolling down from 0 to
  // 40 pans by -40, whereas the horizontal step pans with a positive sign.
  expected = program().view.viewer;
  expected.pan(0, -40);
  vertical->setSliderDown(false);
  deliver();
  EXPECT_EQ(program().window.vScrollPos, 40);
  EXPECT_EQ(vertical->value(), 40);
  EXPECT_EQ(program().view.viewer.target.y, expected.target.y);
}

TEST_F(Input, MouseButtonsDollyWhereverTheyPress) {
  const double distance = program().view.viewer.distance;
  click(Qt::LeftButton, QPoint(3, 4));
  EXPECT_EQ(program().view.viewer.distance, distance - 0.5);
  click(Qt::RightButton, QPoint(200, 100));
  click(Qt::RightButton, QPoint(10, 300));
  // Written in the order of the clicks, left once and right twice, so that the sum rounds as the
  // program's does. The net change is +0.5.
  EXPECT_EQ(program().view.viewer.distance, distance - 0.5 + 0.5 + 0.5);
  EXPECT_TRUE(program().frame.redrawPending);
}

// A notch is a click's worth: up nearer, down farther; parts of a notch (a
// fine wheel, a touchpad) move their share.
TEST_F(Input, TheWheelMovesNearerAndFartherANotchAClick) {
  const double distance = program().view.viewer.distance;
  // Cleared so that the check below proves that the wheel itself asked for a frame.
  program().frame.redrawPending = false;
  wheel(120);
  EXPECT_EQ(program().view.viewer.distance, distance - 0.5);
  EXPECT_TRUE(program().frame.redrawPending);
  wheel(-240);
  EXPECT_EQ(program().view.viewer.distance, distance - 0.5 + 1.0);
  // Each 30 is a quarter notch and moves 0.125. Four of them take back the 0.5 still left after
  // -0.5 and +1.0, and the tolerant comparison allows for rounding over the small steps.
  for (int i = 0; i < 4; ++i) wheel(30);
  EXPECT_DOUBLE_EQ(program().view.viewer.distance, distance);
}

// Dragging with the middle button turns the view by the distance dragged,
// horizontally about the window's vertical axis and vertically about its
// horizontal one, also where the drag leaves the window; the left and right
// buttons only dolly, and a move without the middle button turns nothing.
TEST_F(Input, AMiddleButtonDragTurnsTheViewAboutTheWindowsAxes) {
  program().view.viewer.rotate(0.4, 0.9, 0.0);  // away from the world's axes
  const Viewer start = program().view.viewer;
  Viewer expected = start;
  // From x = 50 to 90 is 40 pixels, at 0.01 a pixel a turn of -0.4 about the vertical axis.
  expected.turnInView(0.0, -0.01 * 40);
  // From (90, 60) to (30, 85) is -60 across and 25 down, so the turns are 0.6 and -0.25. The two
  // moves stay separate because turns in space depend on their order and cannot be summed.
  expected.turnInView(-0.01 * 25, -0.01 * -60);

  mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, QPoint(50, 60));
  // The press only marks where the drag starts.
  EXPECT_EQ(program().view.viewer.orientation.Z.x, start.orientation.Z.x);
  mouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, QPoint(90, 60));
  EXPECT_NE(program().view.viewer.orientation.Z.x, start.orientation.Z.x);
  // Up is still up on the screen: a sideways drag keeps the view's Y axis.
  EXPECT_DOUBLE_EQ(program().view.viewer.orientation.Y.y, start.orientation.Y.y);
  mouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, QPoint(30, 85));
  mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, QPoint(30, 85));
  // Exact comparison works because `expected` made the same turns in the same order.
  for (const auto& [got, want] :
       {std::pair{program().view.viewer.orientation.X, expected.orientation.X},
        std::pair{program().view.viewer.orientation.Y, expected.orientation.Y},
        std::pair{program().view.viewer.orientation.Z, expected.orientation.Z},
        std::pair{program().view.viewer.eye, expected.eye}}) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.z, want.z);
  }
  EXPECT_EQ(program().view.viewer.distance, start.distance);
  EXPECT_TRUE(program().frame.redrawPending);
  // The release must also give up the mouse capture, or later mouse input would keep going to this
  // window.
  EXPECT_EQ(GetCapture(), nullptr);

  // After the release, moves turn nothing.
  const Viewer released = program().view.viewer;
  mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(200, 200));
  // Holding the left button is not enough to turn the view, even right after a middle drag.
  mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(10, 10));
  EXPECT_EQ(program().view.viewer.orientation.Z.x, released.orientation.Z.x);

  // A drag out of the window to the left and above still counts.
  mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, QPoint(5, 5));
  // The capture is what lets moves outside the window still reach it during the drag.
  EXPECT_EQ(GetCapture(), window);
  mouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, QPoint(-20, -10));
  Viewer outside = released;
  // From (5, 5) to (-20, -10) is -25 across and -15 down, giving turns of 0.25 and 0.15. The start
  // is `released`, since the moves in between left the view there.
  outside.turnInView(-0.01 * -15, -0.01 * -25);
  EXPECT_EQ(program().view.viewer.orientation.Z.x, outside.orientation.Z.x);
  EXPECT_EQ(program().view.viewer.orientation.Z.y, outside.orientation.Z.y);
  mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, QPoint(-20, -10));
}

TEST_F(Input, ResizeReachesTheViewerAndAsksForAFrame) {
  // The scroll range must stay the same when the window's size changes.
  const int hRange = program().window.hScrollRange;
  program().frame.redrawPending = false;
  standin::windowWidget(window)->resize(520, 410);
  deliver();
  QWidget* client = standin::clientWidget(window);
  EXPECT_EQ(program().view.viewer.windowWidth, client->width());
  EXPECT_EQ(program().view.viewer.windowHeight, client->height());
  // The client area is narrower than the window's 520 pixels, so the viewer must be given the
  // client's size and not the window's.
  EXPECT_LT(client->width(), 520);
  EXPECT_TRUE(program().frame.redrawPending);
  EXPECT_EQ(program().window.hScrollRange, hRange);
}

// A file dragged onto the window is accepted and opens as Open Curve Data...
// does; an address that is no local file gets the box and keeps the curve.
TEST_F(Input, AFileDroppedOnTheWindowOpensItsCurve) {
  standin::setMessageBoxHandler([](const standin::MessageBoxRecord&) { return IDOK; });
  // The enter event comes first, as in a real drag, where Qt drops only on a widget that accepted
  // it. Both events point to `data`, so it has to live until they are handled.
  const auto drop = [&](const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QWidget* target = standin::windowWidget(window);
    const QPoint at = standin::clientWidget(window)->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    deliver();
  };
  drop({QUrl("https://example.invalid/wire.csv")});
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  // The web address is tried as a file name, so the reason given is the system's message for a
  // file that does not exist.
  EXPECT_EQ(standin::messageBoxes()[0].text,
            "The curve data was not opened: cannot open https://example.invalid/wire.csv: No "
            "such file or directory");
  EXPECT_TRUE(isChecked(window, IDM_TYPE_PSEUDOBASEBALL));

  drop({QUrl::fromLocalFile(SPIRELLE_SOURCE_DIR "/docs/curves/wire.csv")});
  // Still the one box from the first drop, so the second opened without complaint.
  EXPECT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_CUSTOM));
  // The stored path is the plain local one, without the scheme that the dropped URL carried.
  EXPECT_EQ(program().curve.curveSamplePath, SPIRELLE_SOURCE_DIR "/docs/curves/wire.csv");
  standin::setMessageBoxHandler(nullptr);
}

}  // namespace
