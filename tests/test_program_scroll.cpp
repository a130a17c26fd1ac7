// Scroll-bar panning with the ranges of an 800 x 581 full-screen client area,
// 16-pixel scroll bars and a 19-pixel menu bar.

#include <gtest/gtest.h>

#include "app/program.h"
#include "app/program_context.h"
#include "state/program_state.h"
#include "test_program_support.h"

namespace {

class Scrolling : public testing::Test {
 protected:
  void SetUp() override {
    window = startProgram();
    ASSERT_NE(window, nullptr);
    // These replace the ranges the start worked out, so the positions expected below do not depend
    // on the screen. 785 is the count of positions from -392 to 392, and 547 the count from -273
    // to 273.
    program().window.hScrollRange = 785;
    program().window.vScrollRange = 547;
    SetScrollRange(window, SB_HORZ, -392, 392, FALSE);
    SetScrollRange(window, SB_VERT, -273, 273, FALSE);
  }
  void TearDown() override { resetProgram(); }

  HWND window = nullptr;
};

TEST_F(Scrolling, RequestsMoveThumbAndPan) {
  struct Case {
    int bar;
    int start;
    WPARAM request;
    int position;  // after the request
    int panX, panY;
  };
  // The expected steps fit a 32nd of the range for a line and an eighth for a page, rounded down:
  // 785 gives 24 and 98, 547 gives 17 and 68. The pan is the distance the thumb really moved: a
  // page left from -300 would reach -398, stops at -392 and so pans by -92. Vertical pans have the
  // opposite sign to the thumb's move.
  const Case cases[] = {
      {SB_HORZ, 0, SB_LINERIGHT, 24, 24, 0},
      {SB_HORZ, 0, SB_LINELEFT, -24, -24, 0},
      {SB_HORZ, 0, SB_PAGERIGHT, 98, 98, 0},
      {SB_HORZ, -300, SB_PAGELEFT, -392, -92, 0},
      {SB_HORZ, 392, SB_PAGERIGHT, 392, 0, 0},
      {SB_HORZ, 10, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(-200)), -200, -210, 0},
      {SB_HORZ, 10, MAKEWPARAM(SB_THUMBPOSITION, 30000), 392, 382, 0},
      {SB_HORZ, 10, MAKEWPARAM(SB_THUMBTRACK, 100), 10, 0, 0},
      {SB_HORZ, 10, SB_ENDSCROLL, 10, 0, 0},
      {SB_VERT, 0, SB_LINEUP, -17, 0, 17},
      {SB_VERT, 0, SB_LINEDOWN, 17, 0, -17},
      {SB_VERT, 0, SB_PAGEDOWN, 68, 0, -68},
      {SB_VERT, 270, SB_LINEDOWN, 273, 0, -3},
      {SB_VERT, -5, SB_TOP, -5, 0, 0},
  };
  for (const Case& c : cases) {
    (c.bar == SB_HORZ ? program().window.hScrollPos : program().window.vScrollPos) =
        static_cast<std::int16_t>(c.start);
    // The program's field and the bar's own position start alike, as both are compared after the
    // request.
    SetScrollPos(window, c.bar, c.start, TRUE);
    program().frame.redrawPending = false;
    // Copied anew for each case, because the view keeps the pans of the cases before.
    Viewer expected = program().view.viewer;
    expected.pan(c.panX, c.panY);

    SendMessageA(window, c.bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, c.request, 0);

    const int pos = c.bar == SB_HORZ ? program().window.hScrollPos : program().window.vScrollPos;
    SCOPED_TRACE(testing::Message()
                 << "bar " << c.bar << " from " << c.start << " request " << c.request);
    EXPECT_EQ(pos, c.position);
    EXPECT_EQ(GetScrollPos(window, c.bar), c.position);
    EXPECT_EQ(program().view.viewer.target.x, expected.target.x);
    EXPECT_EQ(program().view.viewer.target.y, expected.target.y);
    // A thumb already at its end, as in paging right from 392, must not ask for a frame.
    EXPECT_EQ(program().frame.redrawPending, c.panX != 0 || c.panY != 0);
  }
}

TEST_F(Scrolling, ResizingKeepsTheRangesAndAsksForAFrame) {
  program().frame.redrawPending = false;
  // 785 and 547 are still the values from SetUp, so a range worked out again from 640 x 480 would
  // show here.
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480));
  EXPECT_EQ(program().view.viewer.windowWidth, 640);
  EXPECT_EQ(program().view.viewer.windowHeight, 480);
  EXPECT_TRUE(program().frame.redrawPending);
  EXPECT_EQ(program().window.hScrollRange, 785);
  EXPECT_EQ(program().window.vScrollRange, 547);
}

// Runs without the fixture to see the ranges the start itself sets, and therefore resets the
// program itself at the end.
TEST(ScrollSetup, RangesComeFromTheScreenAndThumbsStartInTheMiddle) {
  HWND window = startProgram();
  ASSERT_NE(window, nullptr);
  EXPECT_GT(program().window.hScrollRange, 100);
  EXPECT_GT(program().window.vScrollRange, 100);
  EXPECT_EQ(GetScrollPos(window, SB_HORZ), 0);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 0);
  // Paging stops at the ends of a range symmetric about 0.
  for (int i = 0; i < 20; ++i) SendMessageA(window, WM_HSCROLL, SB_PAGERIGHT, 0);
  EXPECT_EQ(GetScrollPos(window, SB_HORZ), program().window.hScrollRange / 2);
  for (int i = 0; i < 40; ++i) SendMessageA(window, WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), -(program().window.vScrollRange / 2));
  resetProgram();
}

}  // namespace
