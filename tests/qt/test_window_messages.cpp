// Windows of the stand-in: the message queue's order, the life of a window,
// and what the user does to a shown window arriving as Win32 messages.

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "tests/qt/recording_window.h"

using WindowMessages = RecordingWindow;

// Fills the three sources in the reverse of the order they must come out in, so a queue that
// merely kept arrival order would fail: the invalid area and the quit request, made first, have to
// wait behind both posted commands.
TEST_F(WindowMessages, QueueGivesPostedThenQuitThenPaintAndNeverBlocks) {
  drain();
  received().clear();
  MSG msg;
  ASSERT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "an empty queue must not wait";

  InvalidateRect(window, nullptr, FALSE);
  PostQuitMessage(7);
  PostMessageA(window, WM_COMMAND, 1, 0);
  PostMessageA(window, WM_COMMAND, 2, 0);

  std::vector<std::pair<UINT, WPARAM>> order;
  // Four messages are due, so the fifth pass is there to catch a surplus one. The bound also ends
  // the loop if WM_PAINT keeps coming back.
  for (int i = 0; i < 5 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    order.push_back({msg.message, msg.wParam});
    // Without this the fifth peek would return WM_PAINT again, because PM_REMOVE does not take it
    // away while an area is invalid.
    if (msg.message == WM_PAINT) validateAll();
  }
  const std::vector<std::pair<UINT, WPARAM>> expected{
      {WM_COMMAND, 1}, {WM_COMMAND, 2}, {WM_QUIT, 7}, {WM_PAINT, 0}};
  EXPECT_EQ(order, expected);
}

TEST_F(WindowMessages, PaintStaysUntilValidated) {
  drain();
  InvalidateRect(window, nullptr, FALSE);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "WM_PAINT goes only by validation";
  EXPECT_EQ(msg.message, WM_PAINT);
  validateAll();
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

// Sending WM_DESTROY merely calls the window procedure. The handle dies through WM_CLOSE, whose
// default handling calls DestroyWindow, which in turn sends the one WM_DESTROY counted below.
TEST_F(WindowMessages, CloseDestroysButASentDestroyDoesNot) {
  SendMessageA(window, WM_DESTROY, 0, 0);
  EXPECT_TRUE(IsWindow(window)) << "the program's own WM_DESTROY only runs its handler";

  // Drops the WM_DESTROY sent by hand, which would otherwise make the count two.
  received().clear();
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  ASSERT_EQ(only({WM_DESTROY}).size(), 1u);
  EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0) << "a destroyed window gets nothing";
  EXPECT_FALSE(PostMessageA(window, WM_COMMAND, 1, 0));
}

TEST_F(WindowMessages, DefaultSizeIsTwoThirdsOfTheScreenInItsMiddle) {
  QWidget* frame = show();
  ASSERT_NE(frame, nullptr);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Multiplying before dividing keeps the integer arithmetic meaningful: a screen 800 wide gives
  // 1600 / 3 = 533, while 2 / 3 on its own is 0.
  EXPECT_EQ(frame->width(), screen.width() * 2 / 3);
  EXPECT_EQ(frame->height(), screen.height() * 2 / 3);
  EXPECT_NEAR(frame->frameGeometry().center().x(), screen.center().x(), 2);
  EXPECT_NEAR(frame->frameGeometry().center().y(), screen.center().y(), 2);
  EXPECT_EQ(frame->windowTitle(), "Recording");
}

TEST_F(WindowMessages, ResizeSendsTheClientSizeWithoutBarsAndMenu) {
  QWidget* frame = show();
  ASSERT_NE(frame, nullptr);
  RECT before;
  GetClientRect(window, &before);
  QWidget* client = standin::clientWidget(window);
  EXPECT_EQ(before.right, client->width()) << "CreateWindow foresaw the client size";
  EXPECT_EQ(before.bottom, client->height());

  // Handles and forgets whatever showing the window caused, so the WM_SIZE found later stems from
  // the resize.
  drain();
  received().clear();
  frame->resize(640, 480);
  standin::runPlatformEvents();
  const auto sizes = only({WM_SIZE});
  ASSERT_FALSE(sizes.empty());
  // The 640 by 480 covers menu and scroll bars too. The client loses the vertical bar's width on
  // one axis, and the menu's height plus the horizontal bar's on the other.
  const int w = 640 - GetSystemMetrics(SM_CXVSCROLL);
  const int h = 480 - GetSystemMetrics(SM_CYMENU) - GetSystemMetrics(SM_CYHSCROLL);
  EXPECT_EQ(sizes.back().wParam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(LOWORD(sizes.back().lParam), w);
  EXPECT_EQ(HIWORD(sizes.back().lParam), h);
  RECT after;
  GetClientRect(window, &after);
  EXPECT_EQ(after.right, w);
  EXPECT_EQ(after.bottom, h);

  // CS_HREDRAW | CS_VREDRAW: all of it is to be painted again.
  PAINTSTRUCT ps;
  BeginPaint(window, &ps);
  EXPECT_EQ(ps.rcPaint.left, 0);
  EXPECT_EQ(ps.rcPaint.top, 0);
  EXPECT_EQ(ps.rcPaint.right, w);
  EXPECT_EQ(ps.rcPaint.bottom, h);
  EndPaint(window, &ps);
}

TEST_F(WindowMessages, DrawingReachesTheScreen) {
  QWidget* frame = show();
  ASSERT_NE(frame, nullptr);
  HDC dc = GetDC(window);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, 0, 0, 20, 10, PATCOPY);
  SelectObject(dc, old);
  DeleteObject(brush);
  ReleaseDC(window, dc);
  const QImage shown = standin::clientWidget(window)->grab().toImage();
  EXPECT_EQ(shown.pixel(5, 5), qRgb(0, 0, 255));
  EXPECT_EQ(shown.pixel(30, 30), qRgb(255, 255, 255));
}

