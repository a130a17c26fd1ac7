// USER32 stand-in: window classes, windows and the message queue, and the
// input a toolkit feeds into them.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/standin/gdi_objects.h"
#include "platform/standin/dialog_model.h"
#include "platform/standin/toolkit.h"
#include "platform/standin/window.h"
#include "platform/testing.h"

namespace {

struct WindowClass {
  WNDCLASSA wc;
  std::string name;
  std::string menuName;
};

struct QueuedMessage {
  MSG msg;
  bool typed = false;  // a key message from the keyboard, with what it typed
  std::string chars;
};

struct KeyMessage {
  bool valid = false;
  MSG msg{};
  std::string chars;
};

struct UserState {
  std::map<std::string, WindowClass> classes;
  std::deque<QueuedMessage> queue;
  bool quitPosted = false;
  int quitCode = 0;
  KeyMessage lastKey;      // the key message most recently taken from the queue
  // The keys held down, as of the key messages taken from the queue
  // (GetKeyState).
  bool keyDown[256] = {};
  HWND capture = nullptr;  // the window that gets the mouse (SetCapture)
  standin::WaitHandler waitHandler;
  standin::IdleHandler idleHandler;
  standin::RefreshHandler refreshHandler;
  // The display's next refresh, in seconds of the performance counter (or
  // the millisecond clock without one), once the first wait has set it.
  bool refreshStarted = false;
  double nextRefresh = 0.0;
};

UserState& state() {
  static UserState s;
  return s;
}

// A message's time: milliseconds since the stand-in first needed one.
DWORD messageTime() {
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count());
}

bool live(HWND window) {
  return standin::isLiveWindow(window);
}

// A dialog's own records have no procedure: the toolkit paints the dialog,
// and they are never sent WM_PAINT.
HWND firstInvalidWindow() {
  for (const auto& w : standin::allWindows())
    if (!w->destroyed && w->hasInvalid && w->proc) return w.get();
  return nullptr;
}

bool matches(const MSG& m, HWND window, UINT filterMin, UINT filterMax) {
  if (window && m.hwnd != window) return false;
  if (filterMin == 0 && filterMax == 0) return true;
  return m.message >= filterMin && m.message <= filterMax;
}

bool sameMessage(const MSG& a, const MSG& b) {
  return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam &&
         a.lParam == b.lParam && a.time == b.time;
}

// What a key typed when nothing recorded it (a key message the program
// posted itself): the unshifted character of the key, as with no modifiers.
std::string charsOfKey(WPARAM key) {
  if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key - 'A' + 'a'));
  if (key >= '0' && key <= '9') return std::string(1, static_cast<char>(key));
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
    return std::string(1, static_cast<char>('0' + key - VK_NUMPAD0));
  switch (key) {
    case VK_SPACE:
      return " ";
    case VK_RETURN:
      return "\r";
    case VK_ESCAPE:
      return "\x1b";
    case VK_BACK:
      return "\b";
    case VK_TAB:
      return "\t";
    case VK_MULTIPLY:
      return "*";
    case VK_ADD:
      return "+";
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
      return "-";
    case VK_DIVIDE:
    case VK_OEM_2:
      return "/";
    case VK_DECIMAL:
    case VK_OEM_PERIOD:
      return ".";
    case VK_OEM_PLUS:
      return "=";
    case VK_OEM_COMMA:
      return ",";
    default:
      return "";
  }
}

// The default frame for CW_USEDEFAULT: two thirds of the free part of the
// screen, in its middle.
void placeDefault(HWND window, bool size, bool place) {
  const RECT area = standin::availableScreenArea();
  const int areaWidth = area.right - area.left;
  const int areaHeight = area.bottom - area.top;
  if (size) {
    window->width = std::max(areaWidth * 2 / 3, 1);
    window->height = std::max(areaHeight * 2 / 3, 1);
  }
  if (place) {
    window->x = area.left + (areaWidth - window->width) / 2;
    window->y = area.top + (areaHeight - window->height) / 2;
  }
}

// While the user keeps a menu open or a scroll bar's button down, Windows
// runs a loop of its own inside the call that began it, and the program's
// loop (its frame steps) waits until that ends. The toolkit's loop stands in
// for it here; like Windows' it keeps the windows painted meanwhile.
void holdWhileInModalLoop() {
  while (standin::toolkit().inModalLoop()) {
    if (HWND invalid = firstInvalidWindow()) invalid->proc(invalid, WM_PAINT, 0, 0);
    standin::toolkit().waitForEvents(50);
  }
}

}  // namespace

