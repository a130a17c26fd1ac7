// View > Osculating Circle: the circle that touches the curve at s* to
// second order, of radius 1/|kappa| about P + N / kappa in the plane of T
// and N, and that plane as a faint hatch inside it. Drawn into the Canvas's
// memory DC before the frame's arrows, so that they stay on top.

#include <cmath>
#include <cstdio>

#include "app/lesson.h"
#include "app/program_context.h"
#include "state/program_state.h"

const COLORREF osculatingCircleColour = RGB(150, 0, 170);
const COLORREF osculatingPlaneColour = RGB(215, 175, 225);

namespace {

// How far along the circle from s* it is drawn, in units of the view's
// size: all of it unless it is so large that the rest is far out of sight.
constexpr double reachInViews = 1000.0;
// Pieces of the circle are halved until each looks straight to this many
// pixels, or this many times.
constexpr double flatPixels = 0.5;
constexpr int deepestHalving = 12;
constexpr int firstPieces = 64;

struct Projected {
  bool seen = false;
  double x = 0.0, y = 0.0;
  POINT p{};
};

Projected projectPoint(const Viewer& viewer, const Vector3& world) {
  Projected out;
  const Vector3 v = viewer.toView(world);
  int x = 0, y = 0;
  if (viewer.project(v.x, v.y, v.z, x, y) == ClipCode::rejected) return out;
  out.seen = true;
  out.x = x;
  out.y = y;
  out.p = POINT{x, y};
  return out;
}

// A line two pixels wide: the line and its neighbour across.
void wideLine(HDC dc, POINT from, POINT to) {
  const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
  for (int d = 0; d < 2; ++d) {
    const int dx = steep ? d : 0, dy = steep ? 0 : d;
    MoveToEx(dc, from.x + dx, from.y + dy, nullptr);
    LineTo(dc, to.x + dx, to.y + dy);
  }
}

class CircleDrawer {
 public:
  CircleDrawer(HDC dc, const Viewer& viewer, const OsculatingCircle& c)
      : dc_(dc), viewer_(viewer), c_(c) {}

  void arc(double from, double to, int depth) {
    const Projected a = at(from), b = at(to);
    arc(from, a, to, b, depth);
  }

 private:
  Projected at(double angle) const { return projectPoint(viewer_, osculatingPoint(c_, angle)); }

  bool offToOneSide(const Projected& a, const Projected& b, const Projected& m) const {
    // A margin for the line's second pixel.
    const double w = viewer_.windowWidth + 2.0, h = viewer_.windowHeight + 2.0;
    return (a.x < -2 && b.x < -2 && m.x < -2) || (a.y < -2 && b.y < -2 && m.y < -2) ||
           (a.x > w && b.x > w && m.x > w) || (a.y > h && b.y > h && m.y > h);
  }

  void arc(double from, const Projected& a, double to, const Projected& b, int depth) {
    const double middle = 0.5 * (from + to);
    const Projected m = at(middle);
    // A piece behind the eye, or wholly beyond one side of the window, is
    // not halved further: none of it shows.
    if (depth > 0 && !a.seen && !b.seen && !m.seen) return;
    if (a.seen && b.seen && m.seen && offToOneSide(a, b, m)) return;
    bool flat = a.seen && b.seen && m.seen;
    if (flat) {
      // The middle's distance from the chord.
      const double dx = b.x - a.x, dy = b.y - a.y, chord = std::hypot(dx, dy);
      const double off = chord > 0.0 ? std::fabs((m.x - a.x) * dy - (m.y - a.y) * dx) / chord
                                     : std::hypot(m.x - a.x, m.y - a.y);
      flat = off <= flatPixels;
    }
    if (flat || depth >= deepestHalving) {
      if (a.seen && b.seen) wideLine(dc_, a.p, b.p);
      return;
    }
    arc(from, a, middle, m, depth + 1);
    arc(middle, m, to, b, depth + 1);
  }

