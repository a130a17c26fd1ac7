// The Qt application under the stand-in's windows: made on demand, pumped by
// PeekMessage, and absent where there is no display to show anything on.

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/qt_layer.h"

namespace {

int handlerDepth = 0;

// Qt's platforms without a window manager (offscreen, the tests' and the
// fuzzer's) warn of a size hint they cannot pass on every time a window is
// shown; that is known and harmless. Everything else goes where it went.
QtMessageHandler previousHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg &&
      message == QLatin1String("This plugin does not support propagateSizeHints()"))
    return;
  if (previousHandler)
    previousHandler(type, context, message);
  else
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

bool hasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Without one of these Qt cannot open a platform and would end the process.
bool displayAvailable() {
  return hasEnvironment("QT_QPA_PLATFORM") || hasEnvironment("DISPLAY") ||
         hasEnvironment("WAYLAND_DISPLAY");
}

}  // namespace

namespace standin::qt {

InsideQtHandler::InsideQtHandler() {
  ++handlerDepth;
}
InsideQtHandler::~InsideQtHandler() {
  --handlerDepth;
}
int InsideQtHandler::depth() {
  return handlerDepth;
}

QApplication* application(bool create) {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return app;
  // A plain Core or Gui application made by someone else cannot have widgets.
  if (QCoreApplication::instance() || !create) return nullptr;
  if (!displayAvailable()) {
    static bool told = false;
    if (!told)
      std::fprintf(stderr, "No display (DISPLAY or WAYLAND_DISPLAY): windows stay hidden.\n");
    told = true;
    return nullptr;
  }
  static int argc = 1;
  static char name[] = "spirelle";
  static char* argv[] = {name, nullptr};
  // Lives until the process ends, like the program's connection to Windows.
  previousHandler = qInstallMessageHandler(quietHandler);
  auto* app = new QApplication(argc, argv);
  app->setQuitOnLastWindowClosed(false);
  // Qt takes the process locale from the environment; a Win32 program's C
  // runtime starts in the "C" locale and keeps it, so numbers it prints read
  // "0.300" in every language, never "0,300".
  std::setlocale(LC_NUMERIC, "C");
  return app;
}

void pumpEvents() {
  if (!QCoreApplication::instance()) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Outside an event loop Qt keeps deleteLater()'d widgets; they may go now,
  // unless a Qt handler of theirs is still on the stack.
  if (InsideQtHandler::depth() == 0)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void waitForEvents(int milliseconds) {
  if (!QCoreApplication::instance()) return;
  // A timer of our own ends the wait when nothing else does.
  QTimer timer;
  if (milliseconds >= 0) {
    // To the millisecond: the wait for a refresh ends on time.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(milliseconds);
  }
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double refreshPeriod() {
  double rate = 0.0;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (const QScreen* screen = QGuiApplication::primaryScreen()) rate = screen->refreshRate();
  // A screen that reports nothing sensible refreshes as most do.
  return 1.0 / (rate >= 30.0 && rate <= 500.0 ? rate : 60.0);
}

}  // namespace standin::qt
