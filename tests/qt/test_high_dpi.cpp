// The stand-in on a screen scaled by 2 (a high-DPI screen, QT_SCALE_FACTOR=2):
// like a DPI-aware Windows program, the program gets device pixels (the
// client surface, the screen, the resolution, the pointer) and its pixels go
// to the screen one to one, so outlines stay one device pixel wide.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

#include "app/program.h"
#include "app/program_context.h"
#include "platform/qt/qt_testing.h"
#include "platform/testing.h"
#include "state/program_state.h"
#include "tests/test_program_support.h"

namespace {

// Before any Qt application exists.
const bool scaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

class HighDpi : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scaled);
    useOneSecondFakeClock();
    window = startProgram();
    ASSERT_NE(window, nullptr);
    program().frame.tumbling = false;
    frameStep(window);
    standin::runPlatformEvents();
  }
  void TearDown() override { resetProgram(); }
  HWND window = nullptr;
};

TEST_F(HighDpi, TheProgramSeesDevicePixelsAndTheRealResolution) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->devicePixelRatio(), 2.0);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 2 * screen->size().width());
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 2 * screen->size().height());
  HDC dc = GetDC(window);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), static_cast<int>(2 * screen->logicalDotsPerInchX()));
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), static_cast<int>(2 * screen->logicalDotsPerInchY()));
  ReleaseDC(window, dc);

  const QWidget* client = standin::clientWidget(window);
  ASSERT_NE(client, nullptr);
  RECT r{0, 0, 0, 0};
  GetClientRect(window, &r);
  EXPECT_EQ(r.right, 2 * client->width());
  EXPECT_EQ(r.bottom, 2 * client->height());
  EXPECT_EQ(program().view.viewer.windowWidth, r.right);
  EXPECT_EQ(program().view.viewer.windowHeight, r.bottom);
}

// What the screen shows of the client area is the program's own pixels, one
// device pixel each: no pixel doubled.
TEST_F(HighDpi, TheClientAreaReachesTheScreenOneToOne) {
  const standin::Image drawn = standin::clientImage(window);
  QWidget* client = standin::clientWidget(window);
  const QPixmap grabbed = client->grab();
  EXPECT_EQ(grabbed.devicePixelRatio(), 2.0);
  const QImage shown = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.width(), drawn.width);
  ASSERT_EQ(shown.height(), drawn.height);
  int differing = 0;
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 0; x < drawn.width; ++x)
      differing += (shown.pixel(x, y) | 0xFF000000u) != (drawn.pixel(x, y) | 0xFF000000u);
  EXPECT_EQ(differing, 0);
  // The ribbon is there to see: black outline pixels with no black right of
  // them are common (a doubled picture would have none).
  int thin = 0;
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 1; x + 1 < drawn.width; ++x)
      thin += (drawn.pixel(x, y) & 0xFFFFFF) == 0 && (drawn.pixel(x - 1, y) & 0xFFFFFF) != 0 &&
              (drawn.pixel(x + 1, y) & 0xFFFFFF) != 0;
  EXPECT_GT(thin, 100);
}

// The pointer comes in device pixels: a middle drag of 20 of Qt's units is a
// drag of 40 pixels.
TEST_F(HighDpi, ThePointerMovesInDevicePixels) {
  QWidget* client = standin::clientWidget(window);
  const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                        QPointF at) {
    QMouseEvent e(type, at, client->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &e);
    standin::runPlatformEvents();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  };
  Viewer expected = program().view.viewer;
  expected.turnInView(-0.0, -0.01 * 40);
  send(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, QPointF(30, 30));
  send(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, QPointF(50, 30));
  send(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, QPointF(50, 30));
  EXPECT_EQ(program().view.viewer.orientation.Z.x, expected.orientation.Z.x);
  EXPECT_EQ(program().view.viewer.orientation.Z.z, expected.orientation.Z.z);
}

}  // namespace
