// The lesson view in the program's own windows: the graphs of kappa = 1 and
// tau = s, s* moved by the keys and the mouse, the frame's arrows where the
// projection puts them, Grow at given times, Reset View, text as its font
// says, and the graphs' window's life. Built twice, against the real Win32
// API (run under Wine) and against the Qt stand-in; both must print the
// expected transcript.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/lesson.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "curve/curve_params.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"

namespace {

double one(double) {
  return 1.0;
}
double rising(double s) {
  return s;
}

// CheckMenuItem answers the mark it replaced: put it back.
bool showFrameMarked(HWND window) {
  HMENU menu = GetMenu(window);
  const DWORD previous = CheckMenuItem(menu, IDM_SHOW_FRAME, MF_BYCOMMAND | MF_UNCHECKED);
  CheckMenuItem(menu, IDM_SHOW_FRAME, MF_BYCOMMAND | previous);
  return previous == MF_CHECKED;
}

const char* yes(bool b) {
  return b ? "yes" : "no";
}

void drain() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void type(HWND window, char key) {
  SendMessageA(window, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(key)), 1);
}

// The pixels of a DC's drawing, as 0x00RRGGBB, read through a bitmap of
// our own.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> bits;
  std::uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    return bits[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
  }
};

Pixels read(HDC from, int width, int height) {
  Pixels p;
  p.width = width;
  p.height = height;
  p.bits.assign(static_cast<std::size_t>(width) * height, 0);
  HDC dc = CreateCompatibleDC(from);
  HBITMAP bitmap = CreateCompatibleBitmap(from, width, height);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, width, height, from, 0, 0, SRCCOPY);
  SelectObject(dc, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), p.bits.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return p;
}

std::uint32_t rgbOf(COLORREF c) {
  return static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

// Whether a pixel of this colour lies within a pixel of (x, y).
bool closeTo(const Pixels& p, int x, int y, COLORREF colour) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (p.at(x + dx, y + dy) == rgbOf(colour)) return true;
  return false;
}

Pixels graphs(int width, int height) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(dc, bitmap);
  paintCurvatureGraphs(dc, width, height);
  Pixels p = read(dc, width, height);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return p;
}

Pixels frame() {
  return read(canvas->memoryDC, viewer.windowWidth, viewer.windowHeight);
}

void checkText() {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 80, 40);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  HGDIOBJ oldBrush = SelectObject(dc, white);
  PatBlt(dc, 0, 0, 80, 40, PATCOPY);
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "");
  HGDIOBJ oldFont = SelectObject(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SIZE both{}, first{}, second{};
  GetTextExtentPoint32A(dc, "HI", 2, &both);
  GetTextExtentPoint32A(dc, "H", 1, &first);
  GetTextExtentPoint32A(dc, "I", 1, &second);
  std::printf("text: height as the metrics say %s, widths add up %s, ascent within %s\n",
              yes(both.cy == tm.tmHeight), yes(both.cx == first.cx + second.cx && both.cx > 0),
              yes(tm.tmAscent > 0 && tm.tmAscent <= tm.tmHeight));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOutA(dc, 10, 10, "HI", 2);
  const Pixels p = read(dc, 80, 40);
  int inside = 0, outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) {
      if (p.at(x, y) == 0xFFFFFF) continue;
      const bool in = x >= 10 && x < 10 + both.cx && y >= 10 && y < 10 + both.cy;
      (in ? inside : outside) += 1;
    }
  std::printf("text: ink inside its extent %s, none outside %s\n", yes(inside > 10),
              yes(outside == 0));
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBrush);
  DeleteObject(white);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

}  // namespace

