// System metrics of the stand-in.

#include <QGuiApplication>
#include <QScreen>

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

// Fixed until they are read from the Qt style.
constexpr int scrollBarExtent = 17;
constexpr int menuBarHeight = 19;
constexpr int captionHeight = 23;

}  // namespace

namespace standin {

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
      return screenSize().width;
    case SM_CYFULLSCREEN:
      return screenSize().height - captionHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return scrollBarExtent;
    case SM_CYMENU:
      return menuBarHeight;
    case SM_CYCAPTION:
      return captionHeight;
    default:
      return 0;
  }
}