TEST_F(WindowMessages, QtRepaintAsksForWmPaintButTheProgramsOwnDrawingDoesNot) {
  ASSERT_NE(show(), nullptr);
  QWidget* client = standin::clientWidget(window);
  drain();
  MSG msg;
  // No paint request may be pending here, or the later checks could not tell what caused one.
  // PM_NOREMOVE looks without taking anything out.
  ASSERT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));

  // The program draws: the screen shows it, and that is all.
  HDC dc = GetDC(window);
  PatBlt(dc, 0, 0, 10, 10, PATCOPY);
  ReleaseDC(window, dc);
  standin::runPlatformEvents();
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "drawing must not ask for paint";

  // Qt lost part of the picture (an expose): the program repaints it.
  client->repaint(QRect(5, 6, 20, 30));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  PAINTSTRUCT ps;
  BeginPaint(window, &ps);
  EXPECT_EQ(ps.rcPaint.left, 5);
  EXPECT_EQ(ps.rcPaint.top, 6);
  // RECT edges are exclusive: 5 + 20 = 25 and 6 + 30 = 36, where QRect::right() and bottom() would
  // give 24 and 35.
  EXPECT_EQ(ps.rcPaint.right, 25);
  EXPECT_EQ(ps.rcPaint.bottom, 36);
  EndPaint(window, &ps);
}

// One key stroke and what must come of it. The virtual key names the key, not the character, so
// 'A' serves both a and A, and two different plus keys type the same sign. When typed is -1,
// charMessage is not looked at.
struct KeyCase {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* text;  // what a keyboard types with it
  UINT keyMessage;
  WPARAM virtualKey;
  UINT charMessage;
  int typed;  // -1: no character message
};

TEST_F(WindowMessages, TypedKeysBecomeCharactersAsWindowsTranslatesThem) {
  const KeyCase cases[] = {
      {Qt::Key_A, Qt::NoModifier, "a", WM_KEYDOWN, 'A', WM_CHAR, 'a'},
      {Qt::Key_A, Qt::ShiftModifier, "A", WM_KEYDOWN, 'A', WM_CHAR, 'A'},
      {Qt::Key_3, Qt::NoModifier, "3", WM_KEYDOWN, '3', WM_CHAR, '3'},
      {Qt::Key_Space, Qt::NoModifier, " ", WM_KEYDOWN, VK_SPACE, WM_CHAR, ' '},
      {Qt::Key_Asterisk, Qt::KeypadModifier, "*", WM_KEYDOWN, VK_MULTIPLY, WM_CHAR, '*'},
      {Qt::Key_Plus, Qt::KeypadModifier, "+", WM_KEYDOWN, VK_ADD, WM_CHAR, '+'},
      {Qt::Key_Minus, Qt::KeypadModifier, "-", WM_KEYDOWN, VK_SUBTRACT, WM_CHAR, '-'},
      {Qt::Key_Slash, Qt::KeypadModifier, "/", WM_KEYDOWN, VK_DIVIDE, WM_CHAR, '/'},
      {Qt::Key_Plus, Qt::ShiftModifier, "+", WM_KEYDOWN, VK_OEM_PLUS, WM_CHAR, '+'},
      {Qt::Key_Minus, Qt::NoModifier, "-", WM_KEYDOWN, VK_OEM_MINUS, WM_CHAR, '-'},
      // Alt with a letter that is no menu's mnemonic: the system's, not the program's.
      {Qt::Key_Q, Qt::AltModifier, "q", WM_SYSKEYDOWN, 'Q', WM_SYSCHAR, 'q'},
      {Qt::Key_Tab, Qt::NoModifier, "\t", WM_KEYDOWN, VK_TAB, WM_CHAR, '\t'},
      {Qt::Key_Left, Qt::NoModifier, "", WM_KEYDOWN, VK_LEFT, WM_CHAR, -1},
  };
  QWidget* frame = show();
  ASSERT_NE(frame, nullptr);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
    received().clear();
    // Typed into the client area, which has the focus, as the keyboard does.
    QTest::sendKeyEvent(QTest::Click, standin::clientWidget(window), c.key,
                        QString::fromLatin1(c.text), c.modifiers);
    drain();
    // Shift and Alt come down first, as on Windows; the key itself is last.
    auto downs = only({WM_KEYDOWN, WM_SYSKEYDOWN});
    // A row with Shift or Alt also yields that modifier's own key down; leaving it in would make
    // two where one is asserted.
    std::erase_if(downs, [](const Received& r) {
      return r.wParam == VK_SHIFT || r.wParam == VK_MENU || r.wParam == VK_CONTROL;
    });
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].message, c.keyMessage);
    EXPECT_EQ(downs[0].wParam, c.virtualKey);
    // The low 16 bits of lParam hold the repeat count; the bits above carry the scan code and
    // flags, so they are masked off.
    EXPECT_EQ(downs[0].lParam & 0xFFFF, 1) << "repeat count";
    const auto chars = only({WM_CHAR, WM_SYSCHAR});
    if (c.typed < 0) {
      EXPECT_TRUE(chars.empty());
      continue;
    }
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].message, c.charMessage);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>(c.typed));
  }
}

