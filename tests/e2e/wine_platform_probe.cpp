// Asks the platform the questions the program's code relies on and prints the
// answers, one per line. Built twice, against the real Win32 API (run under
// Wine) and against the Qt stand-in; the two transcripts must be identical.
// Values that legitimately differ between platforms (handles, metrics, sizes)
// are printed only as the relations the program depends on.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

// Messages of the probe's own, from WM_USER up.
constexpr UINT probeMessage = 0x0400;

// Holds only messages that name() knows, plus the WM_QUIT entries drain() adds, since a quit
// request never reaches a window procedure. messages() empties it.
std::vector<std::string> received;  // messages seen by the window procedure
LRESULT sendResult = 0;
// While false, probeProc swallows WM_CLOSE, so the window outlives it.
bool forwardClose = true;
RECT lastPaint{};
RECT lastSize{};

// Null keeps a message out of the transcript; one that should appear there needs a case here.
const char* name(UINT message) {
  switch (message) {
    case WM_CREATE:
      return "WM_CREATE";
    case WM_SIZE:
      return "WM_SIZE";
    case WM_PAINT:
      return "WM_PAINT";
    case WM_ERASEBKGND:
      return "WM_ERASEBKGND";
    case WM_CLOSE:
      return "WM_CLOSE";
    case WM_DESTROY:
      return "WM_DESTROY";
    case WM_NCDESTROY:
      return "WM_NCDESTROY";
    case probeMessage + 1:
      return "posted 1";
    case probeMessage + 2:
      return "posted 2";
    case probeMessage + 3:
      return "sent 3";
    default:
      return nullptr;
  }
}

// Records a message before acting on it, so messages sent from inside a handler are listed after
// the one that caused them.
LRESULT CALLBACK probeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const char* n = name(message)) received.push_back(n);
  switch (message) {
    case WM_SIZE:
      lastSize = RECT{0, 0, LOWORD(lParam), HIWORD(lParam)};
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint validates the window; without it WM_PAINT would keep coming. It also sends
      // WM_ERASEBKGND when an erase is pending, and so nests that message inside this one.
      BeginPaint(window, &ps);
      lastPaint = ps.rcPaint;
      EndPaint(window, &ps);
      return 0;
    }
    case probeMessage + 3:
      // Differs from the 0 that DefWindowProcA gives for a message it doesn't know, so the caller
      // can tell whose result came back.
      return 42;
    case WM_CLOSE:
      if (!forwardClose) return 0;
      break;
    // No PostQuitMessage here: windowLife sends this message by hand to a living window and makes
    // its own quit request later.
    case WM_DESTROY:
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void say(const char* what, const std::string& answer) {
  std::printf("%s: %s\n", what, answer.c_str());
}
// The std::string is spelled out because a const char* converts to bool in preference to
// std::string, and this overload would then call itself without end.
void say(const char* what, bool answer) {
  say(what, std::string(answer ? "yes" : "no"));
}
// Callers cast an int to long, since a plain int would fit the bool and long overloads equally
// well and not compile.
void say(const char* what, long answer) {
  say(what, std::to_string(answer));
}

// The messages received since the last call, in order.
std::string messages() {
  std::string all;
  for (const std::string& m : received) all += (all.empty() ? "" : ", ") + m;
  // Each answer must cover one step only; names left here would show up in the next step's answer.
  received.clear();
  return all.empty() ? "none" : all;
}

// Removes and dispatches every waiting message; tells what came in what order.
std::string drain() {
  MSG msg;
  // Bounds the loop, so a window that never became valid could not hang the run.
  int guard = 0;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && ++guard < 100) {
    // PeekMessageA returns true for WM_QUIT as well, so the loop has to pick it out itself. It
    // belongs to no window; the exit code in wParam goes into the record.
    if (msg.message == WM_QUIT) {
      received.push_back("WM_QUIT " + std::to_string(msg.wParam));
      continue;
    }
    DispatchMessageA(&msg);
  }
  return messages();
}

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void scrollBars(HWND window) {
  SetScrollRange(window, SB_HORZ, -392, 392, FALSE);
  say("SetScrollPos returns the previous position",
      static_cast<long>(SetScrollPos(window, SB_HORZ, 17, TRUE)));
  say("and the bar holds the new one", static_cast<long>(GetScrollPos(window, SB_HORZ)));
  SetScrollPos(window, SB_HORZ, 500, TRUE);
  say("a position past the end is clamped to", static_cast<long>(GetScrollPos(window, SB_HORZ)));
  SetScrollPos(window, SB_HORZ, -500, TRUE);
  say("a position before the start is clamped to",
      static_cast<long>(GetScrollPos(window, SB_HORZ)));
  SetScrollRange(window, SB_VERT, -273, 273, FALSE);
  SetScrollPos(window, SB_VERT, -17, TRUE);
  // The horizontal bar was last clamped from -500 to -392, so "-392 -17" shows that moving the
  // vertical bar left it alone.
  say("the bars are separate", std::to_string(GetScrollPos(window, SB_HORZ)) + " " +
                                   std::to_string(GetScrollPos(window, SB_VERT)));
  say("scroll calls send nothing", messages());
}

