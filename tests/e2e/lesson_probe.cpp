// The lesson view in the program's own windows: the graphs of kappa = 1 and
// tau = s, s* moved by the keys and the mouse, the frame's arrows where the
// projection puts them, Grow at given times, Reset View, text as its font
// says, and the graphs' window's life. Built twice, against the real Win32
// API (run under Wine) and against the Qt stand-in; both must print the
// expected transcript.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "app/lesson.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"
#include "tests/e2e/probe_pixels.h"

namespace {

using probe::Pixels;
using probe::read;
using probe::rgbOf;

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
  return read(program().window.canvas->memoryDC, program().view.viewer.windowWidth,
              program().view.viewer.windowHeight);
}

struct Spot {
  int x, y;
};

// The pixels that pass `in`, in pieces: two pixels are of one piece when
// they are at most `gap` pixels apart across and down (1: neighbours).
std::vector<std::vector<Spot>> pieces(const Pixels& p, const std::function<bool(std::uint32_t)>& in,
                                      int gap = 1) {
  std::vector<std::vector<Spot>> found;
  std::vector<char> seen(p.bits.size(), 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * p.width + x;
      if (seen[at] || !in(p.at(x, y))) continue;
      std::vector<Spot> piece{{x, y}};
      seen[at] = 1;
      for (std::size_t k = 0; k < piece.size(); ++k)
        for (int dy = -gap; dy <= gap; ++dy)
          for (int dx = -gap; dx <= gap; ++dx) {
            const int nx = piece[k].x + dx, ny = piece[k].y + dy;
            if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
            const std::size_t n = static_cast<std::size_t>(ny) * p.width + nx;
            if (seen[n] || !in(p.at(nx, ny))) continue;
            seen[n] = 1;
            piece.push_back({nx, ny});
          }
      found.push_back(std::move(piece));
    }
  return found;
}

// The pixels of one colour in the pieces at least `wide` pixels across: a
// graph's line, not its legend's.
std::vector<Spot> lineOf(const Pixels& p, COLORREF colour, int wide) {
  std::vector<Spot> line;
  for (const std::vector<Spot>& piece :
       pieces(p, [c = rgbOf(colour)](std::uint32_t q) { return q == c; })) {
    int low = p.width, high = -1;
    for (const Spot& s : piece) {
      low = std::min(low, s.x);
      high = std::max(high, s.x);
    }
    if (high - low + 1 >= wide) line.insert(line.end(), piece.begin(), piece.end());
  }
  return line;
}

// The graphs' scales as the picture shows them: tau = s is drawn from
// (0, 0) at its first pixel to (length, length) at its last.
struct Scales {
  bool found = false;
  double left = 0, right = 0, bottom = 0, top = 0, length = 1;
  double x(double s) const { return left + (right - left) * s / length; }
  double y(double v) const { return bottom + (top - bottom) * v / length; }
};

Scales scalesOf(const Pixels& p, double length) {
  Scales g;
  const std::vector<Spot> tau = lineOf(p, tauGraphColour, 100);
  if (tau.empty()) return g;
  const Spot* first = &tau[0];
  const Spot* last = &tau[0];
  for (const Spot& s : tau) {
    if (s.x < first->x || (s.x == first->x && s.y > first->y)) first = &s;
    if (s.x > last->x || (s.x == last->x && s.y < last->y)) last = &s;
  }
  g.found = true;
  g.left = first->x;
  g.bottom = first->y;
  g.right = last->x;
  g.top = last->y;
  g.length = length;
  return g;
}

// The column most pixels of this colour are in, or -1.
int columnOf(const Pixels& p, COLORREF colour) {
  int best = -1, most = 0;
  for (int x = 0; x < p.width; ++x) {
    int n = 0;
    for (int y = 0; y < p.height; ++y) n += p.at(x, y) == rgbOf(colour);
    if (n > most) {
      most = n;
      best = x;
    }
  }
  return best;
}

