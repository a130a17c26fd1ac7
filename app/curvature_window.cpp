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
#include <vector>

#include "app/lesson.h"
#include "app/marks.h"
#include "app/program_context.h"
#include "state/program_state.h"

const char curvatureWindowClass[] = "SpirelleCurvature";
const char curvatureWindowCaption[] = "Curvature and Torsion";
const COLORREF kappaGraphColour = RGB(20, 70, 200);
const COLORREF tauGraphColour = RGB(210, 100, 0);
const COLORREF cursorLineColour = RGB(0, 150, 60);

namespace {

// The colours on white, and on black (View > Dark Background): lighter
// lines, light text, a dim grid.
struct GraphColours {
  COLORREF background, kappa, tau, axis, grid, cursor, text;
};
const GraphColours onWhite{RGB(255, 255, 255), kappaGraphColour, tauGraphColour, RGB(0, 0, 0),
                           RGB(225, 225, 225), cursorLineColour, RGB(0, 0, 0)};
const GraphColours onBlack{RGB(0, 0, 0),       RGB(100, 160, 255), RGB(255, 150, 40),
                           RGB(220, 220, 220), RGB(60, 60, 60),    RGB(60, 220, 110),
                           RGB(230, 230, 230)};
const GraphColours& colours() {
  return program().window.darkBackground ? onBlack : onWhite;
}

// While the graphs are saved as SVG, everything painted is also written
// here as SVG elements in the same window coordinates; null otherwise.
std::string* svgOut = nullptr;
COLORREF svgPen = RGB(0, 0, 0);
COLORREF svgText = RGB(0, 0, 0);
int svgAscent = 11;

std::string svgColour(COLORREF c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return hex;
}

void svgLine(int x0, int y0, int x1, int y1) {
  if (!svgOut) return;
  char element[160];
  std::snprintf(element, sizeof element,
                "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"%s\"/>\n", x0, y0, x1,
                y1, svgColour(svgPen).c_str());
  *svgOut += element;
}

// Text as XML character data: the readout's own characters, escaped.
std::string svgEscaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

void setTextColour(HDC dc, COLORREF colour) {
  SetTextColor(dc, colour);
  svgText = colour;
}

HFONT makeFont(double scale) {
  return CreateFontA(-scaled(scale, 12), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     VARIABLE_PITCH | FF_SWISS, "");
}

// The graphs are laid out for 640 x 420 at 96 dpi and grow from there.
constexpr int graphsBaseWidth = 640, graphsBaseHeight = 420;

// The font's line height and average width, read once through a DC, and
// the scale of the other lengths.
struct TextSize {
  int line = 14;
  int character = 7;
  double scale = 1.0;
  int px(double pixels) const { return scaled(scale, pixels); }
};

TextSize textSize(int width, int height) {
  TextSize size;
  size.scale = textScale(width, height, graphsBaseWidth, graphsBaseHeight);
  size.line = size.px(14);
  size.character = size.px(7);
  HDC dc = GetDC(nullptr);
  HFONT font = makeFont(size.scale);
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
  // The negated test also catches NaN, for which the logarithm below would give no usable step.
  if (!(span > 0.0) || !std::isfinite(span)) return 1.0;
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // The leading factor, from 1 up to 10, is rounded to a step that reads well. A span of 12 with a
  // count of 5 gives 2.4, hence a step of 2; the count is a target, not a promise.
  const double f = raw / power;
  return (f < 1.5 ? 1.0 : f < 3.5 ? 2.0 : f < 7.5 ? 5.0 : 10.0) * power;
}

std::string number(double v) {
  char text[32];
  // -0 shows as 0.
  std::snprintf(text, sizeof text, "%.4g", v == 0.0 ? 0.0 : v);
  return text;
}

// The program's text is UTF-8; the wide calls show it whatever the
// system's code page is.
std::vector<WCHAR> wide(const std::string& s) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::vector<WCHAR> units(n > 0 ? static_cast<std::size_t>(n) : 0);
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), units.data(), n);
  return units;
}