namespace standin {

void runPlatformEvents() {
  toolkit().processEvents();
}

void resetWindows() {
  UserState& s = state();
  forgetModelessDialogs();
  for (auto& w : allWindows()) {
    if (!w->destroyed) toolkit().forgetWindow(w.get());
    w->destroyed = true;
    w->client = Surface();  // the record stays; its pixels need not
  }
  s.classes.clear();
  s.queue.clear();
  s.quitPosted = false;
  s.quitCode = 0;
  s.lastKey = KeyMessage{};
  s.capture = nullptr;
  keepNoSurfaceForHiddenWindows(false);
}

void setWaitHandler(WaitHandler handler) {
  state().waitHandler = std::move(handler);
}

void setIdleHandler(IdleHandler handler) {
  state().idleHandler = std::move(handler);
}

void setRefreshHandler(RefreshHandler handler) {
  state().refreshHandler = std::move(handler);
}

void forgetRefreshes() {
  state().refreshStarted = false;
}

}  // namespace standin

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  WindowClass c{*wc, wc->lpszClassName, wc->lpszMenuName ? wc->lpszMenuName : ""};
  auto [it, inserted] = state().classes.emplace(c.name, c);
  if (!inserted) return 0;
  it->second.wc.lpszClassName = it->second.name.c_str();
  it->second.wc.lpszMenuName = it->second.menuName.empty() ? nullptr : it->second.menuName.c_str();
  return static_cast<ATOM>(state().classes.size());
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND, HMENU menu, HINSTANCE instance, LPVOID) {
  if (!className) return nullptr;
  auto it = state().classes.find(className);
  if (it == state().classes.end()) return nullptr;
  const WNDCLASSA& wc = it->second.wc;
  // A captioned window is meant for the screen: what its WM_CREATE reads of
  // the screen must be that screen's, so the display opens now (where it can).
  if (style & WS_CAPTION) standin::toolkit().openDisplay();

  auto record = std::make_unique<HWND__>();
  HWND window = record.get();
  window->className = className;
  window->caption = windowName ? windowName : "";
  window->proc = wc.lpfnWndProc;
  window->style = style;
  window->classStyle = wc.style;
  window->background = wc.hbrBackground;
  window->menu = menu ? menu : (wc.lpszMenuName ? LoadMenuA(instance, wc.lpszMenuName) : nullptr);
  window->instance = instance;

  window->x = x;
  window->y = y;
  window->width = std::max(width, 0);
  window->height = std::max(height, 0);
  window->defaultPlace = x == CW_USEDEFAULT;
  placeDefault(window, width == CW_USEDEFAULT, x == CW_USEDEFAULT);
  int clientWidth = window->width;
  int clientHeight = window->height;
  if (style & WS_VSCROLL) clientWidth -= GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) clientHeight -= GetSystemMetrics(SM_CYHSCROLL);
  if (window->menu) clientHeight -= GetSystemMetrics(SM_CYMENU);
  standin::setClientSurfaceSize(window, clientWidth, clientHeight);
  standin::allWindows().push_back(std::move(record));

  if (window->proc(window, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  window->created = true;
  if (window->destroyed) return window;
  // Win32 sends an overlapped window its first WM_SIZE from ShowWindow;
  // pop-ups get theirs now.
  if (style & WS_POPUP) {
    window->proc(window, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(window->clientWidth, window->clientHeight));
  } else {
    window->needSize = true;
  }
  standin::invalidate(window, nullptr, true);
  if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
  return window;
}

BOOL IsWindow(HWND window) {
  return live(window) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND window, int showMode) {
  if (!live(window)) return FALSE;
  const BOOL wasVisible = window->visible ? TRUE : FALSE;
  window->visible = showMode != SW_HIDE;
  if (window->visible || window->shown) standin::toolkit().showWindow(window, showMode);
  if (window->visible && !wasVisible) {
    // Showing erases the background at once and leaves the paint for later.
    standin::invalidate(window, nullptr, false);
    window->eraseBackground = false;
    HDC dc = GetDC(window);
    window->proc(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(window, dc);
  }
  if (window->visible && window->needSize && live(window)) {
    window->needSize = false;
    window->proc(window, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(window->clientWidth, window->clientHeight));
  }
  return wasVisible;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                  UINT flags) {
  if (!live(window)) return FALSE;
  if (!(flags & SWP_NOMOVE)) {
    window->x = x;
    window->y = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    window->width = std::max(width, 0);
    window->height = std::max(height, 0);
  }
  if (window->shown)
    standin::toolkit().placeFrame(window, !(flags & SWP_NOZORDER) && insertAfter == HWND_TOP);
  return TRUE;
}

LONG GetWindowLongA(HWND window, int index) {
  if (!live(window) || index != GWL_STYLE) return 0;
  return static_cast<LONG>(window->style);
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
  if (!live(window) || index != GWL_STYLE) return 0;
  const LONG previous = static_cast<LONG>(window->style);
  window->style = static_cast<DWORD>(value);
  return previous;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  if (!SetWindowPos(window, HWND_TOP, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE))
    return FALSE;
  if (repaint) standin::invalidate(window, nullptr, true);
  return TRUE;
}

BOOL UpdateWindow(HWND window) {
  if (!live(window)) return FALSE;
  if (window->hasInvalid) window->proc(window, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (!window) {
    for (const auto& w : standin::allWindows())
      if (!w->destroyed) standin::invalidate(w.get(), nullptr, erase != FALSE);
    return TRUE;
  }
  if (!live(window)) return FALSE;
  standin::invalidate(window, rect, erase != FALSE);
  return TRUE;
}

BOOL DestroyWindow(HWND window) {
  if (!live(window)) return FALSE;
  if (standin::destroyModelessDialog(window)) return TRUE;
  if (window->shown) standin::toolkit().showWindow(window, SW_HIDE);
  window->proc(window, WM_DESTROY, 0, 0);
  window->proc(window, WM_NCDESTROY, 0, 0);
  window->destroyed = true;
  window->visible = false;
  window->hasInvalid = false;
  window->client = standin::Surface();  // nothing draws into a destroyed window
  if (state().capture == window) state().capture = nullptr;
  standin::toolkit().forgetWindow(window);
  auto& q = state().queue;
  q.erase(std::remove_if(q.begin(), q.end(),
                         [&](const QueuedMessage& m) { return m.msg.hwnd == window; }),
          q.end());
  return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return standin::eraseWithClassBrush(window, reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    default:
      return 0;
  }
}

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= 256) return 0;
  return state().keyDown[virtualKey] ? static_cast<SHORT>(0x8000) : 0;
}

BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
  if (!msg) return FALSE;
  for (;;) {
    standin::toolkit().processEvents();
    holdWhileInModalLoop();
    UserState& s = state();
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
      if (!matches(it->msg, window, filterMin, filterMax)) continue;
      *msg = it->msg;
      if (it->typed) s.lastKey = KeyMessage{true, it->msg, it->chars};
      if ((removeMessage & PM_REMOVE) && it->typed && it->msg.wParam < 256) {
        const UINT m = it->msg.message;
        if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) s.keyDown[it->msg.wParam] = true;
        if (m == WM_KEYUP || m == WM_SYSKEYUP) s.keyDown[it->msg.wParam] = false;
      }
      if (removeMessage & PM_REMOVE) s.queue.erase(it);
      return TRUE;
    }
    if (s.quitPosted && (filterMin == 0 && filterMax == 0)) {
      *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, 0, {0, 0}};
      if (removeMessage & PM_REMOVE) s.quitPosted = false;
      return TRUE;
    }
    if (HWND invalid = firstInvalidWindow()) {
      MSG paint{invalid, WM_PAINT, 0, 0, 0, {0, 0}};
      if (matches(paint, window, filterMin, filterMax)) {
        *msg = paint;
        return TRUE;
      }
    }
    // Nothing waits: the moment a program's loop decides between a frame
    // step and a wait.
    if (s.idleHandler) s.idleHandler();
    if (!standin::toolkit().idle()) return FALSE;
  }
}

