// The stand-in's window records: every window made, its client surface and
// its update region. Below the GDI and the USER parts, which both use them.

#include "platform/standin/window.h"

#include <algorithm>

#include "platform/standin/toolkit.h"
#include "platform/testing.h"

namespace standin {

std::vector<std::unique_ptr<HWND__>>& allWindows() {
  static std::vector<std::unique_ptr<HWND__>> windows;
  return windows;
}

namespace {

bool hiddenWindowsKeepNoSurface = false;

}  // namespace

void keepNoSurfaceForHiddenWindows(bool keepNone) {
  const bool giveBack = hiddenWindowsKeepNoSurface && !keepNone;
  hiddenWindowsKeepNoSurface = keepNone;
  // Hidden windows take their surfaces again, as if just sized.
  if (giveBack)
    for (const auto& w : allWindows())
      if (!w->destroyed && w->client.empty() && w->clientWidth > 0 && w->clientHeight > 0)
        setClientSurfaceSize(w.get(), w->clientWidth, w->clientHeight);
}

bool isLiveWindow(HWND window) {
  if (!window) return false;
  for (const auto& w : allWindows())
    if (w.get() == window) return !w->destroyed;
  return false;
}

void setClientSurfaceSize(HWND window, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  window->clientWidth = width;
  window->clientHeight = height;
  if (hiddenWindowsKeepNoSurface && !window->shown) {
    window->client = Surface();
    return;
  }
  // No screen shows more of a window than the screen's size, and the program
  // draws no more of it than its screen-sized Canvas: a window forced to any
  // size keeps a surface of at most the screen's.
  const int shownWidth = std::min(width, std::max(GetSystemMetrics(SM_CXSCREEN), 1));
  const int shownHeight = std::min(height, std::max(GetSystemMetrics(SM_CYSCREEN), 1));
  Surface surface = Surface::make(std::max(shownWidth, 1), std::max(shownHeight, 1), 0xFFFFFFFF);
  surface.copyFrom(window->client);
  window->client = std::move(surface);
}

void clientSurfaceChanged(HWND window, const RECT& area) {
  if (window->shown) toolkit().clientChanged(window, area);
}

void invalidate(HWND window, const RECT* rect, bool erase) {
  RECT r = rect ? *rect : RECT{0, 0, window->clientWidth, window->clientHeight};
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, window->clientWidth);
  r.bottom = std::min<LONG>(r.bottom, window->clientHeight);
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (window->hasInvalid) {
    window->invalid.left = std::min(window->invalid.left, r.left);
    window->invalid.top = std::min(window->invalid.top, r.top);
    window->invalid.right = std::max(window->invalid.right, r.right);
    window->invalid.bottom = std::max(window->invalid.bottom, r.bottom);
  } else {
    window->invalid = r;
    window->hasInvalid = true;
  }
  if (erase) window->eraseBackground = true;
}

}  // namespace standin
