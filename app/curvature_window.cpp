// The "Curvature and Torsion" window: kappa(s) and tau(s) of the last build
// over the drawn length, with axes, ticks, a legend, the cursor at s* and
// the readout of the curve there. A click or a drag in the graphs moves s*;
// typed keys work as in the main window.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/commands.h"
#include "app/lesson.h"
#include "state/program_state.h"

const char curvatureWindowClass[] = "SpirelleCurvature";
const char curvatureWindowCaption[] = "Curvature and Torsion";
HWND curvatureWindow = nullptr;
const COLORREF kappaGraphColour = RGB(20, 70, 200);
const COLORREF tauGraphColour = RGB(210, 100, 0);
const COLORREF cursorLineColour = RGB(0, 150, 60);

namespace {

HWND ownerWindow = nullptr;
bool classRegistered = false;
bool dragging = false;

const COLORREF kappaColour = kappaGraphColour;
const COLORREF tauColour = tauGraphColour;
constexpr COLORREF axisColour = RGB(0, 0, 0);
constexpr COLORREF gridColour = RGB(225, 225, 225);
const COLORREF cursorColour = cursorLineColour;
constexpr COLORREF textColour = RGB(0, 0, 0);

HFONT makeFont() {
  return CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "");
}

// The font's line height and average width, read once through a DC.
struct TextSize {
  int line = 14;
  int character = 7;
};

TextSize textSize() {
  TextSize size;
  HDC dc = GetDC(nullptr);
  HFONT font = makeFont();
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm{};
  if (GetTextMetricsA(dc, &tm) && tm.tmHeight > 0) {
    size.line = tm.tmHeight + tm.tmExternalLeading;
    size.character = std::max<LONG>(tm.tmAveCharWidth, 1);
  }
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return size;
}

// A round step (1, 2 or 5 times a power of ten) near span / count.
double niceStep(double span, int count) {
  if (!(span > 0.0) || !std::isfinite(span)) return 1.0;
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / power;
  return (f < 1.5 ? 1.0 : f < 3.5 ? 2.0 : f < 7.5 ? 5.0 : 10.0) * power;
}

std::string number(double v) {
  char text[32];
  // -0 shows as 0.
  std::snprintf(text, sizeof text, "%.4g", v == 0.0 ? 0.0 : v);
  return text;
}

void text(HDC dc, int x, int y, const std::string& s, UINT align = TA_LEFT | TA_TOP) {
  SetTextAlign(dc, align);
  TextOutA(dc, x, y, s.c_str(), static_cast<int>(s.size()));
}

void line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

// The pen of a colour selected for the length of a scope.
class PenScope {
 public:
  PenScope(HDC dc, COLORREF colour) : dc_(dc), pen_(CreatePen(PS_SOLID, 1, colour)) {
    old_ = SelectObject(dc, pen_);
  }
  ~PenScope() {
    SelectObject(dc_, old_);
    DeleteObject(pen_);
  }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  HDC dc_;
  HPEN pen_;
  HGDIOBJ old_;
};

// One function's graph; a value that is not finite breaks the line. A
// graph drawn `thick` has a second line a pixel below, so that it still
// shows where the other one lies on it (a helix's equal kappa and tau).
void drawGraph(HDC dc, const GraphLayout& g, const std::vector<double>& values, double h,
               COLORREF colour, bool thick) {
  PenScope pen(dc, colour);
  for (int below = thick ? 1 : 0; below >= 0; --below) {
    bool open = false;
    int lastX = 0, lastY = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!std::isfinite(values[i])) {
        open = false;
        continue;
      }
      const int x = g.xOf(static_cast<double>(i) * h);
      const int y = g.yOf(values[i]) + below;
      if (open)
        LineTo(dc, x, y);
      else
        MoveToEx(dc, x, y, nullptr);
      open = true;
      lastX = x;
      lastY = y;
    }
    // LineTo leaves out its last pixel.
    if (open) LineTo(dc, lastX + 1, lastY);
  }
}

