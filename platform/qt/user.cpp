// USER32 stand-in: window classes, windows, the message queue, message boxes.

#include <QPainter>
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/qt/gdi_objects.h"
#include "platform/qt/internal.h"
#include "platform/testing.h"

namespace {

// Keeps window classes, windows and posted messages in one shared state and runs the Win32 message
// cycle on it. A class must be registered before a window can be created from it; the window
// copies what it needs from the class. Posted messages wait in the queue until PeekMessageA hands
// them out and DispatchMessageA calls the window's procedure, while SendMessageA calls it
// directly. Quit and paint messages are not queued but made up from flags when no queued message
// matches.
struct WindowClass {
  WNDCLASSA wc;
  std::string name;
  std::string menuName;
};

struct UserState {
  std::map<std::string, WindowClass> classes;
  // Windows are never freed while the program runs, so a stale handle stays
  // safe to look at; destroyed ones are only marked.
  std::vector<std::unique_ptr<HWND__>> windows;
  std::deque<MSG> queue;
  bool quitPosted = false;
  int quitCode = 0;
  standin::MessageBoxHandler messageBoxHandler;
  std::vector<standin::MessageBoxRecord> messageBoxes;
};

UserState& state() {
  static UserState s;
  return s;
}

// Default client size for CW_USEDEFAULT.
constexpr int defaultClientWidth = 800;
constexpr int defaultClientHeight = 600;

bool live(HWND window) {
  if (!window) return false;
  // Only addresses are compared, so the handle passed in is not dereferenced unless it is found in
  // the list.
  for (const auto& w : state().windows)
    if (w.get() == window) return !w->destroyed;
  return false;
}

HWND firstInvalidWindow() {
  for (const auto& w : state().windows)
    if (!w->destroyed && w->hasInvalid) return w.get();
  return nullptr;
}

// A null window accepts messages for any window, and a 0, 0 filter accepts any message. Otherwise
// both ends of the range are included.
bool matches(const MSG& m, HWND window, UINT filterMin, UINT filterMax) {
  if (window && m.hwnd != window) return false;
  if (filterMin == 0 && filterMax == 0) return true;
  return m.message >= filterMin && m.message <= filterMax;
}

}  // namespace