// The help page's colours of the arrows: T red, N green, B blue. A pixel of
// one is well above the other two channels there (a letter's smoothed edge
// too, where it is mostly ink); the ribbon's greys are not.
bool ofHue(std::uint32_t q, int k) {
  const int c[3] = {static_cast<int>(q >> 16 & 0xFF), static_cast<int>(q >> 8 & 0xFF),
                    static_cast<int>(q & 0xFF)};
  return c[k] - std::max(c[(k + 1) % 3], c[(k + 2) % 3]) > 70;
}

// Which of T, N and B a letter's pixels show, by their shape alone: B has
// two holes; N ink down both its sides; T a bar across its top over a stem
// narrower than the bar. '?' for none of them.
char letterOf(const std::vector<Spot>& ink) {
  if (ink.size() < 8) return '?';
  int x0 = ink[0].x, x1 = x0, y0 = ink[0].y, y1 = y0;
  for (const Spot& s : ink) {
    x0 = std::min(x0, s.x);
    x1 = std::max(x1, s.x);
    y0 = std::min(y0, s.y);
    y1 = std::max(y1, s.y);
  }
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  if (w < 3 || h < 5) return '?';
  Pixels box;
  box.width = w + 2;
  box.height = h + 2;
  box.bits.assign(static_cast<std::size_t>(box.width) * box.height, 0);
  for (const Spot& s : ink)
    box.bits[static_cast<std::size_t>(s.y - y0 + 1) * box.width + (s.x - x0 + 1)] = 1;
  // Holes: pieces of the background (4 neighbours) that do not reach the
  // border of the box.
  int holes = 0;
  {
    std::vector<char> seen(box.bits.size(), 0);
    for (int y = 0; y < box.height; ++y)
      for (int x = 0; x < box.width; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * box.width + x;
        if (seen[at] || box.bits[at]) continue;
        std::vector<Spot> todo{{x, y}};
        seen[at] = 1;
        bool border = false;
        for (std::size_t k = 0; k < todo.size(); ++k) {
          const Spot c = todo[k];
          border = border || c.x == 0 || c.y == 0 || c.x == box.width - 1 || c.y == box.height - 1;
          const Spot next[4] = {{c.x + 1, c.y}, {c.x - 1, c.y}, {c.x, c.y + 1}, {c.x, c.y - 1}};
          for (const Spot& n : next) {
            if (n.x < 0 || n.y < 0 || n.x >= box.width || n.y >= box.height) continue;
            const std::size_t i = static_cast<std::size_t>(n.y) * box.width + n.x;
            if (seen[i] || box.bits[i]) continue;
            seen[i] = 1;
            todo.push_back(n);
          }
        }
        if (!border) ++holes;
      }
  }
  const auto inked = [&](int x, int y) {
    return box.bits[static_cast<std::size_t>(y + 1) * box.width + x + 1] != 0;
  };
  if (holes >= 2) return 'B';
  if (holes > 0) return '?';
  int leftRows = 0, rightRows = 0;
  for (int y = 0; y < h; ++y) {
    leftRows += inked(0, y) || inked(1, y);
    rightRows += inked(w - 1, y) || inked(w - 2, y);
  }
  if (leftRows >= 0.8 * h && rightRows >= 0.8 * h) return 'N';
  int top = 0, bottom = 0;
  for (int x = 0; x < w; ++x) {
    top += inked(x, 0) || inked(x, 1);
    bottom += inked(x, h - 1);
  }
  if (top >= 0.8 * w && bottom <= 0.5 * w && leftRows <= 0.5 * h && rightRows <= 0.5 * h)
    return 'T';
  return '?';
}

