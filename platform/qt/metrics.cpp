// What the Qt layer tells the stand-in about the screen: its size, work area
// and resolution, and the sizes of the style's scroll bars, menu bar and
// caption. Zeros where there is no Qt application.

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStyle>

#include "platform/qt/qt_layer.h"

namespace {

QStyle* widgetStyle() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style()
                                                                   : nullptr;
}

// The height of a one-line menu bar as the style draws it, measured once per
// style.
int menuBarHeight(QStyle* style) {
  static QPointer<QStyle> measuredFor;
  static int height = 0;
  if (measuredFor != style) {
    QMenuBar bar;
    bar.setNativeMenuBar(false);
    bar.addMenu("File");
    height = bar.sizeHint().height();
    measuredFor = style;
  }
  return height;
}

// A resolution the core can use, or 0 for its default.
int dotsPerInch(double dpi) {
  return dpi >= 1 && dpi <= 10000 ? static_cast<int>(dpi) : 0;
}

}  // namespace

namespace standin::qt {

ScreenMetrics screenMetrics() {
  ScreenMetrics m;
  // Everything in device pixels, as Windows tells a DPI-aware program: with
  // a scale factor of 2 the screen has twice the pixels each way, at twice
  // the resolution, and the bars are twice as thick.
  qreal scale = 1.0;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      if (screen->devicePixelRatio() > 0) scale = screen->devicePixelRatio();
      const QSize size = screen->size();
      if (size.width() > 0 && size.height() > 0) {
        m.width = qRound(size.width() * scale);
        m.height = qRound(size.height() * scale);
      }
      const QRect r = screen->availableGeometry();
      if (r.width() > 0 && r.height() > 0)
        m.workArea =
            RECT{qRound(r.left() * scale), qRound(r.top() * scale),
                 qRound((r.left() + r.width()) * scale), qRound((r.top() + r.height()) * scale)};
      m.dpiX = dotsPerInch(screen->logicalDotsPerInchX() * scale);
      m.dpiY = dotsPerInch(screen->logicalDotsPerInchY() * scale);
    }
  }
  if (QStyle* style = widgetStyle()) {
    m.scrollBarExtent = qRound(style->pixelMetric(QStyle::PM_ScrollBarExtent) * scale);
    m.captionHeight = qRound(style->pixelMetric(QStyle::PM_TitleBarHeight) * scale);
    m.menuBarHeight = qRound(menuBarHeight(style) * scale);
  }
  return m;
}

}  // namespace standin::qt