void text(HDC dc, int x, int y, const std::string& s, UINT align = TA_LEFT | TA_TOP) {
  SetTextAlign(dc, align);
  const std::vector<WCHAR> units = wide(s);
  TextOutW(dc, x, y, units.data(), static_cast<int>(units.size()));
  if (svgOut) {
    // TA_TOP puts the top of the text at y: its baseline is an ascent lower.
    const char* anchor = (align & TA_CENTER) == TA_CENTER ? "middle"
                         : (align & TA_RIGHT) == TA_RIGHT ? "end"
                                                           : "start";
    char element[96];
    std::snprintf(element, sizeof element, "<text x=\"%d\" y=\"%d\" text-anchor=\"%s\" fill=\"%s\">",
                  x, y + svgAscent, anchor, svgColour(svgText).c_str());
    *svgOut += element + svgEscaped(s) + "</text>\n";
  }
}

SIZE extent(HDC dc, const std::string& s) {
  const std::vector<WCHAR> units = wide(s);
  SIZE size{};
  GetTextExtentPoint32W(dc, units.data(), static_cast<int>(units.size()), &size);
  return size;
}

void line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  svgLine(x0, y0, x1, y1);
}

// The pen of a colour selected for the length of a scope.
class PenScope {
 public:
  PenScope(HDC dc, COLORREF colour)
      : dc_(dc), pen_(CreatePen(PS_SOLID, 1, colour)), oldColour_(svgPen) {
    old_ = SelectObject(dc, pen_);
    svgPen = colour;
  }
  ~PenScope() {
    SelectObject(dc_, old_);
    DeleteObject(pen_);
    svgPen = oldColour_;
  }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  HDC dc_;
  HPEN pen_;
  HGDIOBJ old_;
  COLORREF oldColour_;
};

// One function's graph, `rows` pixels thick; a value that is not finite
// breaks the line. A graph drawn `thick` has a row more below, so that it
// still shows where the other one lies on it (a helix's equal kappa and tau).
void drawGraph(HDC dc, const GraphLayout& g, const std::vector<double>& values, double h,
               COLORREF colour, int rows, bool thick) {
  PenScope pen(dc, colour);
  // The same lines as SVG polylines, one for each unbroken run.
  std::string points;
  const auto endRun = [&points, colour] {
    if (svgOut && !points.empty())
      *svgOut += "<polyline fill=\"none\" stroke=\"" + svgColour(colour) + "\" points=\"" +
                 points + "\"/>\n";
    points.clear();
  };
  for (int below = rows - 1 + (thick ? 1 : 0); below >= 0; --below) {
    bool open = false;
    int lastX = 0, lastY = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!std::isfinite(values[i])) {
        open = false;
        endRun();
        continue;
      }
      const int x = g.xOf(static_cast<double>(i) * h);
      const int y = g.yOf(values[i]) + below;
      if (open)
        LineTo(dc, x, y);
      else
        MoveToEx(dc, x, y, nullptr);
      if (svgOut) points += (points.empty() ? "" : " ") + std::to_string(x) + "," + std::to_string(y);
      open = true;
      lastX = x;
      lastY = y;
    }
    // LineTo leaves out its last pixel.
    if (open) LineTo(dc, lastX + 1, lastY);
    endRun();
  }
}

void drawAxes(HDC dc, const GraphLayout& g, const TextSize& ts) {
  const double sStep = niceStep(g.sMax, 6);
  const double vStep = niceStep(g.high - g.low, 5);
  {
    PenScope pen(dc, colours().grid);
    for (double v = std::ceil(g.low / vStep) * vStep; v <= g.high + vStep * 1e-9; v += vStep)
      line(dc, g.left + 1, g.yOf(v), g.right + 1, g.yOf(v));
  }
  PenScope pen(dc, colours().axis);
  line(dc, g.left, g.top, g.left, g.bottom + 1);
  line(dc, g.left, g.bottom, g.right + 1, g.bottom);
  if (g.low < 0.0 && g.high > 0.0) line(dc, g.left, g.yOf(0.0), g.right + 1, g.yOf(0.0));
  for (double v = std::ceil(g.low / vStep) * vStep; v <= g.high + vStep * 1e-9; v += vStep) {
    const int y = g.yOf(v);
    line(dc, g.left - ts.px(4), y, g.left, y);
    text(dc, g.left - ts.px(6), y - ts.line / 2, number(std::abs(v) < vStep * 1e-9 ? 0.0 : v),
         TA_RIGHT);
  }
  for (double s = 0.0; s <= g.sMax + sStep * 1e-9; s += sStep) {
    const int x = g.xOf(s);
    line(dc, x, g.bottom, x, g.bottom + ts.px(4));
    text(dc, x, g.bottom + ts.px(5), number(s), TA_CENTER);
  }
  // The axes' names: s along, the two functions up.
  text(dc, g.right, g.bottom + ts.px(5) + ts.line, "s", TA_RIGHT);
  text(dc, g.left - ts.px(6), g.top - ts.line - ts.px(4), "\u03ba, \u03c4", TA_RIGHT);
}

