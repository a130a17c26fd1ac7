// The Qt menu bar that shows the program's menu and chooses its commands.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "platform/qt/qt_testing.h"
#include "tests/qt/recording_window.h"

using MenuBar = RecordingWindow;

namespace {

// The text is compared as stored, mnemonic ampersand included, so Parameters is found only as
// "&Parameters". The result is null when no entry matches, so pass a title that is on the bar.
QAction* topLevel(QMenuBar* bar, const QString& text) {
  for (QAction* a : bar->actions())
    if (a->text() == text) return a;
  return nullptr;
}

}  // namespace

TEST_F(MenuBar, ShowsTheMenusWithHelpAtTheRightEnd) {
  QWidget* frame = show();
  ASSERT_NE(frame, nullptr);
  auto* bar = frame->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QStringList titles;
  for (QAction* a : bar->actions())
    if (!a->isSeparator()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"File", "Types", "View", "&Parameters", "&Help"}));
  const QRect help = bar->actionGeometry(topLevel(bar, "&Help"));
  const QRect params = bar->actionGeometry(topLevel(bar, "&Parameters"));
  // Measures the empty stretch between the two entries: on a bar 400 pixels wide it must exceed
  // 100.
  EXPECT_GT(help.left() - params.right(), bar->width() / 4) << "Help is not pushed to the right";
  // Twelve pixels of slack are left for margins. QRect::right() is the last pixel inside, so an
  // entry flush with a 400 pixel bar reports 399, and 388 still passes.
  EXPECT_GE(help.right(), bar->width() - 12);
}

TEST_F(MenuBar, ChoosingAnItemPostsItsCommandAndOnlyTheProgramMovesMarks) {
  ASSERT_NE(show(), nullptr);
  ASSERT_TRUE(standin::triggerMenuItem(window, IDM_TUMBLE));
  ASSERT_TRUE(standin::triggerMenuItem(window, IDM_WIDTH_INCREASE));
  // Looked at before drain(), when both triggers have already returned: a command sent directly
  // would be on record by now.
  EXPECT_TRUE(only({WM_COMMAND}).empty()) << "posted, not sent";
  drain();
  const auto commands = only({WM_COMMAND});
  ASSERT_EQ(commands.size(), 2u);
  // Windows marks a menu command by a zero high word and a zero lParam, which tells it from an
  // accelerator or a control.
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(IDM_TUMBLE, 0));
  EXPECT_EQ(commands[1].wParam, MAKEWPARAM(IDM_WIDTH_INCREASE, 0));
  EXPECT_EQ(commands[0].lParam, 0);

  QAction* tumble = standin::menuAction(window, IDM_TUMBLE);
  ASSERT_NE(tumble, nullptr);
  // A checkable QAction flips its state when triggered. The item starts out marked, so finding it
  // still marked shows that the flip did not survive.
  EXPECT_TRUE(tumble->isChecked()) << "Qt must not toggle the mark by itself";
  // The mark changes on the QAction at once, with no drain() in between.
  CheckMenuItem(GetMenu(window), IDM_TUMBLE, MF_BYCOMMAND | MF_UNCHECKED);
  EXPECT_FALSE(tumble->isChecked());
  // An id without an item gives false, so the ASSERT_TRUE calls above really prove that an item
  // was found.
  EXPECT_FALSE(standin::triggerMenuItem(window, 9999));
}

TEST_F(MenuBar, KeyboardReachesItemsByMnemonicsAndF10) {
  QWidget* frame = show();
  ASSERT_NE(frame, nullptr);
  // Qt matches shortcuts such as Alt+P only in the active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

  // Alt+P opens Parameters; N its Number of Steps; I chooses Increase.
  QTest::keyClick(frame, Qt::Key_P, Qt::AltModifier);
  for (char key : {'n', 'i'}) {
    // Asked for anew before each key, because N opens a submenu which then becomes the active
    // popup and has to receive the I.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "no menu open before " << key;
    QTest::keyClick(popup, key);
  }
  drain();
  auto commands = only({WM_COMMAND});
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(IDM_STEPS_INCREASE, 0));
  EXPECT_TRUE(only({WM_CHAR}).empty()) << "mnemonics are not typed into the program";

  // File has no mnemonic: F10, Down opens it, X is Exit's.
  received().clear();
  QApplication::setActiveWindow(frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  QTest::keyClick(frame, Qt::Key_F10);
  auto* bar = frame->findChild<QMenuBar*>();
  ASSERT_EQ(QApplication::focusWidget(), bar) << "F10 did not enter the menu bar";
  // The bar has the focus now, so the key goes to it and not to the frame.
  QTest::keyClick(bar, Qt::Key_Down);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  QTest::keyClick(popup, 'x');
  drain();
  commands = only({WM_COMMAND});
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(IDM_EXIT, 0));
}

// While a menu is open the program's loop waits, as behind Windows' menu
// loop: PeekMessage returns only once the menu has closed.
TEST_F(MenuBar, AnOpenMenuHoldsTheProgramsLoop) {
  QWidget* frame = show();
  ASSERT_NE(frame, nullptr);
  auto* bar = frame->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QMenu* types = topLevel(bar, "Types")->menu();
  ASSERT_NE(types, nullptr);
  // popup() returns at once, unlike exec(), so the test can still arrange the closing.
  types->popup(frame->mapToGlobal(QPoint(10, 10)));
  ASSERT_EQ(QApplication::activePopupWidget(), types);
  bool closed = false;
  // The timer can fire only while Qt events are being processed, which here happens inside
  // PeekMessageA. With `types` as context it is dropped if the menu dies first.
  QTimer::singleShot(100, types, [&] {
    closed = true;
    types->close();
  });
  MSG msg;
  // What the call finds in the queue does not matter, only that it returns after the timer has
  // run.
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  EXPECT_TRUE(closed) << "the program's loop went on while the menu was open";
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}
