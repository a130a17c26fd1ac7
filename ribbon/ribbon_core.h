#pragma once

// The ribbon without any platform: its stations, Panels and Ladder, and the
// build itself, which reports a failed allocation to its caller.

#include <cstddef>
#include <cstdint>

#include "curve/bound_curve.h"
#include "curve/curve_params.h"
#include "math/vector3.h"

// One cross-section of the ribbon, in world coordinates.
struct RibbonStation {
  Vector3 centre;  // the curve point
  Vector3 edge;    // centre + width * N, the ribbon's other edge
  Vector3 normal;  // B = T x N, the ribbon's surface normal

  constexpr RibbonStation() = default;
  constexpr RibbonStation(const Vector3& c, const Vector3& e, const Vector3& n)
      : centre(c), edge(e), normal(n) {}
};

// One four-sided piece between two consecutive stations. The builder creates
// and destroys Panels; the renderer fills them at every frame.
struct Panel {
  Vector3* corners;  // its own four corners, in view space (in the Ladder's one block)
  Vector3 centre;    // mean of the corners, view space; z is the sort key
  Vector3 normal;    // the station's normal, world space
  std::uint8_t shade;
};

// steps - 1 Panels and their count. A present Ladder is always whole: every
// Panel has its four corners. The corners of all Panels are one block, four
// to a Panel, so that a build makes two allocations however long the Ladder.
struct Ladder {
  Panel* panels = nullptr;
  int length = 0;
  Vector3* corners = nullptr;  // 4 x length, owned
};

// How the current Ribbon's edge is turned from the curve's principal normal:
// by theta(s) = -(integral of tau) on a rotation-minimising ribbon, at the
// last station endTheta. On a closed curve (its point and Frenet frame at the
// last station its first ones) the rotation-minimising normal comes back
// turned about the tangent by the holonomy, endTheta less the nearest whole
// number of turns; a closed rotation-minimising ribbon takes back
// holonomy * s / L at s, so that its ends meet.
struct RibbonTurn {
  RibbonFrame frame = RibbonFrame::frenet;
  double endTheta = 0;
  bool curveClosed = false;
  double holonomy = 0;        // in [-pi, pi]; 0 where the curve is not closed
  bool ribbonClosed = false;  // the holonomy was taken back along the ribbon
};

// What a build replaces: the current Ribbon (an array of `steps` stations)
// and Ladder, or null before the first build and after a failed one, and how
// the Ribbon's edge turned. The program's is a field of its context; its
// owner releases it (releaseRibbon).
struct BuiltRibbon {
  RibbonStation* ribbon = nullptr;
  Ladder* ladder = nullptr;
  RibbonTurn ribbonTurn;
};

// "frenet", "bishop" or "bishop-closed", as --frame and the page's address
// write it; and back, false for any other name.
const char* frameOptionName(RibbonFrame frame);
bool readFrameName(const char* name, RibbonFrame& frame);

// The nearest angle to `theta` in [-pi, pi] that differs from it by whole turns.
double wrappedAngle(double theta);

// Releases the Ribbon and Ladder (at the end of the program).
void releaseRibbon(BuiltRibbon& built);

// Test seam: the next allocation of this kind fails as if memory ran out;
// with `skip`, that many more succeed first.
enum class RibbonAllocation { ribbon, ladder, cornerBlock };
void failNextRibbonAllocation(RibbonAllocation which, int skip = 0);

// Which allocation a build could not make.
enum class RibbonFailure { none, ribbon, ladder };

// Where a ribbon lies: the mean of its curve points and the radius of the
// sphere about it that holds the curve's bounding box. The Viewer is aimed
// at `centre` with extent `radius` (Viewer::aim, Viewer::setExtent).
struct RibbonFit {
  Vector3 centre{0.0, 0.0, 0.0};
  double radius = 0.0;
};