  HDC dc_;
  const Viewer& viewer_;
  const OsculatingCircle& c_;
};

// A dashed line from a to b, clipped to the window first so that a chord
// reaching far off it costs nothing.
void dashedLine(HDC dc, const Viewer& viewer, double ax, double ay, double bx, double by) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax, viewer.windowWidth - ax, ay, viewer.windowHeight - ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0)
      t0 = std::fmax(t0, t);
    else
      t1 = std::fmin(t1, t);
  }
  if (!(t0 < t1)) return;
  const double total = std::hypot(dx, dy);
  constexpr double on = 3.0, period = 7.0;
  for (double d = t0 * total; d < t1 * total; d += period) {
    const double e = std::fmin(d + on, t1 * total);
    MoveToEx(dc, static_cast<int>(std::lround(ax + dx * d / total)),
             static_cast<int>(std::lround(ay + dy * d / total)), nullptr);
    LineTo(dc, static_cast<int>(std::lround(ax + dx * e / total)),
           static_cast<int>(std::lround(ay + dy * e / total)));
  }
}

// The plane inside the circle: chords parallel to T, dashed and pale, so
// that the ribbon shows through.
void drawPlane(HDC dc, const Viewer& viewer, const OsculatingCircle& c) {
  constexpr int chords = 7;
  for (int k = 1; k <= chords; ++k) {
    // The chord at this height above s* towards the centre: from the
    // circle's point at -angle to the one at +angle.
    const double height = 2.0 * k / (chords + 1);  // in radii
    const double angle = std::acos(1.0 - height);
    const Projected a = projectPoint(viewer, osculatingPoint(c, -angle));
    const Projected b = projectPoint(viewer, osculatingPoint(c, angle));
    if (a.seen && b.seen) dashedLine(dc, viewer, a.x, a.y, b.x, b.y);
  }
}

}  // namespace

bool osculatingCircleAt(int station, OsculatingCircle& c) {
  StationFrame f;
  if (!stationFrame(station, f)) return false;
  c.point = f.point;
  c.T = f.T;
  c.N = f.N;
  c.kappa = f.kappa;
  c.radius = 1.0 / std::fabs(f.kappa);
  if (!std::isfinite(f.kappa) || !std::isfinite(c.radius)) return false;
  c.centre = add(f.point, scale(1.0 / f.kappa, f.N));
  return true;
}

Vector3 osculatingPoint(const OsculatingCircle& c, double angle) {
  // P + (sin a / kappa) T + ((1 - cos a) / kappa) N: s* at a = 0, T its
  // direction there, and the centre on N's side where kappa > 0. 1 - cos a
  // as 2 sin^2(a/2), which keeps its digits for the small angles of a
  // large circle.
  const double half = std::sin(0.5 * angle);
  return add(c.point,
             add(scale(std::sin(angle) / c.kappa, c.T), scale(2.0 * half * half / c.kappa, c.N)));
}

std::string osculatingRadiusText(const StationFrame& f) {
  if (f.kappa == 0.0) return "no circle: kappa = 0";
  char text[64];
  std::snprintf(text, sizeof text, "radius 1/kappa = %.4g", 1.0 / std::fabs(f.kappa));
  return text;
}

void drawOsculatingCircle(HDC dc, const Viewer& viewer) {
  if (!program().lesson.osculatingCircle) return;
  OsculatingCircle c;
  if (!osculatingCircleAt(currentStation(), c)) return;
  const double reach = reachInViews * (viewer.extent + viewer.distance);
  constexpr double pi = 3.14159265358979323846;
  const bool whole = c.radius * pi <= reach;
  const double widest = whole ? pi : reach / c.radius;

  HPEN pale = CreatePen(PS_SOLID, 1, osculatingPlaneColour);
  HGDIOBJ oldPen = SelectObject(dc, pale);
  if (whole) drawPlane(dc, viewer, c);
  HPEN pen = CreatePen(PS_SOLID, 1, osculatingCircleColour);
  SelectObject(dc, pen);
  CircleDrawer drawer(dc, viewer, c);
  for (int k = 0; k < firstPieces; ++k)
    drawer.arc(-widest + 2.0 * widest * k / firstPieces,
               -widest + 2.0 * widest * (k + 1) / firstPieces, 0);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  DeleteObject(pale);
}

void toggleOsculatingCircle(HWND) {
  program().lesson.osculatingCircle = !program().lesson.osculatingCircle;
  program().frame.redrawPending = true;
  curvatureWindowChanged();
}