void drawingObjects(HWND window) {
  HDC windowDC = GetDC(window);
  say("window DC", windowDC != nullptr);
  say("96 dots per inch",
      GetDeviceCaps(windowDC, LOGPIXELSX) == 96 && GetDeviceCaps(windowDC, LOGPIXELSY) == 96);
  // Tries 256 steps each of grey, red with green, and red with blue; one colour that comes back
  // altered makes the answer no.
  bool exact = true;
  for (int i = 0; i < 256; ++i) {
    exact = exact && GetNearestColor(windowDC, RGB(i, i, i)) == RGB(i, i, i) &&
            GetNearestColor(windowDC, RGB(i, i, 0)) == RGB(i, i, 0) &&
            GetNearestColor(windowDC, RGB(i, 0, i)) == RGB(i, 0, i);
  }
  say("a true-colour display has every ramp colour", exact);

  HDC memoryDC = CreateCompatibleDC(windowDC);
  HBITMAP surface = CreateCompatibleBitmap(windowDC, 64, 48);
  say("surface made", surface != nullptr);
  // The displaced bitmap is kept because it has to go back in before the surface can be deleted.
  HGDIOBJ stock = SelectObject(memoryDC, surface);
  say("a new memory DC holds a bitmap already", stock != nullptr && stock != surface);
  say("an impossible surface is refused",
      CreateCompatibleBitmap(windowDC, 1 << 30, 1 << 30) == nullptr);

  // Two pens of the same look, so the answers below depend on which handle comes back.
  HPEN first = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HPEN second = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ stockPen = SelectObject(memoryDC, first);
  say("SelectObject returns the stock pen first", stockPen != nullptr && stockPen != first);
  say("then the pen it displaced", SelectObject(memoryDC, second) == first);
  say("the stock pen goes back in", SelectObject(memoryDC, stockPen) == second);
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  HGDIOBJ stockBrush = SelectObject(windowDC, brush);
  say("SelectObject returns the brush a window DC held", stockBrush != nullptr);
  say("and takes it back", SelectObject(windowDC, stockBrush) == brush);
  // The coloured brush was selected into the window DC, so this fill uses the memory DC's default
  // brush.
  say("pattern fill", PatBlt(memoryDC, 0, 0, 64, 48, PATCOPY) != FALSE);
  POINT quad[4] = {{5, 5}, {40, 8}, {30, 40}, {2, 30}};
  say("polygon", Polygon(memoryDC, quad, 4) != FALSE);
  POINT distant[4] = {{-31000, -31000}, {31000, -30000}, {30000, 31000}, {-30000, 30000}};
  say("polygon far beyond the surface", Polygon(memoryDC, distant, 4) != FALSE);
  say("block transfer", BitBlt(windowDC, 0, 0, 64, 48, memoryDC, 0, 0, SRCCOPY) != FALSE);
  say("deleting what was made",
      DeleteObject(first) && DeleteObject(second) && DeleteObject(brush) ? "all" : "not all");
  // Order matters: a bitmap still selected into a DC cannot be deleted.
  say("the surface goes back out", SelectObject(memoryDC, stock) == surface);
  say("memory DC deleted", DeleteDC(memoryDC) != FALSE);
  say("surface deleted", DeleteObject(surface) != FALSE);
  say("window DC released", ReleaseDC(window, windowDC) == 1);
  say("drawing sends nothing", messages());
}

void timer() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER first;
  LARGE_INTEGER second;
  say("performance counter",
      QueryPerformanceFrequency(&frequency) != FALSE && frequency.QuadPart > 0);
  QueryPerformanceCounter(&first);
  QueryPerformanceCounter(&second);
  // Equal readings pass, as both calls may fall within one tick.
  say("counter never runs back", second.QuadPart >= first.QuadPart);
}

// Marks replaced by setting each id's mark in turn, left to right.
std::string check(HMENU menu, std::initializer_list<UINT> ids, UINT mark) {
  // An id without an item gives 0xFFFFFFFF, which the cast to int prints as -1. Otherwise the
  // answer is 8 for MF_CHECKED or 0 for clear. A repeated id sees the change made just before it:
  // clearing a checked item twice gives "8 0".
  std::string answers;
  for (UINT id : ids) {
    const DWORD was = CheckMenuItem(menu, id, MF_BYCOMMAND | mark);
    answers += (answers.empty() ? "" : " ") + std::to_string(static_cast<int>(was));
  }
  return answers;
}

void menu(HINSTANCE instance) {
  // Resource names are not case-sensitive: the script calls it SPIRELLEMENU.
  HMENU menu = LoadMenuA(instance, "SpirelleMenu");
  say("menu loaded", menu != nullptr);
  if (!menu) return;
  say("marks of the resource: 102 103 117 111 300 109 666 134",
      check(menu, {102, 103, 117, 111, 300, 109, 666, 134}, MF_CHECKED));
  say("clearing returns the mark it replaced", check(menu, {102, 102, 117}, MF_UNCHECKED));
  say("an id without an item", check(menu, {9999}, MF_CHECKED));
}

