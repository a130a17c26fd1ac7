// USER32 stand-in: a window's own scroll bars. The program keeps the say
// over the thumb: the user's clicks and drags arrive as WM_HSCROLL and
// WM_VSCROLL (through the toolkit), and only SetScrollPos moves the thumb
// once the program has answered.

#include <algorithm>

#include "platform/standin/toolkit.h"
#include "platform/standin/window.h"

namespace {

bool validBar(HWND window, int bar) {
  return standin::isLiveWindow(window) && (bar == SB_HORZ || bar == SB_VERT);
}

void show(HWND window, int bar) {
  if (window->shown) standin::toolkit().scrollBarChanged(window, bar);
}

}  // namespace

int SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL) {
  if (!validBar(window, bar)) return FALSE;
  standin::ScrollBarState& s = window->scroll[bar];
  s.minPos = minPos;
  s.maxPos = maxPos;
  s.pos = std::clamp(s.pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
  show(window, bar);
  return TRUE;
}

int SetScrollPos(HWND window, int bar, int pos, BOOL) {
  if (!validBar(window, bar)) return 0;
  standin::ScrollBarState& s = window->scroll[bar];
  const int previous = s.pos;
  s.pos = std::clamp(pos, std::min(s.minPos, s.maxPos), std::max(s.minPos, s.maxPos));
  show(window, bar);
  return previous;
}

int GetScrollPos(HWND window, int bar) {
  return validBar(window, bar) ? window->scroll[bar].pos : 0;
}