// A WM_CHAR made from the key down while drain() runs must go ahead of the key up and the command
// already queued by then. Appending it to the queue's end would put it last.
TEST_F(WindowMessages, CharacterComesBeforeWhatWasQueuedAfterItsKey) {
  QWidget* frame = show();
  ASSERT_NE(frame, nullptr);
  QTest::keyClick(frame, 'N');
  standin::runPlatformEvents();
  PostMessageA(window, WM_COMMAND, 5, 0);
  drain();
  std::vector<UINT> order;
  for (const Received& r : only({WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_COMMAND}))
    order.push_back(r.message);
  EXPECT_EQ(order, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_COMMAND}));
}

// No Qt key event is involved, so no typed text comes along and the character must be worked out
// from the virtual key alone: 'Q' without Shift gives 'q'. The lParam of 1 is the repeat count.
TEST_F(WindowMessages, KeyPostedByTheProgramTranslatesWithoutShift) {
  PostMessageA(window, WM_KEYDOWN, 'Q', 1);
  drain();
  const auto chars = only({WM_CHAR});
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('q'));
}

TEST_F(WindowMessages, MouseButtonsArriveWithKeyStateAndClientPosition) {
  QWidget* frame = show();
  ASSERT_NE(frame, nullptr);
  QWidget* client = standin::clientWidget(window);
  QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
  QTest::mouseClick(client, Qt::RightButton, Qt::ShiftModifier, QPoint(300, 4));
  drain();
  const auto downs = only({WM_LBUTTONDOWN, WM_RBUTTONDOWN});
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
  // MAKELPARAM puts x in the low word and y in the high one: 20 * 65536 + 10 = 1310730. The second
  // click's x of 300 would expose a coordinate cut to a byte.
  EXPECT_EQ(downs[0].lParam, MAKELPARAM(10, 20));
  EXPECT_EQ(downs[1].message, static_cast<UINT>(WM_RBUTTONDOWN));
  EXPECT_EQ(downs[1].wParam, static_cast<WPARAM>(MK_RBUTTON | MK_SHIFT));
  EXPECT_EQ(downs[1].lParam, MAKELPARAM(300, 4));
  EXPECT_EQ(only({WM_LBUTTONUP, WM_RBUTTONUP}).size(), 2u);
}

TEST_F(WindowMessages, CloseBoxAsksTheProgramWhichDestroysTheWindow) {
  QWidget* frame = show();
  ASSERT_NE(frame, nullptr);
  // Turns null when the widget is deleted, so the end of the test can ask about it without
  // touching a dangling frame.
  QPointer<QWidget> watched = frame;
  // A QCloseEvent starts out accepted, so the handler has to ignore it actively for the check
  // below to hold.
  QCloseEvent ignoredClose;
  QCoreApplication::sendEvent(frame, &ignoredClose);
  EXPECT_FALSE(ignoredClose.isAccepted()) << "Qt must not close the window by itself";
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(only({WM_CLOSE}).size(), 0u) << "posted, not sent from inside Qt";

  drain();
  EXPECT_EQ(only({WM_CLOSE}).size(), 1u);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(only({WM_DESTROY}).size(), 1u);
  standin::runPlatformEvents();
  EXPECT_TRUE(watched.isNull()) << "the widget goes with the window";
}

TEST_F(WindowMessages, WindowDestroyedFromItsOwnInputHandlerIsSafe) {
  QWidget* frame = show();
  ASSERT_NE(frame, nullptr);
  QPointer<QWidget> watched = frame;
  // Installed after show(), so that a WM_SIZE from showing cannot destroy the window before the
  // resize under test.
  reaction() = [](HWND w, UINT m, WPARAM, LPARAM) {
    if (m == WM_SIZE) DestroyWindow(w);
  };
  frame->resize(300, 200);  // WM_SIZE is sent from inside Qt's resize handling
  standin::runPlatformEvents();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(watched.isNull());
}
