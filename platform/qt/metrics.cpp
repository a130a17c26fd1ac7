// System metrics of the stand-in.

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStyle>

#include "platform/qt/internal.h"
#include "platform/testing.h"

namespace {

int screenOverrideWidth = 0;  // 0: ask Qt
int screenOverrideHeight = 0;

struct ScreenSize {
  int width;
  int height;
};

ScreenSize screenSize() {
  if (screenOverrideWidth > 0 && screenOverrideHeight > 0)
    return {screenOverrideWidth, screenOverrideHeight};
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QSize size = screen->size();
      if (size.width() > 0 && size.height() > 0) return {size.width(), size.height()};
    }
  }
  return {1920, 1080};  // headless, without a Qt application
}

// Without a Qt application: what Windows' classic look has.
constexpr int defaultScrollBarExtent = 17;
constexpr int defaultMenuBarHeight = 19;
constexpr int defaultCaptionHeight = 23;

QStyle* widgetStyle() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style()
                                                                   : nullptr;
}

int scrollBarExtent() {
  const QStyle* style = widgetStyle();
  return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : defaultScrollBarExtent;
}

int captionHeight() {
  const QStyle* style = widgetStyle();
  return style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : defaultCaptionHeight;
}

// The height of a one-line menu bar as the style draws it, measured once per
// style.
int menuBarHeight() {
  QStyle* style = widgetStyle();
  if (!style) return defaultMenuBarHeight;
  static QPointer<QStyle> measuredFor;
  static int height = defaultMenuBarHeight;
  if (measuredFor != style) {
    QMenuBar bar;
    bar.setNativeMenuBar(false);
    bar.addMenu("File");
    height = bar.sizeHint().height();
    measuredFor = style;
  }
  return height;
}

// The work area: the screen without the desktop's panels.
ScreenSize fullScreen() {
  if (screenOverrideWidth > 0 && screenOverrideHeight > 0) return screenSize();
  const RECT area = standin::availableScreenArea();
  return {area.right - area.left, area.bottom - area.top};
}

}  // namespace

namespace standin {

RECT availableScreenArea() {
  if (screenOverrideWidth > 0 && screenOverrideHeight > 0)
    return RECT{0, 0, screenOverrideWidth, screenOverrideHeight};
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect r = screen->availableGeometry();
      if (r.width() > 0 && r.height() > 0)
        return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
  }
  const ScreenSize size = screenSize();
  return RECT{0, 0, size.width, size.height};
}

void setScreenSize(int width, int height) {
  screenOverrideWidth = width;
  screenOverrideHeight = height;
}

}  // namespace standin

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return screenSize().width;
    case SM_CYSCREEN:
      return screenSize().height;
    case SM_CXFULLSCREEN:
      return fullScreen().width;
    case SM_CYFULLSCREEN:
      return fullScreen().height - captionHeight();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return scrollBarExtent();
    case SM_CYMENU:
      return menuBarHeight();
    case SM_CYCAPTION:
      return captionHeight();
    default:
      return 0;
  }
}
