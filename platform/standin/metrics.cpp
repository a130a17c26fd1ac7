// System metrics and the device resolution of the stand-in: what the toolkit
// reports of its screen, a test's own screen in its place, and Windows'
// classic values for what neither gives.

#include "platform/standin/toolkit.h"
#include "platform/standin/window.h"
#include "platform/testing.h"

namespace {

int screenOverrideWidth = 0;  // 0: ask the toolkit
int screenOverrideHeight = 0;
int dpiOverrideX = 0;
int dpiOverrideY = 0;

// Without a display: a common screen, and what Windows' classic look has.
constexpr int defaultScreenWidth = 1920;
constexpr int defaultScreenHeight = 1080;
constexpr int defaultScrollBarExtent = 17;
constexpr int defaultMenuBarHeight = 19;
constexpr int defaultCaptionHeight = 23;
constexpr int defaultDpi = 96;

bool overridden() {
  return screenOverrideWidth > 0 && screenOverrideHeight > 0;
}

struct ScreenSize {
  int width;
  int height;
};

ScreenSize screenSize() {
  if (overridden()) return {screenOverrideWidth, screenOverrideHeight};
  const standin::ScreenMetrics m = standin::toolkit().screenMetrics();
  if (m.width > 0 && m.height > 0) return {m.width, m.height};
  return {defaultScreenWidth, defaultScreenHeight};
}

int orDefault(int value, int fallback) {
  return value > 0 ? value : fallback;
}

// The work area: the screen without the desktop's panels.
ScreenSize fullScreen() {
  if (overridden()) return screenSize();
  const RECT area = standin::availableScreenArea();
  return {area.right - area.left, area.bottom - area.top};
}

int captionHeight() {
  return orDefault(standin::toolkit().screenMetrics().captionHeight, defaultCaptionHeight);
}

}  // namespace

namespace standin {

RECT availableScreenArea() {
  if (overridden()) return RECT{0, 0, screenOverrideWidth, screenOverrideHeight};
  const RECT r = toolkit().screenMetrics().workArea;
  if (r.right > r.left && r.bottom > r.top) return r;
  const ScreenSize size = screenSize();
  return RECT{0, 0, size.width, size.height};
}

void setScreenSize(int width, int height) {
  screenOverrideWidth = width;
  screenOverrideHeight = height;
}

void setDeviceResolution(int dpiX, int dpiY) {
  dpiOverrideX = dpiX;
  dpiOverrideY = dpiY;
}

int deviceResolution(bool horizontal) {
  const int chosen = horizontal ? dpiOverrideX : dpiOverrideY;
  if (chosen > 0) return chosen;
  const ScreenMetrics m = toolkit().screenMetrics();
  const int dpi = horizontal ? m.dpiX : m.dpiY;
  return dpi >= 1 && dpi <= 10000 ? dpi : defaultDpi;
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
      return orDefault(standin::toolkit().screenMetrics().scrollBarExtent, defaultScrollBarExtent);
    case SM_CYMENU:
      return orDefault(standin::toolkit().screenMetrics().menuBarHeight, defaultMenuBarHeight);
    case SM_CYCAPTION:
      return captionHeight();
    default:
      return 0;
  }
}