void drawLegend(HDC dc, const GraphLayout& g, const TextSize& ts) {
  const int y = g.top - ts.line - ts.px(4) + ts.line / 2;
  int x = g.left + ts.px(8);
  const struct {
    COLORREF colour;
    const char* name;
  } entries[] = {{colours().kappa, "\u03ba(s)"}, {colours().tau, "\u03c4(s)"}};
  for (const auto& e : entries) {
    {
      PenScope pen(dc, e.colour);
      for (int d = 0; d < ts.px(2); ++d) line(dc, x, y + d, x + ts.px(24), y + d);
    }
    setTextColour(dc, e.colour);
    text(dc, x + ts.px(30), y - ts.line / 2, e.name);
    const SIZE size = extent(dc, e.name);
    x += ts.px(30) + size.cx + ts.px(20);
  }
  setTextColour(dc, colours().text);
}

void drawReadout(HDC dc, const GraphLayout& g, const TextSize& ts) {
  StationFrame f;
  if (!stationFrame(currentStation(), f)) return;
  char lines[4][160];
  std::snprintf(lines[0], sizeof lines[0], "s = %.4g   \u03ba = %.4g   \u03c4 = %.4g", f.s,
                f.kappa, f.tau);
  std::snprintf(lines[1], sizeof lines[1],
                "\u221a(\u03ba\u00b2 + \u03c4\u00b2) = %.4g   (station %d of %d)",
                std::sqrt(f.kappa * f.kappa + f.tau * f.tau), currentStation() + 1,
                stationCount());
  std::snprintf(lines[2], sizeof lines[2], "T = (%.3f, %.3f, %.3f)   N = (%.3f, %.3f, %.3f)",
                f.T.x, f.T.y, f.T.z, f.N.x, f.N.y, f.N.z);
  std::snprintf(lines[3], sizeof lines[3], "B = (%.3f, %.3f, %.3f)", f.B.x, f.B.y, f.B.z);
  // With the osculating circle shown, its radius after B.
  if (program().lesson.osculatingCircle)
    std::snprintf(lines[3], sizeof lines[3], "B = (%.3f, %.3f, %.3f)   %s", f.B.x, f.B.y, f.B.z,
                  osculatingRadiusText(f).c_str());
  const int y = g.bottom + ts.px(10) + 2 * ts.line;
  for (int i = 0; i < 4; ++i) text(dc, ts.px(8), y + i * ts.line, lines[i]);
}

void drawCursor(HDC dc, const GraphLayout& g, const TextSize& ts) {
  if (stationCount() == 0) return;
  PenScope pen(dc, colours().cursor);
  const int x = g.xOf(currentStation() * (stationCount() > 1 ? g.sMax / (stationCount() - 1) : 0));
  for (int d = 0; d < ts.px(1); ++d) line(dc, x + d, g.top, x + d, g.bottom);
}

}  // namespace