// Returns once something is there for PeekMessage to find: at once when it
// already is, else after the toolkit has had an event (which may or may not
// have brought a message; the caller looks again either way).
BOOL WaitMessage() {
  UserState& s = state();
  if (s.waitHandler) {
    s.waitHandler();
    return TRUE;
  }
  standin::toolkit().processEvents();
  if (!s.queue.empty() || s.quitPosted || firstInvalidWindow()) return TRUE;
  standin::toolkit().waitForEvents(-1);
  return TRUE;
}

namespace {

// Now, in seconds, on the clock the FrameTimer reads, fake time included.
double refreshClock() {
  LARGE_INTEGER frequency, count;
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0 &&
      QueryPerformanceCounter(&count))
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
  return millisecondClock() * 0.001;
}

bool messageWaiting() {
  const UserState& s = state();
  return !s.queue.empty() || s.quitPosted || firstInvalidWindow() != nullptr;
}

}  // namespace

bool waitForDisplayRefresh() {
  const double period = standin::toolkit().refreshPeriod();
  if (!(period > 0.0)) return true;
  UserState& s = state();
  double now = refreshClock();
  // The first wait, or one after the clock went backwards (fake time
  // started again): the refreshes run from now.
  if (!s.refreshStarted || s.nextRefresh - now > 2.0 * period) {
    s.refreshStarted = true;
    s.nextRefresh = now + period;
  }
  for (;;) {
    if (now >= s.nextRefresh) {
      // The next refresh is the first one still to come in the same rhythm:
      // a frame that took longer than a period skips those it missed.
      s.nextRefresh += period * (std::floor((now - s.nextRefresh) / period) + 1.0);
      if (s.refreshHandler) s.refreshHandler();
      return true;
    }
    if (standin::fakeTimeInUse()) {
      // Fake time passes at once: straight to the refresh.
      standin::advanceFakeTime(s.nextRefresh - now);
    } else {
      standin::toolkit().processEvents();
      if (messageWaiting()) return false;
      standin::toolkit().waitForEvents(
          static_cast<int>(std::ceil((s.nextRefresh - now) * 1000.0)));
      if (messageWaiting()) return false;
    }
    now = refreshClock();
  }
}

