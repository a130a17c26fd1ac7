// A window's scroll bars: the program's range and position, and the user's
// clicks and drags arriving as WM_HSCROLL / WM_VSCROLL while the thumb stays
// where the program puts it.

#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "tests/qt/recording_window.h"

using ScrollBars = RecordingWindow;

TEST_F(ScrollBars, RangeAndPositionWithoutAnyWidget) {
  EXPECT_TRUE(SetScrollRange(window, SB_HORZ, -392, 392, FALSE));
  EXPECT_EQ(SetScrollPos(window, SB_HORZ, 100, TRUE), 0);
  // 500 lies beyond the range -392 to 392 and is stored as 392, yet the call returns the 100 set
  // before.
  EXPECT_EQ(SetScrollPos(window, SB_HORZ, 500, TRUE), 100) << "returns the previous position";
  EXPECT_EQ(GetScrollPos(window, SB_HORZ), 392) << "clamped to the range";
  EXPECT_EQ(SetScrollPos(window, SB_HORZ, -1000, TRUE), 392);
  EXPECT_EQ(GetScrollPos(window, SB_HORZ), -392);
  SetScrollRange(window, SB_HORZ, 0, 10, FALSE);
  // The thumb stood at -392 and is moved to the nearest end of 0 to 10.
  EXPECT_EQ(GetScrollPos(window, SB_HORZ), 0) << "a new range takes the thumb inside";
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 0) << "the bars are separate";
  // 2 names neither of the two bars: reading gives 0 and setting a range fails.
  EXPECT_EQ(GetScrollPos(window, 2), 0);
  EXPECT_FALSE(SetScrollRange(window, 2, 0, 1, FALSE));
}

namespace {

// Returns null if the frame has no bar of that orientation.
QScrollBar* barOf(QWidget* frame, Qt::Orientation orientation) {
  for (QScrollBar* bar : frame->findChildren<QScrollBar*>())
    if (bar->orientation() == orientation) return bar;
  return nullptr;
}

// A recorded scroll message taken apart into its code and its position.
struct Scroll {
  UINT message;
  int code;
  int pos;  // the high word, signed
};

}  // namespace

// Sets the ranges before the window is shown, so the Qt bars have to pick up values that were
// there before them. The ranges differ, which would expose bars that were mixed up.
class ShownScrollBars : public ScrollBars {
 protected:
  void SetUp() override {
    ScrollBars::SetUp();
    SetScrollRange(window, SB_HORZ, -392, 392, FALSE);
    SetScrollRange(window, SB_VERT, -273, 273, FALSE);
    frame = show();
    ASSERT_NE(frame, nullptr);
    horizontal = barOf(frame, Qt::Horizontal);
    vertical = barOf(frame, Qt::Vertical);
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
  }

  // The low word holds the code, the high word the position. The cast restores the sign: -120
  // travels as 65416. Order of arrival is kept across both bars.
  std::vector<Scroll> scrolls() {
    std::vector<Scroll> out;
    for (const Received& r : only({WM_HSCROLL, WM_VSCROLL}))
      out.push_back({r.message, LOWORD(r.wParam), static_cast<std::int16_t>(HIWORD(r.wParam))});
    return out;
  }

  QWidget* frame = nullptr;
  QScrollBar* horizontal = nullptr;
  QScrollBar* vertical = nullptr;
};

TEST_F(ShownScrollBars, BarsShowTheProgramsRangeAndThumb) {
  EXPECT_EQ(horizontal->minimum(), -392);
  EXPECT_EQ(horizontal->maximum(), 392);
  EXPECT_EQ(vertical->minimum(), -273);
  SetScrollPos(window, SB_VERT, 40, TRUE);
  EXPECT_EQ(vertical->value(), 40);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 40);
}

TEST_F(ShownScrollBars, ArrowAndPageClicksAskAndLeaveTheThumbToTheProgram) {
  const int w = horizontal->width(), h = horizontal->height();
  // Three pixels from an end is on an arrow. Seven eighths of the width lies in the trough right
  // of the thumb, which stands at 0 in the middle of the range.
  QTest::mouseClick(horizontal, Qt::LeftButton, Qt::NoModifier, QPoint(w - 3, h / 2));
  QTest::mouseClick(horizontal, Qt::LeftButton, Qt::NoModifier, QPoint(3, h / 2));
  QTest::mouseClick(horizontal, Qt::LeftButton, Qt::NoModifier, QPoint(w * 7 / 8, h / 2));
  const int vh = vertical->height(), vw = vertical->width();
  // An eighth of the height is above the centred thumb and below the arrow, so this asks for a
  // page up.
  QTest::mouseClick(vertical, Qt::LeftButton, Qt::NoModifier, QPoint(vw / 2, vh / 8));
  // Every click yields its request and then SB_ENDSCROLL for the release.
  const std::vector<std::pair<UINT, int>> expected{
      {WM_HSCROLL, SB_LINERIGHT}, {WM_HSCROLL, SB_ENDSCROLL}, {WM_HSCROLL, SB_LINELEFT},
      {WM_HSCROLL, SB_ENDSCROLL}, {WM_HSCROLL, SB_PAGERIGHT}, {WM_HSCROLL, SB_ENDSCROLL},
      {WM_VSCROLL, SB_PAGEUP},    {WM_VSCROLL, SB_ENDSCROLL}};
  std::vector<std::pair<UINT, int>> got;
  for (const Scroll& s : scrolls()) got.push_back({s.message, s.code});
  EXPECT_EQ(got, expected);
  EXPECT_EQ(horizontal->value(), 0) << "the program did not move the thumb";
  EXPECT_EQ(vertical->value(), 0);
  EXPECT_EQ(GetScrollPos(window, SB_HORZ), 0);

  // A program that answers with SetScrollPos moves it.
  reaction() = [](HWND w, UINT m, WPARAM wp, LPARAM) {
    // Answers the arrow alone and leaves SB_ENDSCROLL aside, so the thumb moves once.
    if (m == WM_HSCROLL && LOWORD(wp) == SB_LINERIGHT) SetScrollPos(w, SB_HORZ, 24, TRUE);
  };
  QTest::mouseClick(horizontal, Qt::LeftButton, Qt::NoModifier, QPoint(w - 3, h / 2));
  // 24 is the program's number, not a step of Qt's own.
  EXPECT_EQ(horizontal->value(), 24);
  EXPECT_EQ(horizontal->sliderPosition(), 24);
}

