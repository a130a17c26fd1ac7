// View > Osculating Circle in the program's own windows, checked from the
// picture against the circle computed here from the station alone: the
// point and N from the ribbon's centre and edge, B its normal, T = N x B,
// kappa from the curve's function. Its pixels lie where the view puts that
// circle (face on: at the projected distance 1/|kappa| from the projected
// centre), it passes through s* along T, the plane inside it is a faint
// hatch, and where kappa = 0 nothing is drawn. Built twice, against the
// real Win32 API (run under Wine) and against the stand-in; both must
// print the expected transcript.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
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

constexpr double pi = 3.14159265358979323846;

// The curves: kappa falling through a short stretch of 0 to negative
// values, tau not constant.
double falling(double s) {
  return s > 2.4 && s < 2.6 ? 0.0 : 2.5 - s;
}
double gentle(double s) {
  return 0.3 + 0.1 * s;
}
double nearlyStraight(double) {
  return 1e-4;
}
double straight(double) {
  return 0.0;
}
double twisting(double s) {
  return 0.4 + 0.2 * std::sin(s);
}

const char* yes(bool b) {
  return b ? "yes" : "no";
}

struct Spot {
  double x, y;
};

std::vector<Spot> spotsOf(const Pixels& p, COLORREF colour) {
  std::vector<Spot> found;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y) == rgbOf(colour)) found.push_back({double(x), double(y)});
  return found;
}

bool projectHere(const Vector3& world, Spot& out) {
  const Vector3 v = program().view.viewer.toView(world);
  int x = 0, y = 0;
  if (program().view.viewer.project(v.x, v.y, v.z, x, y) == ClipCode::rejected) return false;
  out = {double(x), double(y)};
  return true;
}

// The station's circle, from the ribbon and the curve's function alone.
struct Expected {
  Vector3 P, T, N, centre;
  double kappa = 0.0, radius = 0.0;
};

Expected expectedAt(int station) {
  const RibbonStation& here = program().built.ribbon[station];
  Expected e;
  e.P = here.centre;
  e.N = scale(1.0 / program().curve.curveParams.width, subtract(here.edge, here.centre));
  e.T = cross(e.N, here.normal);
  e.kappa = program().curve.curveParams.kappa(station * program().curve.curveParams.stepSize);
  e.radius = 1.0 / std::fabs(e.kappa);
  e.centre = add(e.P, scale(1.0 / e.kappa, e.N));
  return e;
}

// The circle as the view shows it, finely (most finely near s*): about its
// centre from the direction of s*, `reach` radians either way.
std::vector<Spot> expectedCurve(const Expected& e, double reach) {
  const Vector3 towardsP = scale(1.0 / length(subtract(e.P, e.centre)), subtract(e.P, e.centre));
  std::vector<Spot> curve;
  constexpr int samples = 40000;
  for (int i = 0; i <= samples; ++i) {
    const double u = -1.0 + 2.0 * i / samples, a = reach * u * u * u;
    const Vector3 q = add(
        e.centre, add(scale(e.radius * std::cos(a), towardsP), scale(e.radius * std::sin(a), e.T)));
    Spot s;
    if (projectHere(q, s)) curve.push_back(s);
  }
  return curve;
}

double nearest(const std::vector<Spot>& among, Spot to) {
  double best = 1e300;
  for (const Spot& s : among) best = std::min(best, std::hypot(s.x - to.x, s.y - to.y));
  return best;
}

void draw(HWND window) {
  program().frame.redrawPending = true;
  frameStep(window);
}

Pixels frame() {
  return read(program().window.canvas->memoryDC, program().view.viewer.windowWidth,
              program().view.viewer.windowHeight);
}

void build(HWND window, double (*kappa)(double)) {
  program().curve.curveParams.kappa = kappa;
  program().curve.curveParams.tau = twisting;
  program().frame.rebuildPending = true;
  frameStep(window);
}