void paintCurvatureGraphs(HDC dc, int width, int height) {
  HBRUSH background = CreateSolidBrush(colours().background);
  HGDIOBJ oldBrush = SelectObject(dc, background);
  PatBlt(dc, 0, 0, width, height, PATCOPY);
  SelectObject(dc, oldBrush);
  DeleteObject(background);

  const TextSize ts = textSize(width, height);
  HFONT font = makeFont(ts.scale);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  setTextColour(dc, colours().text);
  if (svgOut) {
    TEXTMETRICA tm{};
    int fontSize = 12;
    if (GetTextMetricsA(dc, &tm) && tm.tmAscent > 0) {
      svgAscent = tm.tmAscent;
      fontSize = tm.tmHeight - tm.tmInternalLeading;
    }
    char head[320];
    std::snprintf(head, sizeof head,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%d\" "
                  "height=\"%d\" viewBox=\"0 0 %d %d\">\n<rect width=\"%d\" height=\"%d\" "
                  "fill=\"%s\"/>\n",
                  width, height, width, height, width, height,
                  svgColour(colours().background).c_str());
    *svgOut += head;
    // A pixel is the unit square right of and below its coordinates: the
    // one-pixel lines run through the pixel centres. The readout's runs of
    // spaces are kept.
    std::snprintf(head, sizeof head,
                  "<g stroke-width=\"1\" font-family=\"sans-serif\" font-size=\"%d\" "
                  "xml:space=\"preserve\" shape-rendering=\"crispEdges\" "
                  "transform=\"translate(0.5 0.5)\">\n",
                  fontSize);
    *svgOut += head;
  }
  const GraphLayout g = graphLayout(width, height);
  if (stationCount() == 0) {
    text(dc, ts.px(8), ts.px(8), "No curve has been built.");
  } else if (g.right > g.left && g.bottom > g.top) {
    drawAxes(dc, g, ts);
    drawLegend(dc, g, ts);
    drawGraph(dc, g, graphKappa(), graphStep(), colours().kappa, ts.px(1), true);
    drawGraph(dc, g, graphTau(), graphStep(), colours().tau, ts.px(1), false);
    drawCursor(dc, g, ts);
    drawReadout(dc, g, ts);
  }
  SelectObject(dc, oldFont);
  DeleteObject(font);
  if (svgOut) *svgOut += "</g>\n</svg>\n";
}

std::string curvatureGraphsSvg(HDC dc, int width, int height) {
  std::string out;
  svgOut = &out;
  paintCurvatureGraphs(dc, width, height);
  svgOut = nullptr;
  return out;
}

namespace {

void onPaint(HWND window) {
  PAINTSTRUCT ps;
  // BeginPaint also marks the area as painted; without it Windows would keep sending WM_PAINT.
  HDC dc = BeginPaint(window, &ps);
  RECT client{};
  GetClientRect(window, &client);
  // At least one pixel each way, so that an empty client area still gives a valid bitmap size.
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
    // Without an off-screen bitmap the graphs are drawn straight into the window.
    paintCurvatureGraphs(dc, w, h);
  }
  if (memory) DeleteDC(memory);
  EndPaint(window, &ps);
}

void pointAt(HWND window, int x) {
  RECT client{};
  GetClientRect(window, &client);
  // The same layout as the painting uses, so that the pixel clicked and the station drawn there
  // agree.
  const GraphLayout g = graphLayout(client.right, client.bottom);
  const int n = stationCount();
  if (n < 2) return;
  // Clamping lets a drag beyond the plot rest on the first or last station. With 101 stations,
  // 0.253 of the length gives 25.3, hence index 25.
  const double s = std::clamp(g.sAt(x), 0.0, g.sMax);
  setCurrentStation(static_cast<int>(std::lround(s / g.sMax * (n - 1))));
}

// The cast to 16 signed bits keeps positions left of the window negative during a captured drag.
int signedX(LPARAM lParam) {
  return static_cast<int>(static_cast<std::int16_t>(LOWORD(lParam)));
}

}  // namespace

int GraphLayout::xOf(double s) const {
  if (!(sMax > 0.0)) return left;
  return left + static_cast<int>(std::lround(std::clamp(s / sMax, 0.0, 1.0) * (right - left)));
}

int GraphLayout::yOf(double v) const {
  // Pixels count downwards, so the height is taken off the bottom; an empty range lands in the
  // middle. With 0 to 2 drawn between bottom 226 and top 26, 0.5 gives 176.
  const double t = high > low ? (v - low) / (high - low) : 0.5;
  return bottom - static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * (bottom - top)));
}