TEST_F(ShownScrollBars, DragTracksThenReleaseCarriesThePosition) {
  // What a drag of the thumb does, through the slider's own interface.
  horizontal->setSliderDown(true);
  // Each change of position during the drag is reported by a message of its own.
  horizontal->setSliderPosition(-30);
  horizontal->setSliderPosition(-120);
  EXPECT_EQ(horizontal->sliderPosition(), -120) << "the thumb follows the pointer";
  // Letting go sends the final position first and the end of scrolling after it.
  horizontal->setSliderDown(false);
  const auto s = scrolls();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].code, SB_THUMBTRACK);
  EXPECT_EQ(s[0].pos, -30);
  EXPECT_EQ(s[1].code, SB_THUMBTRACK);
  EXPECT_EQ(s[1].pos, -120);
  EXPECT_EQ(s[2].code, SB_THUMBPOSITION);
  EXPECT_EQ(s[2].pos, -120) << "a negative position travels in the high word";
  EXPECT_EQ(s[3].code, SB_ENDSCROLL);
  EXPECT_EQ(horizontal->sliderPosition(), 0) << "released without SetScrollPos: back it goes";
  EXPECT_EQ(GetScrollPos(window, SB_HORZ), 0);

  // Reacts to the release only and ignores the tracking messages, so the thumb stays at 200
  // because of this one call. The cast keeps negative positions intact.
  reaction() = [](HWND w, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_VSCROLL && LOWORD(wp) == SB_THUMBPOSITION)
      SetScrollPos(w, SB_VERT, static_cast<std::int16_t>(HIWORD(wp)), TRUE);
  };
  vertical->setSliderDown(true);
  vertical->setSliderPosition(200);
  vertical->setSliderDown(false);
  EXPECT_EQ(vertical->value(), 200);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 200);
}

TEST_F(ShownScrollBars, OnlyTheLeftButtonWorksABar) {
  const int w = horizontal->width(), h = horizontal->height();
  const int vw = vertical->width(), vh = vertical->height();
  for (Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
    QTest::mouseClick(horizontal, button, Qt::NoModifier, QPoint(w * 7 / 8, h / 2));
    QTest::mouseClick(vertical, button, Qt::NoModifier, QPoint(vw / 2, vh / 8));
    // Qt delivers a double click as an event of its own kind, so it is tried separately, here on
    // the arrow.
    QTest::mouseDClick(horizontal, button, Qt::NoModifier, QPoint(w - 3, h / 2));
  }
  EXPECT_TRUE(scrolls().empty());
  EXPECT_EQ(horizontal->value(), 0);
  // Both value and slider position are checked, since a bar can show its thumb away from its
  // value.
  EXPECT_EQ(horizontal->sliderPosition(), 0);
  EXPECT_EQ(vertical->sliderPosition(), 0);
  EXPECT_EQ(GetScrollPos(window, SB_HORZ), 0);
}

// While a bar's button is held the program's loop waits, as behind Windows'
// tracking loop; the scroll requests still reach the window meanwhile.
TEST_F(ShownScrollBars, AHeldButtonHoldsTheProgramsLoop) {
  const QPoint arrow(horizontal->width() - 3, horizontal->height() / 2);
  // A press without a release leaves the button held when the program's loop is entered.
  QTest::mousePress(horizontal, Qt::LeftButton, Qt::NoModifier, arrow);
  bool released = false;
  // Can fire only while PeekMessageA processes Qt events, so `released` being true afterwards
  // proves that the call waited. The locals captured by reference stay alive for the same reason.
  QTimer::singleShot(150, horizontal, [&] {
    released = true;
    QTest::mouseRelease(horizontal, Qt::LeftButton, Qt::NoModifier, arrow);
  });
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  EXPECT_TRUE(released) << "the program's loop went on while the button was held";
  const auto s = scrolls();
  // back() on an empty vector is undefined, so the test stops here if nothing arrived.
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.back().code, SB_ENDSCROLL) << "the release reached the window before the return";
}

TEST_F(ShownScrollBars, WheelOverABarScrollsNothing) {
  // One notch down, sent straight to the bar. A QScrollBar left to itself would move its value.
  QWheelEvent wheel(QPointF(5, 5), horizontal->mapToGlobal(QPointF(5, 5)), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(horizontal, &wheel);
  EXPECT_TRUE(scrolls().empty());
  EXPECT_EQ(horizontal->value(), 0);
}
