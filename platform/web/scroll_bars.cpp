// The two scroll bars: the core's scroll state shown by the page (the page
// sends the user's requests back through the input queue).

#include <emscripten.h>

#include "platform/web/web_layer.h"

// clang-format off
EM_JS(void, jsSetScrollBar, (int bar, int min, int max, int pos), {
  SpirelleUI.setScrollBar(bar, min, max, pos);
});
// clang-format on

namespace standin::page {

void showScrollBar(HWND window, int bar) {
  const ScrollBarState& s = window->scroll[bar];
  jsSetScrollBar(bar, s.minPos, s.maxPos, s.pos);
}

}  // namespace standin::page