double GraphLayout::sAt(int x) const {
  // The inverse of xOf but without its clamping: a pixel outside the plot gives a length outside 0
  // to sMax.
  return right > left ? static_cast<double>(x - left) / (right - left) * sMax : 0.0;
}

GraphLayout graphLayout(int width, int height) {
  const TextSize ts = textSize(width, height);
  GraphLayout g;
  g.left = ts.px(10) + 7 * ts.character;
  g.right = width - ts.px(16);
  g.top = ts.line + ts.px(12);
  // Below the plot: the s axis's numbers and name, then four lines of readout.
  g.bottom = height - (6 * ts.line + ts.px(20));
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
      program().graphs.dragging = true;
      SetCapture(window);
      pointAt(window, signedX(lParam));
      return 0;
    case WM_MOUSEMOVE:
      if (program().graphs.dragging && (wParam & MK_LBUTTON)) pointAt(window, signedX(lParam));
      return 0;
    case WM_LBUTTONUP:
      if (program().graphs.dragging) {
        program().graphs.dragging = false;
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      program().graphs.dragging = false;
      return 0;
    case WM_CHAR:
      // The keys work here as in the main window: it is handed them.
      if (program().graphs.ownerWindow) SendMessageA(program().graphs.ownerWindow, WM_CHAR, wParam, lParam);
      return 0;
    case WM_KEYDOWN:
      // F11, Escape, Ctrl+Plus and Ctrl+Minus too.
      if (program().graphs.ownerWindow && SendMessageA(program().graphs.ownerWindow, WM_KEY_FROM_GRAPHS, wParam, lParam)) return 0;
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_DESTROY:
      if (program().graphs.curvatureWindow == window) {
        program().graphs.curvatureWindow = nullptr;
        program().graphs.dragging = false;
        // The arrows go with the window unless Show Frame keeps them.
        showFrameWithGraphs(program().graphs.ownerWindow, false);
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
  // Both sides must be positive: two negative ones would multiply to a positive area for
  // rectangles that do not touch.
  return w > 0 && h > 0 ? w * h : 0;
}

// Moves `at` (length `size`) onto 0 .. limit where it fits, else to 0.
int onScreen(int at, int size, int limit) {
  // The lower bound is applied last, so a window larger than the screen starts at 0 and keeps its
  // caption in reach.
  return std::max(0, std::min(at, limit - size));
}

}  // namespace

RECT placeBeside(const RECT& owner, int width, int height, int screenWidth, int screenHeight,
                 int ownerBand) {
  const int x = onScreen(owner.left, width, screenWidth);
  const int y = onScreen(owner.top, height, screenHeight);
  // Right, left, below, above: each moved onto the screen.
  const POINT places[] = {
      {onScreen(owner.right, width, screenWidth), y},
      {onScreen(owner.left - width, width, screenWidth), y},
      {x, onScreen(owner.bottom, height, screenHeight)},
      {x, onScreen(owner.top - height, height, screenHeight)},
  };
  // Covering the owner's caption and menu bar costs ten times as much: the
  // user still reaches its menus.
  const RECT band{owner.left, owner.top, owner.right,
                  std::min<LONG>(owner.bottom, owner.top + std::max(ownerBand, 0))};
  RECT best{};
  long long covered = -1;
  for (const POINT& p : places) {
    const RECT r{p.x, p.y, p.x + width, p.y + height};
    const long long c = overlap(r, owner) + 9 * overlap(r, band);
    if (covered < 0 || c < covered) {
      best = r;
      covered = c;
    }
    if (c == 0) break;
  }
  if (covered == 0) return best;
  // Smaller, down to a size that still reads, in the room a side has.
  const int w = std::min(width, screenWidth), h = std::min(height, screenHeight);
  const int right = screenWidth - static_cast<int>(owner.right);
  const int below = screenHeight - static_cast<int>(owner.bottom);
  const int left = owner.left, above = owner.top;
  const RECT smaller[] = {
      {owner.right, y, owner.right + std::min(w, right), y + h},
      {owner.left - std::min(w, left), y, owner.left, y + h},
      {x, owner.bottom, x + w, owner.bottom + std::min(h, below)},
      {x, owner.top - std::min(h, above), x + w, owner.top},
  };
  for (const RECT& r : smaller)
    if (r.right - r.left >= std::min(smallestGraphsWidth, width) &&
        r.bottom - r.top >= std::min(smallestGraphsHeight, height) && overlap(r, owner) == 0)
      return r;
  return best;
}

void openCurvatureWindow(HWND mainWindow) {
  if (program().graphs.curvatureWindow) {
    ShowWindow(program().graphs.curvatureWindow, SW_SHOWNORMAL);
    SetWindowPos(program().graphs.curvatureWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return;
  }
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!program().graphs.classRegistered) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = curvatureWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
    wc.lpszClassName = curvatureWindowClass;
    program().graphs.classRegistered = RegisterClassA(&wc) != 0;
    if (!program().graphs.classRegistered) return;
  }
  program().graphs.ownerWindow = mainWindow;
  // Beside the main window, not over it: without a window manager the
  // default place is over it.
  // 640 x 420 at 96 dpi, as many inches on a display of more dots.
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  const double display = dpi > 96 ? std::min(dpi / 96.0, 4.0) : 1.0;
  int width = static_cast<int>(std::lround(graphsBaseWidth * display));
  int height = static_cast<int>(std::lround(graphsBaseHeight * display));
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
  RECT owner{};
  if (GetWindowRect(mainWindow, &owner)) {
    const int caption = std::max(GetSystemMetrics(SM_CYCAPTION), 0);
    const int band = caption + GetSystemMetrics(SM_CYMENU) + 8;
    // Room for a caption more: a window manager may add its own to the
    // frame asked for.
    const RECT place = placeBeside(owner, width, height + caption, GetSystemMetrics(SM_CXSCREEN),
                                   GetSystemMetrics(SM_CYSCREEN), band);
    x = place.left;
    y = place.top;
    width = place.right - place.left;
    height = std::max<int>(place.bottom - place.top - caption, smallestGraphsHeight / 2);
  }
  HWND window = CreateWindowExA(0, curvatureWindowClass, curvatureWindowCaption,
                                WS_OVERLAPPEDWINDOW, x, y, width, height, mainWindow, nullptr,
                                instance, nullptr);
  if (!window) {
    MessageBoxA(mainWindow, "The Curvature and Torsion window could not be opened.",
                curvatureWindowCaption, MB_OK | MB_ICONWARNING);
    return;
  }
  program().graphs.curvatureWindow = window;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  showFrameWithGraphs(mainWindow, true);  // the arrows come with it
}