// The steps share one window and one record, so their order is part of the test: each reads off
// its own messages before the next begins, and the scroll bar and drawing checks must come before
// the close that destroys the window.
void windowLife(HINSTANCE instance) {
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = probeProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  wc.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
  wc.lpszClassName = "Probe";
  say("class registered", RegisterClassA(&wc) != 0);

  HWND window = CreateWindowA("Probe", "Probe", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 20,
                              20, 400, 300, nullptr, nullptr, instance, nullptr);
  say("window created", window != nullptr);
  say("during CreateWindow", messages());
  ShowWindow(window, SW_SHOWNORMAL);
  say("during ShowWindow", messages());
  RECT client;
  GetClientRect(window, &client);
  say("client rectangle starts at 0, 0", client.left == 0 && client.top == 0);
  say("WM_SIZE carries the client size", sameRect(client, lastSize));
  // Sends WM_PAINT straight to the procedure, past the queue, which is why the drain below should
  // find nothing.
  UpdateWindow(window);
  say("during UpdateWindow", messages());
  say("first paint covers the client area", sameRect(client, lastPaint));
  say("nothing waiting after UpdateWindow", drain());

  PostMessageA(window, probeMessage + 1, 0, 0);
  // WM_PAINT is made only when no posted message waits, so it comes after "posted 2" although the
  // window was invalidated before that was posted.
  InvalidateRect(window, nullptr, FALSE);
  PostMessageA(window, probeMessage + 2, 0, 0);
  say("posted, invalidated, posted, then drained", drain());

  RECT a{10, 20, 30, 40};
  RECT b{50, 5, 60, 25};
  // Both areas join one update region and give one WM_PAINT. Its rectangle takes the smallest left
  // and top, 10 and 5, and the largest right and bottom, 60 and 40.
  InvalidateRect(window, &a, FALSE);
  InvalidateRect(window, &b, FALSE);
  say("two invalid rectangles", drain());
  say("paint rectangle bounds both", sameRect(lastPaint, RECT{10, 5, 60, 40}));

  InvalidateRect(window, nullptr, TRUE);
  say("invalidated with erase", drain());

  sendResult = SendMessageA(window, probeMessage + 3, 0, 0);
  say("SendMessage runs at once", messages());
  say("SendMessage returns the procedure's result", static_cast<long>(sendResult));

  // WM_DESTROY only announces a destruction; sending it destroys nothing.
  SendMessageA(window, WM_DESTROY, 0, 0);
  say("WM_DESTROY sent by the program", messages());
  say("window survives a WM_DESTROY it did not cause", IsWindow(window) != FALSE);

  forwardClose = false;
  SendMessageA(window, WM_CLOSE, 0, 0);
  say("WM_CLOSE kept from DefWindowProc", messages());
  say("window survives", IsWindow(window) != FALSE);

  scrollBars(window);
  drawingObjects(window);

  // Lets DefWindowProcA have WM_CLOSE again. It answers by destroying the window, so WM_DESTROY
  // and WM_NCDESTROY follow within the same dispatch.
  forwardClose = true;
  PostMessageA(window, WM_CLOSE, 0, 0);
  say("WM_CLOSE posted and drained", drain());
  say("window gone", IsWindow(window) == FALSE);
  say("posting to a destroyed window fails", PostMessageA(window, probeMessage + 1, 0, 0) == FALSE);
  say("then nothing arrives", drain());

  // The request belongs to the thread, so it works with the window gone: the first drain reports
  // "WM_QUIT 3", the second "none".
  PostQuitMessage(3);
  say("quit request", drain());
  say("quit is delivered once", drain());
}

// UTF-8 to UTF-16, as the copied command goes onto the clipboard: letters
// beyond ASCII, a pair of surrogates, and a byte that is not UTF-8.
void utf16() {
  const char* text = "2\xCE\xBA \xF0\x9F\x98\x80 \xE9s";
  // A length of -1 takes the text up to and including its zero, and an output size of 0 only
  // counts the units needed.
  const int units = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  say("UTF-16 units of UTF-8, with the zero", std::to_string(units));
  // Keeps at least one element, so the buffer exists even if counting failed.
  std::vector<WCHAR> out(static_cast<std::size_t>(units > 0 ? units : 1));
  std::string hex;
  if (MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), units) == units)
    for (WCHAR unit : out) {
      char one[8];
      std::snprintf(one, sizeof one, "%s%04X", hex.empty() ? "" : " ", static_cast<unsigned>(unit));
      hex += one;
    }
  say("the units", hex);
  // One unit too few must make the call fail with 0 instead of cutting the text short.
  say("a buffer too short takes nothing",
      MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), units - 1) == 0);
}

}  // namespace

int main() {
  windowLife(GetModuleHandleA(nullptr));
  menu(GetModuleHandleA(nullptr));
  timer();
  utf16();
  std::fflush(stdout);
  // Zero whatever the answers were: the verdict lies in comparing transcripts, not in the exit
  // status.
  return 0;
}