void drawAxes(HDC dc, const GraphLayout& g, const TextSize& ts) {
  const double sStep = niceStep(g.sMax, 6);
  const double vStep = niceStep(g.high - g.low, 5);
  {
    PenScope pen(dc, gridColour);
    for (double v = std::ceil(g.low / vStep) * vStep; v <= g.high + vStep * 1e-9; v += vStep)
      line(dc, g.left + 1, g.yOf(v), g.right + 1, g.yOf(v));
  }
  PenScope pen(dc, axisColour);
  line(dc, g.left, g.top, g.left, g.bottom + 1);
  line(dc, g.left, g.bottom, g.right + 1, g.bottom);
  if (g.low < 0.0 && g.high > 0.0) line(dc, g.left, g.yOf(0.0), g.right + 1, g.yOf(0.0));
  for (double v = std::ceil(g.low / vStep) * vStep; v <= g.high + vStep * 1e-9; v += vStep) {
    const int y = g.yOf(v);
    line(dc, g.left - 4, y, g.left, y);
    text(dc, g.left - 6, y - ts.line / 2, number(std::abs(v) < vStep * 1e-9 ? 0.0 : v), TA_RIGHT);
  }
  for (double s = 0.0; s <= g.sMax + sStep * 1e-9; s += sStep) {
    const int x = g.xOf(s);
    line(dc, x, g.bottom, x, g.bottom + 4);
    text(dc, x, g.bottom + 5, number(s), TA_CENTER);
  }
  text(dc, g.right, g.bottom + 5 + ts.line, "s", TA_RIGHT);
}

void drawLegend(HDC dc, const GraphLayout& g, const TextSize& ts) {
  const int y = g.top - ts.line - 4 + ts.line / 2;
  int x = g.left + 8;
  const struct {
    COLORREF colour;
    const char* name;
  } entries[] = {{kappaColour, "kappa(s)"}, {tauColour, "tau(s)"}};
  for (const auto& e : entries) {
    {
      PenScope pen(dc, e.colour);
      for (int d = 0; d < 2; ++d) line(dc, x, y + d, x + 24, y + d);
    }
    SetTextColor(dc, e.colour);
    text(dc, x + 30, y - ts.line / 2, e.name);
    SIZE size{};
    GetTextExtentPoint32A(dc, e.name, static_cast<int>(std::strlen(e.name)), &size);
    x += 30 + size.cx + 20;
  }
  SetTextColor(dc, textColour);
}

void drawReadout(HDC dc, const GraphLayout& g, const TextSize& ts) {
  StationFrame f;
  if (!stationFrame(currentStation(), f)) return;
  char lines[4][160];
  std::snprintf(lines[0], sizeof lines[0], "s = %.4g   kappa = %.4g   tau = %.4g", f.s, f.kappa,
                f.tau);
  std::snprintf(lines[1], sizeof lines[1], "sqrt(kappa^2 + tau^2) = %.4g   (station %d of %d)",
                std::sqrt(f.kappa * f.kappa + f.tau * f.tau), currentStation() + 1,
                stationCount());
  std::snprintf(lines[2], sizeof lines[2], "T = (%.3f, %.3f, %.3f)   N = (%.3f, %.3f, %.3f)",
                f.T.x, f.T.y, f.T.z, f.N.x, f.N.y, f.N.z);
  std::snprintf(lines[3], sizeof lines[3], "B = (%.3f, %.3f, %.3f)", f.B.x, f.B.y, f.B.z);
  // With the osculating circle shown, its radius after B.
  if (osculatingCircleChecked)
    std::snprintf(lines[3], sizeof lines[3], "B = (%.3f, %.3f, %.3f)   %s", f.B.x, f.B.y, f.B.z,
                  osculatingRadiusText(f).c_str());
  const int y = g.bottom + 10 + 2 * ts.line;
  for (int i = 0; i < 4; ++i) text(dc, 8, y + i * ts.line, lines[i]);
}