namespace standin {

void setClientSurfaceSize(HWND window, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  window->clientWidth = width;
  window->clientHeight = height;
  // A QImage of zero width or height is null and cannot be painted on, so the surface is at least
  // 1 x 1 even when the client size recorded above is 0. The old picture is kept at the top left
  // and new space is white.
  QImage surface(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  surface.fill(Qt::white);
  if (!window->client.isNull()) {
    QPainter p(&surface);
    p.drawImage(0, 0, window->client);
  }
  window->client = surface;
}

void invalidate(HWND window, const RECT* rect, bool erase) {
  RECT r = rect ? *rect : RECT{0, 0, window->clientWidth, window->clientHeight};
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, window->clientWidth);
  r.bottom = std::min<LONG>(r.bottom, window->clientHeight);
  // An empty rectangle, or one wholly outside the client area, changes nothing, not even the erase
  // flag.
  if (r.right <= r.left || r.bottom <= r.top) return;
  // One bounding rectangle stands for all the damage: (0, 0, 10, 10) followed by (50, 50, 60, 60)
  // becomes (0, 0, 60, 60), including the space between.
  if (window->hasInvalid) {
    window->invalid.left = std::min(window->invalid.left, r.left);
    window->invalid.top = std::min(window->invalid.top, r.top);
    window->invalid.right = std::max(window->invalid.right, r.right);
    window->invalid.bottom = std::max(window->invalid.bottom, r.bottom);
  } else {
    window->invalid = r;
    window->hasInvalid = true;
  }
  // A request to erase is remembered; a later call without it does not take it back.
  if (erase) window->eraseBackground = true;
}

void setMessageBoxHandler(MessageBoxHandler handler) {
  state().messageBoxHandler = std::move(handler);
}

const std::vector<MessageBoxRecord>& messageBoxes() { return state().messageBoxes; }

void clearMessageBoxes() { state().messageBoxes.clear(); }

// Marks windows destroyed without sending them any message. The message box handler and records
// are kept.
void resetWindows() {
  UserState& s = state();
  for (auto& w : s.windows) w->destroyed = true;
  s.classes.clear();
  s.queue.clear();
  s.quitPosted = false;
  s.quitCode = 0;
}

}  // namespace standin

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  WindowClass c{*wc, wc->lpszClassName, wc->lpszMenuName ? wc->lpszMenuName : ""};
  auto [it, inserted] = state().classes.emplace(c.name, c);
  // A name already taken keeps its first registration.
  if (!inserted) return 0;
  // The caller's name buffer may not outlive this call, so the pointer is moved to the map's own
  // string, whose address is stable because map nodes do not move.
  it->second.wc.lpszClassName = it->second.name.c_str();
  return static_cast<ATOM>(state().classes.size());
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int, int,
                     int width, int height, HWND, HMENU menu, HINSTANCE instance, LPVOID) {
  if (!className) return nullptr;
  auto it = state().classes.find(className);
  if (it == state().classes.end()) return nullptr;
  const WNDCLASSA& wc = it->second.wc;

  auto record = std::make_unique<HWND__>();
  HWND window = record.get();
  window->className = className;
  window->caption = windowName ? windowName : "";
  window->proc = wc.lpfnWndProc;
  window->style = style;
  window->classStyle = wc.style;
  window->background = wc.hbrBackground;
  window->menu = menu;
  window->instance = instance;
  const int w = width == CW_USEDEFAULT ? defaultClientWidth : width;
  const int h = height == CW_USEDEFAULT ? defaultClientHeight : height;
  standin::setClientSurfaceSize(window, w, h);
  // The window must be in the list before WM_CREATE, or calls the procedure makes with its handle
  // would find it not live. Moving the unique_ptr leaves the window's address unchanged.
  state().windows.push_back(std::move(record));

  if (window->proc(window, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  window->created = true;
  // The procedure may have destroyed its window during WM_CREATE; then no WM_SIZE or first paint
  // follows.
  if (window->destroyed) return window;
  window->proc(window, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(window->clientWidth, window->clientHeight));
  standin::invalidate(window, nullptr, true);
  return window;
}

BOOL IsWindow(HWND window) { return live(window) ? TRUE : FALSE; }

BOOL DestroyWindow(HWND window) {
  if (!live(window)) return FALSE;
  // Both messages go out while the window still counts as live, so the procedure can still use its
  // handle. Clearing the queue comes last, so that messages posted during these calls go too; a
  // quit posted there survives, as it is a flag and not a queue entry.
  window->proc(window, WM_DESTROY, 0, 0);
  window->proc(window, WM_NCDESTROY, 0, 0);
  window->destroyed = true;
  window->hasInvalid = false;
  auto& q = state().queue;
  q.erase(std::remove_if(q.begin(), q.end(), [&](const MSG& m) { return m.hwnd == window; }),
          q.end());
  return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT: {
      // In Win32 the BeginPaint and EndPaint pair validates the window; without it PeekMessageA
      // would keep reporting WM_PAINT for a program that does not handle it.
      PAINTSTRUCT paint;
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

BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
  standin::pumpPlatformEvents();
  UserState& s = state();
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    if (!matches(*it, window, filterMin, filterMax)) continue;
    *msg = *it;
    // The erase invalidates the iterator, which is why the message is copied first and the loop
    // left at once.
    if (removeMessage & PM_REMOVE) s.queue.erase(it);
    return TRUE;
  }
  // Checked after the queue, so with no filters set, messages already posted are delivered before
  // WM_QUIT.
  if (s.quitPosted && (filterMin == 0 && filterMax == 0)) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, 0, {0, 0}};
    if (removeMessage & PM_REMOVE) s.quitPosted = false;
    return TRUE;
  }
  // Painting comes last. PM_REMOVE has no effect here: the message returns as long as the window's
  // hasInvalid stays set.
  if (HWND invalid = firstInvalidWindow()) {
    MSG paint{invalid, WM_PAINT, 0, 0, 0, {0, 0}};
    if (matches(paint, window, filterMin, filterMax)) {
      *msg = paint;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !live(msg->hwnd)) return 0;
  return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window is accepted: the message is queued for no window, and DispatchMessageA ignores
  // it.
  if (window && !live(window)) return FALSE;
  state().queue.push_back(MSG{window, message, wParam, lParam, 0, {0, 0}});
  return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!live(window)) return 0;
  return window->proc(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  state().quitPosted = true;
  state().quitCode = exitCode;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  standin::MessageBoxRecord record{owner, text ? text : "", caption ? caption : "Error", type};
  state().messageBoxes.push_back(record);
  // The box is recorded before the handler runs, and the handler gets the local record, so it may
  // clear or add to the list. With no handler the answer is IDOK, whatever buttons were asked for.
  if (state().messageBoxHandler) return state().messageBoxHandler(record);
  return IDOK;
}