// The circle's pixels against the expected one, and where it meets s*; all
// of it drawn within `reach` radians of s* (a circle far larger than the
// view is drawn as far as it can be seen).
// With `eyeInside` the eye stands inside the circle near its plane, looking
// along -T at s*: the circle runs behind it.
void checkCircle(HWND window, int station, double turnX, double turnY, double reach,
                 const char* name, bool eyeInside = false) {
  const Viewer fitted = program().view.viewer;
  const Expected e = expectedAt(station);
  if (eyeInside) {
    program().view.viewer.orientation.X = e.N;
    program().view.viewer.orientation.Y = cross(e.T, e.N);
    program().view.viewer.orientation.Z = e.T;
    program().view.viewer.setDistance(0.5 * e.radius);
  }
  // Turned about s*, which stays in the middle of the window.
  program().view.viewer.rotate(turnX, turnY, 0.0);
  program().view.viewer.target = e.P;
  setCurrentStation(station);
  draw(window);
  const std::vector<Spot> ink = spotsOf(frame(), osculatingCircleColour);
  const std::vector<Spot> curve = expectedCurve(e, pi), drawn = expectedCurve(e, reach);
  bool onIt = !ink.empty();
  for (const Spot& s : ink) onIt = onIt && nearest(curve, s) <= 2.0;
  bool whole = !drawn.empty();
  for (std::size_t i = 0; i < drawn.size(); i += 50) {
    const Spot& s = drawn[i];
    if (s.x < 2 || s.y < 2 || s.x > program().view.viewer.windowWidth - 3 ||
        s.y > program().view.viewer.windowHeight - 3)
      continue;
    whole = whole && nearest(ink, s) <= 2.5;
  }
  // Through s*, and along T there: the ink near the point lies on the line
  // of T as the view projects it.
  Spot p{}, t{};
  projectHere(e.P, p);
  projectHere(add(e.P, scale(0.2 * program().view.viewer.extent, e.T)), t);
  const double tx = t.x - p.x, ty = t.y - p.y, tl = std::hypot(tx, ty);
  double across = 0.0;
  int nearby = 0;
  for (const Spot& s : ink) {
    const double dx = s.x - p.x, dy = s.y - p.y, d = std::hypot(dx, dy);
    if (d < 4.0 || d > 14.0) continue;
    ++nearby;
    across = std::max(across, std::fabs(dx * ty - dy * tx) / tl);
  }
  std::printf(
      "%s, station %d, kappa %g: on the expected circle %s, all of it %s, "
      "through s* %s, along T there %s\n",
      name, station, e.kappa, yes(onIt), yes(whole), yes(nearest(ink, p) <= 2.0),
      yes(nearby >= 8 && across <= 2.5));
  program().view.viewer = fitted;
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
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480));
  program().frame.tumbling = false;
  program().curve.curveParams.steps = 101;
  program().curve.curveParams.stepSize = 0.05;
  build(window, falling);

  // Off by default; Shift+C and the menu item turn it on and off.
  setCurrentStation(20);
  draw(window);
  const bool noneAtFirst = spotsOf(frame(), osculatingCircleColour).empty();
  SendMessageA(window, WM_CHAR, 'C', 1);
  const bool byKey = program().lesson.osculatingCircle;
  SendMessageA(window, WM_COMMAND, IDM_OSCULATING_CIRCLE, 0);
  const bool offByMenu = !program().lesson.osculatingCircle;
  SendMessageA(window, WM_COMMAND, IDM_OSCULATING_CIRCLE, 0);
  std::printf("off at first %s, on by Shift+C %s, off by the menu %s\n", yes(noneAtFirst),
              yes(byKey), yes(offByMenu));

  // Face on, the view's axes T, N, B about the centre: a true circle of the
  // radius the projection gives 1/|kappa| there.
  {
    const Viewer fitted = program().view.viewer;
    const int station = 20;  // kappa = 1.5
    const Expected e = expectedAt(station);
    program().view.viewer.orientation.X = e.T;
    program().view.viewer.orientation.Y = e.N;
    program().view.viewer.orientation.Z = cross(e.T, e.N);
    program().view.viewer.target = e.centre;
    draw(window);
    const Pixels p = frame();
    const std::vector<Spot> ink = spotsOf(p, osculatingCircleColour);
    Spot c{}, rim{};
    projectHere(e.centre, c);
    projectHere(add(e.centre, scale(e.radius, e.T)), rim);
    const double shown = std::hypot(rim.x - c.x, rim.y - c.y);
    double low = 1e300, high = 0.0;
    for (const Spot& s : ink) {
      const double d = std::hypot(s.x - c.x, s.y - c.y);
      low = std::min(low, d);
      high = std::max(high, d);
    }
    // The plane: some of the disc, not most of it.
    const std::vector<Spot> hatch = spotsOf(p, osculatingPlaneColour);
    int inside = 0;
    for (const Spot& s : hatch) inside += std::hypot(s.x - c.x, s.y - c.y) < shown + 2.5;
    const double share = inside / (pi * shown * shown);
    std::printf(
        "face on, kappa %g: all at the projected 1/|kappa| from the projected "
        "centre %s, the plane a faint hatch inside it %s\n",
        e.kappa, yes(!ink.empty() && shown > 40 && low >= shown - 2.5 && high <= shown + 2.5),
        yes(share > 0.005 && share < 0.05 && inside == static_cast<int>(hatch.size())));
    program().view.viewer = fitted;
  }

  // Turned views: the circle an ellipse, kappa of either sign.
  checkCircle(window, 20, 0.7, 1.1, pi, "turned view");
  checkCircle(window, 35, -0.5, 0.3, pi, "turned view");
  checkCircle(window, 80, 1.2, 0.4, pi, "turned view");

  // kappa = 0 at station 50: no circle, and the readout says so.
  setCurrentStation(50);
  draw(window);
  StationFrame f;
  stationFrame(50, f);
  std::printf("kappa = 0: no circle drawn %s, readout \"%s\"\n",
              yes(spotsOf(frame(), osculatingCircleColour).empty()),
              osculatingRadiusText(f).c_str());
  for (int station : {20, 80}) {
    stationFrame(station, f);
    std::printf("kappa = %g: readout \"%s\"\n", f.kappa, osculatingRadiusText(f).c_str());
  }

  // A gentle curve, and one nearly straight, whose circle is far larger than
  // the view: what shows of it is the line of T through s*.
  build(window, gentle);
  checkCircle(window, 60, 0.3, 0.8, pi, "gentle curve");
  checkCircle(window, 60, 0.25, 0.15, pi, "the eye inside it", true);
  build(window, nearlyStraight);
  checkCircle(window, 40, 0.3, 0.8, 0.01, "nearly straight");
  build(window, straight);
  setCurrentStation(40);
  draw(window);
  stationFrame(40, f);
  std::printf("straight: no circle drawn %s, readout \"%s\"\n",
              yes(spotsOf(frame(), osculatingCircleColour).empty()),
              osculatingRadiusText(f).c_str());

  DestroyWindow(window);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  return 0;
}