int main() {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  registerMainWindowClass(instance);
  const HWND window = createMainWindow(instance, SW_HIDE);
  if (!window) {
    std::printf("no main window\n");
    return 1;
  }
  // The window stays hidden; the view gets a size of its own.
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480));
  tumbling = false;
  curveParams.kappa = one;
  curveParams.tau = rising;
  curveParams.steps = 101;
  curveParams.stepSize = 0.05;
  rebuildPending = true;
  frameStep(window);
  std::printf("stations %d, length %g\n", stationCount(), drawnLength());

  checkText();

  // The graphs: kappa = 1 flat at its height, tau = s a straight rise.
  const int w = 640, h = 420;
  const GraphLayout g = graphLayout(w, h);
  Pixels p = graphs(w, h);
  bool flat = true, rises = true;
  for (double s : {0.5, 2.0, 3.0, 4.5}) {
    flat = flat && closeTo(p, g.xOf(s), g.yOf(1.0), kappaGraphColour);
    rises = rises && closeTo(p, g.xOf(s), g.yOf(s), tauGraphColour);
  }
  std::printf("graphs: kappa = 1 flat %s, tau = s rising %s, range %g to %g\n", yes(flat),
              yes(rises), g.low, g.high);

  // The window, and s* by keys and mouse.
  type(window, 'c');
  drain();
  const HWND firstGraphs = curvatureWindow;
  std::printf("open: %s\n", yes(firstGraphs && IsWindow(firstGraphs)));
  type(window, 'c');
  drain();
  std::printf("'c' again: closed %s, arrows gone %s\n",
              yes(!IsWindow(firstGraphs) && !curvatureWindow), yes(!frameShown()));
  SendMessageA(window, WM_COMMAND, IDM_CURVATURE_WINDOW, 0);
  drain();
  const HWND graphsWindow = curvatureWindow;
  SendMessageA(window, WM_COMMAND, IDM_CURVATURE_WINDOW, 0);
  std::printf("the menu twice: the same window %s, Show Frame checked %s\n",
              yes(graphsWindow && curvatureWindow == graphsWindow),
              yes(showFrameMarked(window)));
  type(graphsWindow, '.');
  std::printf("'.': station %d\n", currentStation());
  type(graphsWindow, '>');
  std::printf("'>': station %d\n", currentStation());
  type(window, '<');
  std::printf("'<': station %d\n", currentStation());
  type(window, ',');
  type(window, ',');
  std::printf("',' twice: station %d\n", currentStation());
  RECT client{};
  GetClientRect(graphsWindow, &client);
  const GraphLayout shown = graphLayout(client.right, client.bottom);
  const int midY = (shown.top + shown.bottom) / 2;
  SendMessageA(graphsWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(shown.xOf(2.5), midY));
  std::printf("click at s = 2.5: station %d\n", currentStation());
  SendMessageA(graphsWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(shown.xOf(4.0), midY));
  SendMessageA(graphsWindow, WM_LBUTTONUP, 0, MAKELPARAM(shown.xOf(4.0), midY));
  SendMessageA(graphsWindow, WM_MOUSEMOVE, 0, MAKELPARAM(shown.xOf(1.0), midY));
  std::printf("dragged to s = 4, then moved without the button: station %d\n", currentStation());
  p = graphs(w, h);
  std::printf("cursor at s = 4: %s\n", yes(closeTo(p, g.xOf(4.0), (g.top + g.bottom) / 2 + 7,
                                                cursorLineColour)));
  drain();

  // The arrows at station 20, and T towards the next station.
  setCurrentStation(20);
  redrawPending = true;
  frameStep(window);
  POINT a[4];
  const bool projected = frameArrowPoints(viewer, 20, a);
  p = frame();
  bool arrows = projected;
  for (int k = 0; k < 3 && projected; ++k) {
    const int x = a[0].x + static_cast<int>(std::lround(0.6 * (a[k + 1].x - a[0].x)));
    const int y = a[0].y + static_cast<int>(std::lround(0.6 * (a[k + 1].y - a[0].y)));
    arrows = arrows && closeTo(p, x, y, frameArrowColours[k]);
  }
  // The way to the next station, drawn out to the arrow's length in the
  // window, ends where T's tip is.
  const Vector3 step = subtract(ribbon[21].centre, ribbon[20].centre);
  const double reach = frameArrowLength(viewer) / length(step);
  const Vector3 ahead = viewer.toView(add(ribbon[20].centre, scale(reach, step)));
  int nx = 0, ny = 0;
  viewer.project(ahead.x, ahead.y, ahead.z, nx, ny);
  std::printf("arrows T, N, B where projected %s; T towards the next station %s\n", yes(arrows),
              yes(std::abs(nx - a[1].x) <= 1 && std::abs(ny - a[1].y) <= 1));

  // Closing, reopening, closing the main window.
  SendMessageA(graphsWindow, WM_CLOSE, 0, 0);
  drain();
  std::printf("closed: %s, main window still there %s, arrows gone %s\n",
              yes(!IsWindow(graphsWindow) && !curvatureWindow), yes(IsWindow(window) != 0),
              yes(!frameShown()));
  SendMessageA(window, WM_COMMAND, IDM_CURVATURE_WINDOW, 0);
  drain();
  const HWND reopened = curvatureWindow;
  std::printf("reopened: %s\n", yes(reopened && IsWindow(reopened)));

  // Grow: s* advances over the length in eight seconds while tumbling.
  tumbling = true;
  type(window, 'g');
  advanceGrowth(window, 2.0);
  std::printf("grow after 2 s: station %d, %d stations drawn\n", currentStation(),
              drawnStations(curveParams.steps));
  advanceGrowth(window, 6.5);
  std::printf("grow after 8.5 s: station %d, %d stations drawn, still growing %s\n",
              currentStation(), drawnStations(curveParams.steps), yes(growing));
  tumbling = false;

  // Reset View after seven wheel notches and two clicks.
  const double fitted = viewer.distance;
  for (int i = 0; i < 7; ++i) SendMessageA(window, WM_MOUSEWHEEL, MAKELONG(0, 120), 0);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  const bool moved = viewer.distance != fitted;
  type(window, 'r');
  // The whole ribbon inside the window, and near its edge on some side: the
  // view comes as close as the curve allows.
  RECT mainClient{};
  GetClientRect(window, &mainClient);
  bool inside = true;
  int nearest = mainClient.right + mainClient.bottom;
  for (int i = 0; i < curveParams.steps; ++i)
    for (const Vector3& point : {ribbon[i].centre, ribbon[i].edge}) {
      const Vector3 v = viewer.toView(point);
      int x = 0, y = 0;
      inside = inside && viewer.project(v.x, v.y, v.z, x, y) == ClipCode::inside;
      nearest = std::min({nearest, x, y, static_cast<int>(mainClient.right) - x,
                          static_cast<int>(mainClient.bottom) - y});
    }
  const int shorter = std::min<int>(mainClient.right, mainClient.bottom);
  std::printf("reset view: moved %s, the whole ribbon inside %s, close to an edge %s\n",
              yes(moved), yes(inside && nearest > 0),
              yes(nearest < shorter / 10));

  DestroyWindow(window);
  std::printf("main window closed: graphs closed too %s\n",
              yes(!IsWindow(reopened) && !curvatureWindow));
  drain();
  return 0;
}