void drawCursor(HDC dc, const GraphLayout& g) {
  if (stationCount() == 0) return;
  PenScope pen(dc, cursorColour);
  const int x = g.xOf(currentStation() * (stationCount() > 1 ? g.sMax / (stationCount() - 1) : 0));
  line(dc, x, g.top, x, g.bottom);
}

}  // namespace

void paintCurvatureGraphs(HDC dc, int width, int height) {
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  HGDIOBJ oldBrush = SelectObject(dc, white);
  PatBlt(dc, 0, 0, width, height, PATCOPY);
  SelectObject(dc, oldBrush);
  DeleteObject(white);

  HFONT font = makeFont();
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, textColour);
  const TextSize ts = textSize();
  const GraphLayout g = graphLayout(width, height);
  if (stationCount() == 0) {
    text(dc, 8, 8, "No curve has been built.");
  } else if (g.right > g.left && g.bottom > g.top) {
    drawAxes(dc, g, ts);
    drawLegend(dc, g, ts);
    drawGraph(dc, g, graphKappa(), graphStep(), kappaColour, true);
    drawGraph(dc, g, graphTau(), graphStep(), tauColour, false);
    drawCursor(dc, g);
    drawReadout(dc, g, ts);
  }
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

namespace {

void onPaint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client{};
  GetClientRect(window, &client);
  const int w = std::max<LONG>(client.right, 1), h = std::max<LONG>(client.bottom, 1);
  // Drawn off screen first, so that nothing flickers.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, w, h) : nullptr;
  if (bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    paintCurvatureGraphs(memory, w, h);
    BitBlt(dc, 0, 0, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
  } else {
    paintCurvatureGraphs(dc, w, h);
  }
  if (memory) DeleteDC(memory);
  EndPaint(window, &ps);
}

void pointAt(HWND window, int x) {
  RECT client{};
  GetClientRect(window, &client);
  const GraphLayout g = graphLayout(client.right, client.bottom);
  const int n = stationCount();
  if (n < 2) return;
  const double s = std::clamp(g.sAt(x), 0.0, g.sMax);
  setCurrentStation(static_cast<int>(std::lround(s / g.sMax * (n - 1))));
}

int signedX(LPARAM lParam) {
  return static_cast<int>(static_cast<std::int16_t>(LOWORD(lParam)));
}

}  // namespace

int GraphLayout::xOf(double s) const {
  if (!(sMax > 0.0)) return left;
  return left + static_cast<int>(std::lround(std::clamp(s / sMax, 0.0, 1.0) * (right - left)));
}

int GraphLayout::yOf(double v) const {
  const double t = high > low ? (v - low) / (high - low) : 0.5;
  return bottom - static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * (bottom - top)));
}

double GraphLayout::sAt(int x) const {
  return right > left ? static_cast<double>(x - left) / (right - left) * sMax : 0.0;
}

GraphLayout graphLayout(int width, int height) {
  const TextSize ts = textSize();
  GraphLayout g;
  g.left = 10 + 7 * ts.character;
  g.right = width - 16;
  g.top = ts.line + 12;
  // Below the plot: the s axis's numbers and name, then four lines of readout.
  g.bottom = height - (6 * ts.line + 20);
  g.sMax = drawnLength() > 0.0 ? drawnLength() : 1.0;
  double low = 0.0, high = 0.0;
  for (const std::vector<double>* values : {&graphKappa(), &graphTau()})
    for (double v : *values)
      if (std::isfinite(v)) {
        low = std::min(low, v);
        high = std::max(high, v);
      }
  if (high - low < 1e-12) high = low + 1.0;
  const double pad = (high - low) * 0.05;
  g.low = low < 0.0 ? low - pad : 0.0;
  g.high = high + pad;
  return g;
}