// The arrows over the ribbon at a station, from the picture alone, against
// the station's own frame: N across the ribbon towards its edge, B its
// normal, T = N x B. Each arrow of its colour starts at the point, runs
// along its vector as the view projects it, and has its letter beyond its
// tip.
void checkArrows(int station, const char* view) {
  const RibbonStation& here = program().built.ribbon[station];
  const Vector3 N =
      scale(1.0 / program().curve.curveParams.width, subtract(here.edge, here.centre));
  const Vector3 B = here.normal;
  const Vector3 T = cross(N, B);
  const Vector3 axes[3] = {T, N, B};
  int bx = 0, by = 0;
  const Vector3 c = program().view.viewer.toView(here.centre);
  program().view.viewer.project(c.x, c.y, c.z, bx, by);
  double expected[3], shown[3];
  for (int k = 0; k < 3; ++k) {
    const Vector3 end = program().view.viewer.toView(
        add(here.centre, scale(program().view.viewer.extent, axes[k])));
    int x = 0, y = 0;
    program().view.viewer.project(end.x, end.y, end.z, x, y);
    expected[k] = std::atan2(y - by, x - bx);
    shown[k] = std::hypot(x - bx, y - by);
  }
  // None of them points much towards the eye or away from it.
  const double longest = std::max({shown[0], shown[1], shown[2]});
  const bool upright = std::min({shown[0], shown[1], shown[2]}) > 0.5 * longest;
  const auto apart = [](double a, double b) {
    constexpr double pi = 3.14159265358979323846;
    return std::fabs(std::remainder(a - b, 2.0 * pi)) * 180.0 / pi;
  };
  // The way to the next station is T's.
  const Vector3 step = subtract(program().built.ribbon[station + 1].centre, here.centre);
  const Vector3 next = program().view.viewer.toView(
      add(here.centre, scale(program().view.viewer.extent / length(step), step)));
  int nx = 0, ny = 0;
  program().view.viewer.project(next.x, next.y, next.z, nx, ny);
  const bool fixture = apart(expected[0], expected[1]) > 25 &&
                       apart(expected[1], expected[2]) > 25 && apart(expected[0], expected[2]) > 25;
  std::printf(
      "arrows at station %d, %s: T, N, B apart and long on the screen %s, T towards the "
      "next station %s\n",
      station, view, yes(fixture && upright),
      yes(apart(std::atan2(ny - by, nx - bx), expected[0]) < 3));
  const Pixels p = frame();
  const char names[3] = {'T', 'N', 'B'};
  for (int k = 0; k < 3; ++k) {
    // Pieces that bridge the two-pixel lines of the arrows drawn across
    // this one, not the gap between a tip and its letter.
    const std::vector<std::vector<Spot>> all = pieces(
        p, [k](std::uint32_t q) { return ofHue(q, k); }, 3);
    // The arrow: the piece that reaches the point; its tip the farthest.
    const std::vector<Spot>* arrow = nullptr;
    double nearest = 1e9;
    for (const std::vector<Spot>& piece : all)
      for (const Spot& s : piece) {
        const double d = std::hypot(s.x - bx, s.y - by);
        if (d < nearest) {
          nearest = d;
          arrow = &piece;
        }
      }
    bool along = false, letter = false;
    if (arrow && nearest <= 5) {
      Spot tip = (*arrow)[0];
      for (const Spot& s : *arrow)
        if (std::hypot(s.x - bx, s.y - by) > std::hypot(tip.x - bx, tip.y - by)) tip = s;
      const double reach = std::hypot(tip.x - bx, tip.y - by);
      along = reach > 20 && apart(std::atan2(tip.y - by, tip.x - bx), expected[k]) < 6;
      // The letter: the other pieces of the colour close beyond the tip.
      std::vector<Spot> ink;
      for (const std::vector<Spot>& piece : all) {
        if (&piece == arrow) continue;
        double mx = 0, my = 0;
        for (const Spot& s : piece) {
          mx += s.x;
          my += s.y;
        }
        mx /= piece.size();
        my /= piece.size();
        if (std::hypot(mx - tip.x, my - tip.y) < 24 && std::hypot(mx - bx, my - by) > reach)
          ink.insert(ink.end(), piece.begin(), piece.end());
      }
      letter = letterOf(ink) == names[k];
    }
    std::printf("arrows at station %d, %s: %c along %c %s, its letter at its tip %s\n", station,
                view, names[k], names[k], yes(along), yes(letter));
  }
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
  OwnedProgram context;  // the probe owns the program it drives
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  registerMainWindowClass(instance);
  const HWND window = createMainWindow(instance, SW_HIDE);
  if (!window) {
    std::printf("no main window\n");
    return 1;
  }
  // The window stays hidden; the view gets a size of its own.
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480));
  program().frame.tumbling = false;
  program().curve.curveParams.kappa = one;
  program().curve.curveParams.tau = rising;
  program().curve.curveParams.steps = 101;
  program().curve.curveParams.stepSize = 0.05;
  program().frame.rebuildPending = true;
  frameStep(window);
  std::printf("stations %d, length %g\n", stationCount(), drawnLength());
  // The readout's values are the curve's at every station, its frame
  // orthonormal, to 1e-12 on every platform.
  bool curveOwn = stationCount() == 101, orthonormal = curveOwn;
  for (int i = 0; i < stationCount(); ++i) {
    StationFrame f;
    const bool shown = stationFrame(i, f);
    curveOwn = curveOwn && shown && std::fabs(f.s - i * 0.05) <= 1e-12 &&
               std::fabs(f.kappa - 1.0) <= 1e-12 && std::fabs(f.tau - f.s) <= 1e-12;
    orthonormal = orthonormal && shown;
    for (double d : {dot(f.T, f.N), dot(f.T, f.B), dot(f.N, f.B), length(f.T) - 1.0})
      orthonormal = orthonormal && std::fabs(d) <= 1e-12;
  }
  std::printf("readout: kappa = 1 and tau = s at every station %s, frame orthonormal %s\n",
              yes(curveOwn), yes(orthonormal));

  checkText();

  // The graphs: kappa = 1 flat at the height of value 1, tau = s a straight
  // rise from (0, 0) to (5, 5), as the picture shows them (s* out of the
  // way, on neither end).
  const int w = 640, h = 420;
  setCurrentStation(50);
  Pixels p = graphs(w, h);
  const Scales g = scalesOf(p, drawnLength());
  bool flat = g.found, rises = g.found && g.top < g.bottom && g.right > g.left;
  const std::vector<Spot> kappaLine = lineOf(p, kappaGraphColour, 100);
  const std::vector<Spot> tauLine = lineOf(p, tauGraphColour, 100);
  int kappaLeft = w, kappaRight = -1;
  for (const Spot& s : kappaLine) {
    flat = flat && s.y >= g.y(1.0) - 1 && s.y <= g.y(1.0) + 2;
    kappaLeft = std::min(kappaLeft, s.x);
    kappaRight = std::max(kappaRight, s.x);
  }
  flat = flat && kappaLeft <= g.x(0.0) + 1 && kappaRight >= g.x(5.0) - 1;
  for (const Spot& s : tauLine)
    rises = rises && std::fabs(s.y - g.y(g.length * (s.x - g.left) / (g.right - g.left))) <= 1.5;
  const GraphLayout layout = graphLayout(w, h);
  std::printf("graphs: kappa = 1 flat %s, tau = s rising %s, range %g to %g\n", yes(flat),
              yes(rises), layout.low, layout.high);
  setCurrentStation(0);

  // The window, and s* by keys and mouse.
  type(window, 'c');
  drain();
  const HWND firstGraphs = program().graphs.curvatureWindow;
  std::printf("open: %s\n", yes(firstGraphs && IsWindow(firstGraphs)));
  type(window, 'c');
  drain();
  std::printf("'c' again: closed %s, arrows gone %s\n",
              yes(!IsWindow(firstGraphs) && !program().graphs.curvatureWindow), yes(!frameShown()));
  SendMessageA(window, WM_COMMAND, IDM_CURVATURE_WINDOW, 0);
  drain();
  const HWND graphsWindow = program().graphs.curvatureWindow;
  SendMessageA(window, WM_COMMAND, IDM_CURVATURE_WINDOW, 0);
  std::printf("the menu twice: the same window %s, Show Frame checked %s\n",
              yes(graphsWindow && program().graphs.curvatureWindow == graphsWindow),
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
  // The window's scales from its picture, with s* where it covers neither end.
  setCurrentStation(50);
  const Scales shown = scalesOf(graphs(client.right, client.bottom), drawnLength());
  const int midY = static_cast<int>(std::lround((shown.top + shown.bottom) / 2));
  const auto xOf = [&shown](double s) { return static_cast<int>(std::lround(shown.x(s))); };
  SendMessageA(graphsWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(xOf(2.5), midY));
  std::printf("click at s = 2.5: station %d\n", currentStation());
  SendMessageA(graphsWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(xOf(4.0), midY));
  SendMessageA(graphsWindow, WM_LBUTTONUP, 0, MAKELPARAM(xOf(4.0), midY));
  SendMessageA(graphsWindow, WM_MOUSEMOVE, 0, MAKELPARAM(xOf(1.0), midY));
  std::printf("dragged to s = 4, then moved without the button: station %d\n", currentStation());
  p = graphs(w, h);
  std::printf("cursor at s = 4: %s\n",
              yes(std::abs(columnOf(p, cursorLineColour) - g.x(4.0)) <= 1));
  drain();

  // The arrows at stations along the curve, in the fitted view and turned.
  const Viewer fittedView = program().view.viewer;
  const struct {
    int station;
    double turnX, turnY;  // the view's turn from the fitted one
    const char* name;
  } arrowCases[] = {{10, 0.0, 0.0, "fitted view"},
                    {30, 0.7, 1.1, "turned view"},
                    {50, -0.5, 0.3, "turned view"},
                    {70, 0.7, 1.1, "turned view"}};
  for (const auto& c : arrowCases) {
    setCurrentStation(c.station);
    program().view.viewer = fittedView;
    program().view.viewer.rotate(c.turnX, c.turnY, 0.0);
    program().frame.redrawPending = true;
    frameStep(window);
    checkArrows(c.station, c.name);
  }
  program().view.viewer = fittedView;

  // Closing, reopening, closing the main window.
  SendMessageA(graphsWindow, WM_CLOSE, 0, 0);
  drain();
  std::printf("closed: %s, main window still there %s, arrows gone %s\n",
              yes(!IsWindow(graphsWindow) && !program().graphs.curvatureWindow),
              yes(IsWindow(window) != 0), yes(!frameShown()));
  SendMessageA(window, WM_COMMAND, IDM_CURVATURE_WINDOW, 0);
  drain();
  const HWND reopened = program().graphs.curvatureWindow;
  std::printf("reopened: %s\n", yes(reopened && IsWindow(reopened)));

  // Grow: s* advances over the length in eight seconds while tumbling.
  program().frame.tumbling = true;
  type(window, 'g');
  advanceGrowth(window, 2.0);
  std::printf("grow after 2 s: station %d, %d stations drawn\n", currentStation(),
              drawnStations(program().curve.curveParams.steps));
  advanceGrowth(window, 6.5);
  std::printf("grow after 8.5 s: station %d, %d stations drawn, still growing %s\n",
              currentStation(), drawnStations(program().curve.curveParams.steps),
              yes(program().lesson.growing));
  program().frame.tumbling = false;

  // Reset View after seven wheel notches and two clicks.
  const double fitted = program().view.viewer.distance;
  for (int i = 0; i < 7; ++i) SendMessageA(window, WM_MOUSEWHEEL, MAKELONG(0, 120), 0);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  const bool moved = program().view.viewer.distance != fitted;
  type(window, 'r');
  // The whole ribbon inside the window, and near its edge on some side: the
  // view comes as close as the curve allows.
  RECT mainClient{};
  GetClientRect(window, &mainClient);
  bool inside = true;
  int nearest = mainClient.right + mainClient.bottom;
  for (int i = 0; i < program().curve.curveParams.steps; ++i)
    for (const Vector3& point :
         {program().built.ribbon[i].centre, program().built.ribbon[i].edge}) {
      const Vector3 v = program().view.viewer.toView(point);
      int x = 0, y = 0;
      inside = inside && program().view.viewer.project(v.x, v.y, v.z, x, y) == ClipCode::inside;
      nearest = std::min({nearest, x, y, static_cast<int>(mainClient.right) - x,
                          static_cast<int>(mainClient.bottom) - y});
    }
  const int shorter = std::min<int>(mainClient.right, mainClient.bottom);
  std::printf("reset view: moved %s, the whole ribbon inside %s, close to an edge %s\n",
              yes(moved), yes(inside && nearest > 0),
              yes(nearest < shorter / 10));

  DestroyWindow(window);
  std::printf("main window closed: graphs closed too %s\n",
              yes(!IsWindow(reopened) && !program().graphs.curvatureWindow));
  drain();
  return 0;
}
