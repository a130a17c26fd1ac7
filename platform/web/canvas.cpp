// The page's window: its caption, the client area on the canvas, and the
// screen's metrics as the browser reports them.

#include <emscripten.h>

#include <algorithm>

#include "platform/web/web_layer.h"

// clang-format off
EM_JS(void, jsSetCaption, (const char* text), { SpirelleUI.setCaption(UTF8ToString(text)); });
EM_JS(void, jsClientSize, (int* out), {
  const s = SpirelleUI.clientSize();
  HEAP32[out >> 2] = s[0];
  HEAP32[(out >> 2) + 1] = s[1];
});
// The screen in device pixels, and the device pixels to a CSS pixel (times
// 1000).
EM_JS(void, jsScreen, (int* out), {
  const v = [screen.width, screen.height, screen.availWidth, screen.availHeight];
  // A browser window can be larger than what the screen reports (a zoomed
  // page, a headless browser): the surface must still cover the page.
  v[0] = Math.max(v[0], innerWidth); v[1] = Math.max(v[1], innerHeight);
  v[2] = Math.max(v[2], innerWidth); v[3] = Math.max(v[3], innerHeight);
  const scale = SpirelleUI.scale();
  for (let i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = Math.ceil(v[i] * scale) | 0;
  HEAP32[(out >> 2) + 4] = Math.round(scale * 1000) | 0;
});
EM_JS(void, jsPresent, (const void* pixels, int width, int height, int top, int bottom), {
  SpirelleUI.present(HEAPU8.buffer, pixels, width, height, top, bottom);
});
EM_JS(void, jsShowSecond, (const char* caption), {
  SpirelleUI.showSecond(UTF8ToString(caption));
});
EM_JS(void, jsHideSecond, (), { SpirelleUI.hideSecond(); });
EM_JS(void, jsFullScreen, (int on), { SpirelleUI.fullScreen(on !== 0); });
EM_JS(void, jsSecondClientSize, (int* out), {
  const s = SpirelleUI.secondClientSize();
  HEAP32[out >> 2] = s[0];
  HEAP32[(out >> 2) + 1] = s[1];
});
EM_JS(void, jsPresentSecond, (const void* pixels, int width, int height, int top, int bottom), {
  SpirelleUI.presentSecond(HEAPU8.buffer, pixels, width, height, top, bottom);
});
// clang-format on

namespace standin::page {
namespace {

// The window that the page shows: the program's first top-level window;
// and a second one shown beside it.
HWND thePageWindow = nullptr;
HWND theSecondWindow = nullptr;

// Shows the rows drawn since the last time, converted to the canvas's byte
// order: one pass over the changed rows, none in JavaScript.
void present(HWND window, bool second) {
  ShownWindow& shown = *window->shown;
  const Surface& client = window->client;
  const int w = std::min(window->clientWidth, client.width());
  const int h = std::min(window->clientHeight, client.height());
  const bool resized = w != shown.width || h != shown.height;
  if (resized) {
    shown.width = w;
    shown.height = h;
    shown.rgba.assign(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0), 0xFFFFFFFFu);
    shown.dirtyTop = 0;
    shown.dirtyBottom = h;
  }
  const int top = std::max(shown.dirtyTop, 0);
  const int bottom = std::min(shown.dirtyBottom, h);
  shown.dirtyTop = INT_MAX;
  shown.dirtyBottom = 0;
  if (client.empty() || w <= 0 || h <= 0 || (top >= bottom && !resized)) return;
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* from = client.row(y);
    std::uint32_t* to = shown.rgba.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = from[x];  // 0xAARRGGBB: bytes B, G, R, A
      to[x] = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    }
  }
  if (second)
    jsPresentSecond(shown.rgba.data(), w, h, top, std::max(top, bottom));
  else
    jsPresent(shown.rgba.data(), w, h, top, std::max(top, bottom));
}

}  // namespace

HWND pageWindow() { return thePageWindow; }

HWND shownWindow() {
  return isLiveWindow(thePageWindow) && thePageWindow->shown ? thePageWindow : nullptr;
}

HWND secondWindow() {
  return isLiveWindow(theSecondWindow) && theSecondWindow->shown ? theSecondWindow : nullptr;
}

void presentShown() {
  if (HWND window = shownWindow()) present(window, false);
  if (HWND window = secondWindow()) present(window, true);
}

ScreenMetrics screenMetrics() {
  int s[5] = {0, 0, 0, 0, 1000};
  jsScreen(s);
  const int scale = std::clamp(s[4], 250, 16000);  // per thousand
  const auto device = [scale](int cssPixels) { return (cssPixels * scale + 500) / 1000; };
  ScreenMetrics m;
  m.width = s[0];
  m.height = s[1];
  m.workArea = RECT{0, 0, s[2], s[3]};
  m.dpiX = device(96);  // CSS pixels are 96 to the inch
  m.dpiY = device(96);
  m.scrollBarExtent = device(17);  // as the page's style sheet draws them
  m.menuBarHeight = device(20);
  m.captionHeight = device(22);
  return m;
}

void showWindow(HWND window, int showMode) {
  if (showMode == SW_HIDE || window->shown) return;
  // The first window shown takes the page; one more goes beside it.
  if (isLiveWindow(thePageWindow)) {
    if (window == thePageWindow || secondWindow()) return;
    theSecondWindow = window;
    window->shown = new ShownWindow;
    jsShowSecond(utf8(window->caption).c_str());
    int size[2] = {0, 0};
    jsSecondClientSize(size);
    feed::clientResized(window, size[0], size[1], false);
    return;
  }
  thePageWindow = window;
  window->shown = new ShownWindow;
  jsSetCaption(utf8(window->caption).c_str());
  if (window->menu) showMenuBar(window);
  showScrollBar(window, SB_HORZ);
  showScrollBar(window, SB_VERT);
  int size[2] = {0, 0};
  jsClientSize(size);
  feed::clientResized(window, size[0], size[1], true);
}

void forgetWindow(HWND window) {
  delete window->shown;
  window->shown = nullptr;
  if (window == thePageWindow) thePageWindow = nullptr;
  if (window == theSecondWindow) {
    theSecondWindow = nullptr;
    jsHideSecond();
  }
}

void placeFrame(HWND window) {
  // The page's window without a caption covers the screen: the browser's
  // full screen. The page lays out the rest (a resize follows).
  if (window == thePageWindow) jsFullScreen((window->style & WS_CAPTION) ? 0 : 1);
}

void clientChanged(HWND window, const RECT& area) {
  ShownWindow& shown = *window->shown;
  shown.dirtyTop = std::min<int>(shown.dirtyTop, area.top);
  shown.dirtyBottom = std::max<int>(shown.dirtyBottom, area.bottom);
}

}  // namespace standin::page