// What a build made: on success the stations (the new `ribbon`, `count` of
// them) and their fit; on a failed allocation `failure` says which one, and
// the Ribbon (or the Ladder) is null. A build its observer stopped is
// `stopped`, with the Ribbon and Ladder as they were before it, or none
// where memory could not hold the old ones beside the new.
struct RibbonBuild {
  RibbonFailure failure = RibbonFailure::none;
  bool stopped = false;
  const RibbonStation* stations = nullptr;
  int count = 0;
  RibbonFit fit;
};

// The way stations are traced along the curve: fills stations[0..steps)
// from the start frame, stepping `stepSize` in arc length, and returns
// their fit. traceFrenetStations is the program's own (one explicit step of
// the Frenet frame per station, the integration the program specifies);
// another integrator is a function of this shape handed to makeRibbon.
using StationTracer = RibbonFit (*)(RibbonStation* stations, int steps, double stepSize,
                                    double width, CurveFunction kappa, CurveFunction tau);
RibbonFit traceFrenetStations(RibbonStation* stations, int steps, double stepSize, double width,
                              CurveFunction kappa, CurveFunction tau);
// The same stations of the same curve by the accurate integrator
// (ribbon/frenet_step.h), and the tracer of either integrator.
RibbonFit traceAccurateStations(RibbonStation* stations, int steps, double stepSize,
                                double width, CurveFunction kappa, CurveFunction tau);
StationTracer tracerOf(Integrator integrator);
// The stations of a curve value by `integrator`, each told to `observer`
// when there is one; `stopped`, when given, is set where the observer
// stopped the trace (the stations after that are left as they were).
class BuildObserver;
// `frame` says which normal the edge follows; `turn`, when given, receives
// how the edge was turned.
RibbonFit traceStations(RibbonStation* stations, int steps, double stepSize, double width,
                        const BoundCurve& curve, Integrator integrator,
                        BuildObserver* observer = nullptr,
                        RibbonFrame frame = RibbonFrame::frenet, RibbonTurn* turn = nullptr,
                        bool* stopped = nullptr);
// The integral of a pure tau over [a, b], by Gauss-Legendre quadrature
// halved until it settles, split at the curve's samples.
double torsionIntegral(const BoundCurve& curve, double a, double b);

// The fit of stations[0..count): the mean of their centres and the radius
// of their bounding box's corners about it, summed in station order.
RibbonFit fitStations(const RibbonStation* stations, int count);

// The ribbon's build without its report and without the Viewer: replaces
// the Ribbon and the Ladder and returns what it made. `memoryAllows` says
// whether a block of so many bytes can be obtained now (the platform's
// memoryAllows); a request it refuses fails before anything is obtained.
// The caller aims the Viewer at the fit (buildRibbon, app/build_ribbon.h).
using MemoryCheck = bool (*)(std::uint64_t bytes);
// What the build tells the platform of each large block it has just
// obtained, before writing it (the platform's adviseLargeBlock); none by
// default.
using BlockAdvice = void (*)(void* block, std::size_t bytes);
void setBlockAdvice(BlockAdvice advice);
RibbonBuild makeRibbon(BuiltRibbon& built, int steps, double stepSize, double width,
                       CurveFunction kappa, CurveFunction tau, MemoryCheck memoryAllows,
                       StationTracer trace = traceFrenetStations);
// Whether the Ribbon of `steps` stations passes the first check its build
// makes (the count and the memory); where it does not, the build fails
// before it reads the curve at all.
bool ribbonCanBeObtained(int steps, MemoryCheck memoryAllows);
// The same build of a curve value by `integrator`, watched by `observer`
// (started, then every station, then finished) when there is one.
// Its edge follows `frame`; built.ribbonTurn says how it was turned.
RibbonBuild makeRibbon(BuiltRibbon& built, int steps, double stepSize, double width,
                       const BoundCurve& curve, MemoryCheck memoryAllows, Integrator integrator,
                       BuildObserver* observer = nullptr, RibbonFrame frame = RibbonFrame::frenet);