LRESULT CALLBACK curvatureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      onPaint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting covers it all
    case WM_SIZE:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      dragging = true;
      SetCapture(window);
      pointAt(window, signedX(lParam));
      return 0;
    case WM_MOUSEMOVE:
      if (dragging && (wParam & MK_LBUTTON)) pointAt(window, signedX(lParam));
      return 0;
    case WM_LBUTTONUP:
      if (dragging) {
        dragging = false;
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      dragging = false;
      return 0;
    case WM_CHAR:
      // The keys work here as in the main window.
      if (ownerWindow) onChar(ownerWindow, wParam);
      return 0;
    case WM_DESTROY:
      if (curvatureWindow == window) {
        curvatureWindow = nullptr;
        dragging = false;
        // The arrows go with the window unless Show Frame keeps them.
        redrawPending = true;
      }
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

namespace {

long long overlap(const RECT& a, const RECT& b) {
  const long long w = static_cast<long long>(std::min(a.right, b.right)) - std::max(a.left, b.left);
  const long long h = static_cast<long long>(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// Moves `at` (length `size`) onto 0 .. limit where it fits, else to 0.
int onScreen(int at, int size, int limit) {
  return std::max(0, std::min(at, limit - size));
}

}  // namespace

RECT placeBeside(const RECT& owner, int width, int height, int screenWidth, int screenHeight) {
  const int x = onScreen(owner.left, width, screenWidth);
  const int y = onScreen(owner.top, height, screenHeight);
  // Right, left, below, above: each moved onto the screen.
  const POINT places[] = {
      {onScreen(owner.right, width, screenWidth), y},
      {onScreen(owner.left - width, width, screenWidth), y},
      {x, onScreen(owner.bottom, height, screenHeight)},
      {x, onScreen(owner.top - height, height, screenHeight)},
  };
  RECT best{};
  long long covered = -1;
  for (const POINT& p : places) {
    const RECT r{p.x, p.y, p.x + width, p.y + height};
    const long long c = overlap(r, owner);
    if (covered < 0 || c < covered) {
      best = r;
      covered = c;
    }
    if (c == 0) break;
  }
  return best;
}

void openCurvatureWindow(HWND mainWindow) {
  if (curvatureWindow) {
    ShowWindow(curvatureWindow, SW_SHOWNORMAL);
    return;
  }
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!classRegistered) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = curvatureWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
    wc.lpszClassName = curvatureWindowClass;
    classRegistered = RegisterClassA(&wc) != 0;
    if (!classRegistered) return;
  }
  ownerWindow = mainWindow;
  // Beside the main window, not over it: without a window manager the
  // default place is over it.
  const int width = 640, height = 420;
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
  RECT owner{};
  if (GetWindowRect(mainWindow, &owner)) {
    const RECT place = placeBeside(owner, width, height, GetSystemMetrics(SM_CXSCREEN),
                                   GetSystemMetrics(SM_CYSCREEN));
    x = place.left;
    y = place.top;
  }
  HWND window = CreateWindowExA(0, curvatureWindowClass, curvatureWindowCaption,
                                WS_OVERLAPPEDWINDOW, x, y, width, height, mainWindow, nullptr,
                                instance, nullptr);
  if (!window) {
    MessageBoxA(mainWindow, "The Curvature and Torsion window could not be opened.",
                curvatureWindowCaption, MB_OK | MB_ICONWARNING);
    return;
  }
  curvatureWindow = window;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  redrawPending = true;  // the arrows come with it
}

void closeCurvatureWindow() {
  if (curvatureWindow) DestroyWindow(curvatureWindow);
  curvatureWindow = nullptr;
  dragging = false;
}

void forgetCurvatureWindowClass() {
  classRegistered = false;
}

void curvatureWindowChanged() {
  if (curvatureWindow) InvalidateRect(curvatureWindow, nullptr, FALSE);
}