void toggleCurvatureWindow(HWND mainWindow) {
  if (program().graphs.curvatureWindow)
    closeCurvatureWindow();
  else
    openCurvatureWindow(mainWindow);
}

void closeCurvatureWindow() {
  if (program().graphs.curvatureWindow) DestroyWindow(program().graphs.curvatureWindow);
  program().graphs.curvatureWindow = nullptr;
  program().graphs.dragging = false;
}

void curvatureWindowChanged() {
  if (program().graphs.curvatureWindow)
    InvalidateRect(program().graphs.curvatureWindow, nullptr, FALSE);
}

double textScale(int width, int height, int baseWidth, int baseHeight) {
  HDC dc = GetDC(nullptr);
  const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
  if (dc) ReleaseDC(nullptr, dc);
  const double display = dpi > 0 ? dpi / 96.0 : 1.0;
  // The window's size as it would be at 96 dpi.
  const double across = baseWidth > 0 ? width / display / baseWidth : 1.0;
  const double down = baseHeight > 0 ? height / display / baseHeight : 1.0;
  const double window = std::clamp(std::min(across, down), 1.0, 3.0);
  return display * window * std::pow(1.25, program().window.textStep);
}

int scaled(double scale, double pixels) {
  const double v = scale * pixels;
  if (!(v >= 1.0)) return 1;
  return v < 10000.0 ? static_cast<int>(std::lround(v)) : 10000;
}
