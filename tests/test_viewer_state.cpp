/*
 * Checks that a view written by viewerStateText and read by readViewerState comes back bit for
 * bit, and that refused text leaves the viewer as it was. Both tests take their text from
 * turnedView() and compare through expectSameView, which covers the saved fields but not those of
 * the window.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "view/viewer_state.h"

namespace {

// A view that no rebuild or resize has tidied: every field its own value.
Viewer turnedView() {
  Viewer v(4.0);
  v.resize(96, 96, 640, 480);
  v.setExtent(2.7182818284590451);
  // One third has no finite decimal or binary form, so text cut to six digits, say, would not give
  // the same double back.
  v.aim(Vector3(0.1, -0.2, 1.0 / 3.0));
  v.rotate(0.3, 1.1, -0.7);
  v.pan(17, -5);
  v.dolly(-0.5);
  v.setFieldOfView(1.3);
  v.turnInView(0.01, -0.02);
  return v;
}

void expectSameView(const Viewer& a, const Viewer& b) {
  for (auto member : {&Viewer::target, &Viewer::eye}) {
    EXPECT_EQ((a.*member).x, (b.*member).x);
    EXPECT_EQ((a.*member).y, (b.*member).y);
    EXPECT_EQ((a.*member).z, (b.*member).z);
  }
  for (auto axis : {&Basis::X, &Basis::Y, &Basis::Z}) {
    EXPECT_EQ((a.orientation.*axis).x, (b.orientation.*axis).x);
    EXPECT_EQ((a.orientation.*axis).y, (b.orientation.*axis).y);
    EXPECT_EQ((a.orientation.*axis).z, (b.orientation.*axis).z);
  }
  for (auto field : {&Viewer::distance, &Viewer::extent, &Viewer::halfWidth, &Viewer::halfHeight,
                     &Viewer::fieldOfView, &Viewer::focal})
    EXPECT_EQ(a.*field, b.*field);
}

TEST(ViewerState, TheTextGivesTheViewBackToTheLastBit) {
  const Viewer view = turnedView();
  const std::string text = viewerStateText(view);
  // Target and eye take 6 numbers, the three axes 9 and the scalar fields 6: 21 numbers, 20
  // commas.
  EXPECT_EQ(std::count(text.begin(), text.end(), ','), 20);
  Viewer read(4.0);
  read.resize(96, 96, 320, 200);
  std::string problem;
  ASSERT_TRUE(readViewerState(text, read, problem)) << problem;
  expectSameView(read, view);
  // The window's own fields stay the reader's.
  EXPECT_EQ(read.windowWidth, 320);
  EXPECT_EQ(read.scaleX, 160);
}

TEST(ViewerState, AnythingButTwentyOneFiniteNumbersChangesNothing) {
  const std::string good = viewerStateText(turnedView());
  // The cases include one number too many, one too few, an overflow and an empty first field. A
  // trailing comma follows 21 good numbers, so storing them while still parsing would show as a
  // changed view.
  for (const std::string& bad :
       {std::string(""), good + ",1", good.substr(0, good.rfind(',')), good + ",",
        "1e999" + good.substr(good.find(',')), "nan" + good.substr(good.find(',')),
        " 1" + good.substr(good.find(',')), good.substr(good.find(','))}) {
    SCOPED_TRACE(bad);
    Viewer v(4.0);
    const Viewer before = v;
    std::string problem;
    EXPECT_FALSE(readViewerState(bad, v, problem));
    EXPECT_FALSE(problem.empty());
    expectSameView(v, before);
  }
}

}  // namespace
