// The page's input queue: keys, mouse buttons and moves, the wheel, menu
// commands, scroll-bar requests and size changes, fed to the core as the
// messages Windows would send.

#include <emscripten.h>

#include <algorithm>
#include <cstdint>

#include "platform/web/web_layer.h"
#include "text/utf8.h"

// clang-format off
// One queued input event into out[0..3]; 0 when none waits.
EM_JS(int, jsTakeEvent, (int* out), {
  const e = SpirelleUI.takeEvent();
  if (!e) return 0;
  for (let i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = e[i] | 0;
  return 1;
});
// clang-format on

namespace standin::page {
namespace {

// Event kinds of the page's queue.
enum : int {
  evChar = 1,
  evButton = 2,
  evCommand = 3,
  evScroll = 4,
  evSize = 5,
  evMove = 6,
  evWheel = 7,
  evClose = 8
};
// Added to the kind of the second window's events.
constexpr int secondWindowEvent = 0x100;

// Input has been handed to the core since the program last waited: the
// program must look at its state again before it may sleep.
bool deliveredSinceWait = false;

void deliver(const int (&e)[4]) {
  deliveredSinceWait = true;
  HWND window = e[0] & secondWindowEvent ? secondWindow() : pageWindow();
  if (!isLiveWindow(window)) return;
  switch (e[0] & 0xFF) {
    case evChar: {
      // The page sends what the key typed; the core's TranslateMessage makes
      // the WM_CHAR of it, a byte of its UTF-8 each.
      const int c = e[1];
      const WPARAM key = static_cast<WPARAM>(e[2]);
      std::string typed;
      if (c > 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF))
        appendUtf8(typed, static_cast<unsigned>(c));
      // With Ctrl held (e[3] bit 0) around the key.
      const bool control = (e[3] & 1) != 0;
      if (control) feed::key(window, WM_KEYDOWN, VK_CONTROL, 1, "");
      feed::key(window, WM_KEYDOWN, key, 1, typed);
      feed::key(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u), "");
      if (control) feed::key(window, WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u), "");
      break;
    }
    case evButton: {
      static const UINT downOf[] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
      static const UINT upOf[] = {WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
      static const WPARAM keyOf[] = {MK_LBUTTON, MK_MBUTTON, MK_RBUTTON};
      const int button = e[1] & 0xFF;
      if (button > 2) break;
      const bool up = e[1] & 0x100;
      feed::mouse(window, up ? upOf[button] : downOf[button], up ? 0 : keyOf[button], e[2], e[3]);
      break;
    }
    case evMove:
      feed::mouse(window, WM_MOUSEMOVE, static_cast<WPARAM>(e[1]), e[2], e[3]);
      break;
    case evWheel: {
      // The pointer's screen position (the page's corner stands for the
      // screen's), x and y packed in one value.
      const int x = static_cast<std::int16_t>(e[3] & 0xFFFF);
      const int y = static_cast<std::int16_t>((e[3] >> 16) & 0xFFFF);
      feed::wheel(window, e[1], static_cast<WPARAM>(e[2]), x, y);
      break;
    }
    case evCommand:
      feed::menuCommand(window, static_cast<UINT>(e[1]));
      break;
    case evScroll:
      feed::scroll(window, e[1], e[2], e[3]);
      break;
    case evClose:
      feed::closeRequest(window);
      break;
    case evSize:
      feed::clientResized(window, std::max(e[1], 0), std::max(e[2], 0), false);
      break;
    default:
      break;
  }
}

}  // namespace

bool deliverWaiting() {
  int e[4];
  bool any = false;
  while (jsTakeEvent(e)) {
    deliver(e);
    any = true;
  }
  return any;
}

bool takeDelivered() {
  const bool delivered = deliveredSinceWait;
  deliveredSinceWait = false;
  return delivered;
}

}  // namespace standin::page