HWND SetCapture(HWND window) {
  UserState& s = state();
  const HWND previous = s.capture;
  if (!live(window)) return previous;
  s.capture = window;
  if (previous && previous != window && live(previous))
    SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return previous;
}

BOOL ReleaseCapture() {
  UserState& s = state();
  const HWND previous = s.capture;
  s.capture = nullptr;
  if (previous && live(previous)) SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  return state().capture;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  if (!live(msg->hwnd)) return FALSE;
  UserState& s = state();
  const std::string chars = s.lastKey.valid && sameMessage(s.lastKey.msg, *msg)
                                ? s.lastKey.chars
                                : charsOfKey(msg->wParam);
  const UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  // The characters come next, before anything else waiting.
  for (auto c = chars.rbegin(); c != chars.rend(); ++c)
    s.queue.push_front({MSG{msg->hwnd, charMessage, static_cast<unsigned char>(*c), msg->lParam,
                            msg->time, msg->pt},
                        false,
                        {}});
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !live(msg->hwnd) || !msg->hwnd->proc) return 0;
  return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !live(window)) return FALSE;
  state().queue.push_back({MSG{window, message, wParam, lParam, messageTime(), {0, 0}}, false, {}});
  return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!live(window) || !window->proc) return 0;
  return window->proc(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  state().quitPosted = true;
  state().quitCode = exitCode;
}

// Standard icons and cursors need no pixels here: the toolkit gives the
// window its own; any non-null handle tells the program that loading worked.
HICON LoadIconA(HINSTANCE, LPCSTR) {
  static int standardIcon;
  return reinterpret_cast<HICON>(&standardIcon);
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR) {
  static int standardCursor;
  return reinterpret_cast<HCURSOR>(&standardCursor);
}

HINSTANCE GetModuleHandleA(LPCSTR moduleName) {
  static int program;
  return moduleName ? nullptr : reinterpret_cast<HINSTANCE>(&program);
}

// --- input from the toolkit ---

namespace standin::feed {

void key(HWND window, UINT message, WPARAM virtualKey, LPARAM flags, const std::string& typed) {
  if (!live(window)) return;
  state().queue.push_back(
      {MSG{window, message, virtualKey, flags, messageTime(), {0, 0}}, true, typed});
}

void mouse(HWND window, UINT message, WPARAM keys, int x, int y) {
  if (live(window)) PostMessageA(window, message, keys, MAKELPARAM(x, y));
}

void wheel(HWND window, int delta, WPARAM keys, int x, int y) {
  if (live(window))
    PostMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(delta)),
                 MAKELPARAM(x, y));
}

void menuCommand(HWND window, UINT id) {
  if (live(window)) PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void closeRequest(HWND window) {
  if (live(window)) PostMessageA(window, WM_CLOSE, 0, 0);
}

void frameMoved(HWND window, int x, int y, int width, int height) {
  if (!live(window)) return;
  window->x = x;
  window->y = y;
  window->width = std::max(width, 0);
  window->height = std::max(height, 0);
}

void clientResized(HWND window, int width, int height, bool maximized) {
  if (!live(window)) return;
  window->maximized = maximized;
  const int oldW = window->clientWidth, oldH = window->clientHeight;
  if (width == oldW && height == oldH) return;
  setClientSurfaceSize(window, width, height);
  // Still being shown for the first time: ShowWindow sends the first WM_SIZE.
  if (window->needSize) return;
  const bool wider = width != oldW && (window->classStyle & CS_HREDRAW);
  const bool taller = height != oldH && (window->classStyle & CS_VREDRAW);
  if (wider || taller) {
    invalidate(window, nullptr, true);
  } else {
    // Only what the new size uncovered needs painting.
    const RECT right{oldW, 0, width, height}, bottom{0, oldH, width, height};
    invalidate(window, &right, true);
    invalidate(window, &bottom, true);
  }
  SendMessageA(window, WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
               MAKELPARAM(width, height));
}

void exposed(HWND window, const RECT& area) {
  if (live(window)) invalidate(window, &area, true);
}

void scroll(HWND window, int bar, int code, int position) {
  if (!live(window) || (bar != SB_HORZ && bar != SB_VERT)) return;
  SendMessageA(window, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, position), 0);
}

}  // namespace standin::feed
