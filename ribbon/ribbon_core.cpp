#include "ribbon/ribbon_core.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "ribbon/build_observer.h"
#include "ribbon/curve_facts.h"
#include "ribbon/frenet_step.h"

namespace {

// Pending test failures, one per kind of allocation: the allocation after
// `skip` more successful ones fails.
struct PlannedFailure {
  bool armed = false;
  int skip = 0;
};
PlannedFailure planned[3];

bool plannedFailure(RibbonAllocation which) {
  PlannedFailure& p = planned[static_cast<int>(which)];
  if (!p.armed) return false;
  if (p.skip > 0) {
    --p.skip;
    return false;
  }
  p.armed = false;
  return true;
}

// Arrays of `count` objects of `size` bytes, refused before allocating when
// the count is negative or the byte size would not fit.
bool countFits(long long count, std::size_t size) {
  return count >= 0 && static_cast<unsigned long long>(count) <= PTRDIFF_MAX / size;
}

BlockAdvice blockAdvice = nullptr;

// An array of `count` value-initialised records in a block of its own, the
// platform told of it before anything is written; null when there is no
// memory. Released by releaseArray.
template <typename T>
T* obtainArray(std::size_t count) {
  static_assert(std::is_trivially_destructible_v<T>);
  void* block = ::operator new[](count * sizeof(T), std::nothrow);
  if (!block) return nullptr;
  if (blockAdvice) blockAdvice(block, count * sizeof(T));
  T* items = static_cast<T*>(block);
  for (std::size_t i = 0; i < count; ++i) new (items + i) T();
  return items;
}

void releaseArray(void* items) {
  ::operator delete[](items);
}

// The platform's answer to whether a block of so many bytes can be obtained
// now with the reserve left over. Without it a huge step count would be
// granted on Linux and the program ended by the system later, with no
// message, when the zeroed blocks are written.
bool memoryHolds(long long count, std::size_t perItem, MemoryCheck allows) {
  return allows(static_cast<std::uint64_t>(count) * perItem);
}

RibbonStation* obtainRibbon(int steps, MemoryCheck allows) {
  if (!ribbonCanBeObtained(steps, allows)) return nullptr;
  if (plannedFailure(RibbonAllocation::ribbon)) return nullptr;
  return obtainArray<RibbonStation>(static_cast<std::size_t>(steps));
}

void releaseLadder(Ladder* l) {
  if (!l) return;
  releaseArray(l->corners);
  releaseArray(l->panels);
  delete l;
}

// A Ladder is whole or absent: a Panel without its corners must never reach
// the renderer, so a failed corner block gives up the whole Ladder.
Ladder* obtainLadder(long long count, MemoryCheck allows) {
  if (!countFits(count, sizeof(Panel)) || !countFits(count, 4 * sizeof(Vector3))) return nullptr;
  if (!allows(static_cast<std::uint64_t>(count) * (sizeof(Panel) + 4 * sizeof(Vector3)) +
              sizeof(Ladder)))
    return nullptr;
  if (plannedFailure(RibbonAllocation::ladder)) return nullptr;
  Ladder* l = new (std::nothrow) Ladder;
  if (!l) return nullptr;
  const std::size_t n = static_cast<std::size_t>(count);
  l->panels = obtainArray<Panel>(n);
  l->corners = plannedFailure(RibbonAllocation::cornerBlock) ? nullptr
                                                              : obtainArray<Vector3>(4 * n);
  if (!l->panels || !l->corners) {
    releaseLadder(l);
    return nullptr;
  }
  for (std::size_t i = 0; i < n; ++i) {
    Panel& p = l->panels[i];
    p.centre = Vector3(0.0, 0.0, 0.0);
    p.normal = Vector3(0.0, 0.0, 0.0);
    p.shade = 0;
    p.corners = l->corners + 4 * i;  // zeroed by Vector3's constructor
  }
  l->length = static_cast<int>(count);
  return l;
}

}  // namespace

namespace {

// Five-point Gauss-Legendre on [a, b].
double gaussFive(CurveFunction f, double a, double b) {
  static const double x[5] = {-0.9061798459386640, -0.5384693101056831, 0.0,
                              0.5384693101056831, 0.9061798459386640};
  static const double w[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                              0.4786286704993665, 0.2369268850561891};
  const double m = 0.5 * (a + b), r = 0.5 * (b - a);
  double sum = 0.0;
  for (int j = 0; j < 5; ++j) sum += w[j] * f(m + r * x[j]);
  return r * sum;
}

// Halved until the halves agree with the whole, at most 40 levels deep and
// 64 halvings a step (as the accurate step takes at most 64 substeps), so
// that a function that never settles (noise, a jump) costs a bounded time.
double settledIntegral(CurveFunction f, double a, double b, double whole, int depth,
                       int& halvings) {
  const double m = 0.5 * (a + b);
  const double left = gaussFive(f, a, m), right = gaussFive(f, m, b);
  const double halves = left + right;
  const double allowed = 1e-15 * std::max(std::fabs(b - a), std::fabs(halves));
  if (depth >= 40 || halvings <= 0 || !(std::fabs(halves - whole) > allowed)) return halves;
  --halvings;
  const double first = settledIntegral(f, a, m, left, depth + 1, halvings);
  return first + settledIntegral(f, m, b, right, depth + 1, halvings);
}

double settledIntegral(CurveFunction f, double a, double b) {
  if (a == b) return 0.0;
  int halvings = 64;
  return settledIntegral(f, a, b, gaussFive(f, a, b), 0, halvings);
}

// The rotation-minimising normal M and T x M, turned theta from N.
void turnedEdge(const FrenetFrame& f, double theta, Vector3& m, Vector3& tm) {
  const double c = std::cos(theta), s = std::sin(theta);
  m = add(scale(c, f.normal), scale(s, f.binormal));
  tm = subtract(scale(c, f.binormal), scale(s, f.normal));
}

// Whether the curve ends where it starts, with the frame it starts with.
bool curveCloses(const FrenetFrame& first, const FrenetFrame& last, double width) {
  const RibbonStation a(first.position, add(first.position, scale(width, first.normal)),
                        first.binormal);
  const RibbonStation b(last.position, add(last.position, scale(width, last.normal)),
                        last.binormal);
  return length(subtract(b.centre, a.centre)) < closedTolerance &&
         frameAngle(a, b, width) < closedTolerance;
}

// Turns every station's edge about its tangent by -holonomy * i / (steps - 1).
void takeBackHolonomy(RibbonStation* stations, int steps, double width, double holonomy) {
  for (int i = 1; i < steps; ++i) {
    RibbonStation& st = stations[i];
    const double phi = -holonomy * static_cast<double>(i) / static_cast<double>(steps - 1);
    const double c = std::cos(phi), s = std::sin(phi);
    const Vector3 m = scale(1.0 / width, subtract(st.edge, st.centre));
    const Vector3 tm = st.normal;
    st.edge = add(st.centre, scale(width, add(scale(c, m), scale(s, tm))));
    st.normal = subtract(scale(c, tm), scale(s, m));
  }
}

}  // namespace

const char* frameOptionName(RibbonFrame frame) {
  switch (frame) {
    case RibbonFrame::frenet:
      return "frenet";
    case RibbonFrame::bishop:
      return "bishop";
    case RibbonFrame::closedBishop:
      return "bishop-closed";
  }
  return "frenet";
}

bool readFrameName(const char* name, RibbonFrame& frame) {
  for (RibbonFrame f : {RibbonFrame::frenet, RibbonFrame::bishop, RibbonFrame::closedBishop})
    if (std::strcmp(name, frameOptionName(f)) == 0) {
      frame = f;
      return true;
    }
  return false;
}

double wrappedAngle(double theta) {
  const double pi = 3.14159265358979323846;
  if (!std::isfinite(theta)) return theta;
  return theta - 2.0 * pi * std::round(theta / (2.0 * pi));
}

double torsionIntegral(const BoundCurve& curve, double a, double b) {
  double sum = 0.0;
  double from = a;
  if (const CurveSamples* samples = curve.samples) {
    const std::vector<double>& at = samples->s;
    for (auto next = std::upper_bound(at.begin(), at.end(), from); next != at.end() && *next < b;
         ++next) {
      sum += settledIntegral(curve.tauFunction, from, *next);
      from = *next;
    }
  }
  return sum + settledIntegral(curve.tauFunction, from, b);
}

namespace {

// The rotation-minimising ribbon: the frame stepped as for the Frenet one,
// the edge turned by theta, whose integral follows the integrator: the
// specified step's own tau at each step's end, the accurate one's tau
// integrated to rounding (a drawn tau's one value the step held).
RibbonFit traceBishopStations(RibbonStation* stations, int steps, double h, double w,
                              const BoundCurve& curve, Integrator integrator,
                              BuildObserver* observer, RibbonFrame kind, RibbonTurn* turn) {
  FrenetFrame frame = startFrame();
  const FrenetFrame first = frame;
  FrenetFrame last = frame;
  double theta = 0.0, lastTheta = 0.0;
  double s = 0.0;
  StepValues into;
  if (observer) {
    if (!curve.kappaDraws) into.kappaForTangent = into.kappaForNormal = curve.kappa(0.0);
    if (!curve.tauDraws) into.tau = curve.tau(0.0);
  }
  for (int i = 0; i < steps; ++i) {
    Vector3 m, tm;
    turnedEdge(frame, theta, m, tm);
    stations[i] = RibbonStation(frame.position, add(frame.position, scale(w, m)), tm);
    last = frame;
    lastTheta = theta;

    StepValues read;
    const FrenetFrame next = curveStep(integrator, frame, s, h, curve, &read);
    if (observer) {
      if (i == 0 && curve.kappaDraws) {
        into.kappaForTangent = read.kappaForTangent;
        into.kappaForNormal = read.kappaForNormal;
      }
      if (i == 0 && curve.tauDraws) into.tau = read.tau;
      observer->station(i, s, frame, into);
      into = read;
    }
    const double turned = integrator == Integrator::accurate && !curve.tauDraws
                              ? torsionIntegral(curve, s, s + h)
                              : h * read.tau;
    theta = theta - turned;
    frame = next;
    s = s + h;
  }
  RibbonTurn made;
  made.frame = kind;
  made.endTheta = lastTheta;
  made.curveClosed = steps > 2 && curveCloses(first, last, w);
  if (made.curveClosed) made.holonomy = wrappedAngle(lastTheta);
  if (kind == RibbonFrame::closedBishop && made.curveClosed && std::isfinite(made.holonomy)) {
    takeBackHolonomy(stations, steps, w, made.holonomy);
    made.ribbonClosed = true;
  }
  if (turn) *turn = made;
  return fitStations(stations, steps);
}

}  // namespace

RibbonFit traceStations(RibbonStation* stations, int steps, double stepSize, double width,
                        const BoundCurve& curve, Integrator integrator, BuildObserver* observer,
                        RibbonFrame ribbonKind, RibbonTurn* turn, bool* stopped) {
  if (stopped) *stopped = false;
  if (ribbonKind != RibbonFrame::frenet)
    return traceBishopStations(stations, steps, stepSize, width, curve, integrator, observer,
                               ribbonKind, turn);
  if (turn) *turn = RibbonTurn{};
  const double h = stepSize;
  const double w = width;
  FrenetFrame frame = startFrame();
  Vector3 E = add(frame.position, scale(w, frame.normal));
  double s = 0.0;
  // kappa and tau at the station's s as the build used them: read by the
  // step into it, and for the first station the curve's own at 0 (a drawn
  // function's is the first step's draw).
  StepValues into;
  if (observer) {
    if (!curve.kappaDraws) into.kappaForTangent = into.kappaForNormal = curve.kappa(0.0);
    if (!curve.tauDraws) into.tau = curve.tau(0.0);
  }

  for (int i = 0; i < steps; ++i) {
    if (observer && i > 0 && i % stationsBetweenAsks == 0 && !observer->goOn(i, steps)) {
      if (stopped) *stopped = true;
      return RibbonFit{};
    }
    stations[i] = RibbonStation(frame.position, E, frame.binormal);

    StepValues read;
    const FrenetFrame next = curveStep(integrator, frame, s, h, curve, observer ? &read : nullptr);
    if (observer) {
      if (i == 0 && curve.kappaDraws) {
        into.kappaForTangent = read.kappaForTangent;
        into.kappaForNormal = read.kappaForNormal;
      }
      if (i == 0 && curve.tauDraws) into.tau = read.tau;
      observer->station(i, s, frame, into);
      into = read;
    }
    frame = next;
    s = s + h;
    E = add(frame.position, scale(w, frame.normal));
  }
  return fitStations(stations, steps);
}

RibbonFit traceFrenetStations(RibbonStation* stations, int steps, double stepSize, double width,
                              CurveFunction kappa, CurveFunction tau) {
  return traceStations(stations, steps, stepSize, width, curveOf(kappa, tau),
                       Integrator::specified);
}

RibbonFit traceAccurateStations(RibbonStation* stations, int steps, double stepSize,
                                double width, CurveFunction kappa, CurveFunction tau) {
  return traceStations(stations, steps, stepSize, width, curveOf(kappa, tau),
                       Integrator::accurate);
}

StationTracer tracerOf(Integrator integrator) {
  return integrator == Integrator::accurate ? traceAccurateStations : traceFrenetStations;
}

RibbonFit fitStations(const RibbonStation* stations, int count) {
  Vector3 sum(0.0, 0.0, 0.0);
  Vector3 low(0.0, 0.0, 0.0);
  Vector3 high(0.0, 0.0, 0.0);
  for (int i = 0; i < count; ++i) {
    const Vector3& P = stations[i].centre;
    sum = add(sum, P);
    if (P.x < low.x) low.x = P.x;
    if (P.x > high.x) high.x = P.x;
    if (P.y < low.y) low.y = P.y;
    if (P.y > high.y) high.y = P.y;
    if (P.z < low.z) low.z = P.z;
    if (P.z > high.z) high.z = P.z;
  }

  const double n = static_cast<double>(count);
  const Vector3 mean(sum.x / n, sum.y / n, sum.z / n);
  const Vector3 corners[8] = {
      {low.x, low.y, low.z},   {low.x, low.y, high.z},   {low.x, high.y, low.z},
      {low.x, high.y, high.z}, {high.x, low.y, low.z},   {high.x, low.y, high.z},
      {high.x, high.y, low.z}, {high.x, high.y, high.z},
  };
  double radius = 0.0;
  for (const Vector3& c : corners) {
    const double d = length(subtract(mean, c));
    if (d > radius) radius = d;
  }
  return RibbonFit{mean, radius};
}

bool ribbonCanBeObtained(int steps, MemoryCheck allows) {
  return countFits(steps, sizeof(RibbonStation)) &&
         memoryHolds(steps, sizeof(RibbonStation), allows);
}

namespace {

// The Ribbon and the Ladder of a build of `steps` stations, the old ones
// released; false with `made.failure` set when one cannot be obtained.
bool obtainBuild(BuiltRibbon& built, int steps, MemoryCheck allows, RibbonBuild& made) {
  RibbonStation*& ribbon = built.ribbon;
  Ladder*& ladder = built.ladder;
  releaseArray(ribbon);
  ribbon = obtainRibbon(steps, allows);
  if (!ribbon) {
    made.failure = RibbonFailure::ribbon;
    return false;
  }

  releaseLadder(ladder);
  ladder = nullptr;
  ladder = obtainLadder(static_cast<long long>(steps) - 1, allows);
  if (!ladder) {
    made.failure = RibbonFailure::ladder;
    return false;
  }
  return true;
}

}  // namespace

RibbonBuild makeRibbon(BuiltRibbon& built, int steps, double stepSize, double width,
                       CurveFunction kappa, CurveFunction tau, MemoryCheck allows,
                       StationTracer trace) {
  RibbonBuild made;
  built.ribbonTurn = RibbonTurn{};  // a tracer's edge follows N
  if (!obtainBuild(built, steps, allows, made)) return made;
  made.fit = trace(built.ribbon, steps, stepSize, width, kappa, tau);
  made.stations = built.ribbon;
  made.count = steps;
  return made;
}

namespace {

// The bytes of a whole build of `steps` stations, Ribbon and Ladder.
std::uint64_t buildBytes(int steps) {
  const std::uint64_t n = static_cast<std::uint64_t>(steps);
  return n * sizeof(RibbonStation) + (n - 1) * (sizeof(Panel) + 4 * sizeof(Vector3)) +
         sizeof(Ladder);
}

// The build beside the Ribbon and Ladder there are, which stay until the new
// ones are traced whole: a stopped build leaves them as they were. The
// allocations fail as the old build's would (obtainBuild).
RibbonBuild makeBeside(BuiltRibbon& built, int steps, double stepSize, double width,
                       const BoundCurve& curve, MemoryCheck allows, Integrator integrator,
                       BuildObserver* observer, RibbonFrame frame, RibbonTurn* turn) {
  RibbonStation*& ribbon = built.ribbon;
  Ladder*& ladder = built.ladder;
  RibbonBuild made;
  RibbonStation* fresh = obtainRibbon(steps, allows);
  if (!fresh) {
    releaseArray(ribbon);
    ribbon = nullptr;
    made.failure = RibbonFailure::ribbon;
    return made;
  }
  Ladder* freshLadder = obtainLadder(static_cast<long long>(steps) - 1, allows);
  if (!freshLadder) {
    releaseArray(ribbon);
    ribbon = fresh;
    releaseLadder(ladder);
    ladder = nullptr;
    made.failure = RibbonFailure::ladder;
    return made;
  }
  bool stopped = false;
  const RibbonFit fit =
      traceStations(fresh, steps, stepSize, width, curve, integrator, observer, frame, turn,
                    &stopped);
  if (stopped) {
    releaseArray(fresh);
    releaseLadder(freshLadder);
    made.stopped = true;
    made.stations = ribbon;
    made.count = ladder->length + 1;
    return made;
  }
  releaseArray(ribbon);
  releaseLadder(ladder);
  ribbon = fresh;
  ladder = freshLadder;
  made.fit = fit;
  made.stations = ribbon;
  made.count = steps;
  return made;
}

}  // namespace

RibbonBuild makeRibbon(BuiltRibbon& built, int steps, double stepSize, double width,
                       const BoundCurve& curve, MemoryCheck allows, Integrator integrator,
                       BuildObserver* observer, RibbonFrame frame) {
  RibbonStation*& ribbon = built.ribbon;
  Ladder*& ladder = built.ladder;
  RibbonTurn& ribbonTurn = built.ribbonTurn;
  RibbonBuild made;
  // A stopped build keeps the old ribbon, and with it how its edge turned.
  const RibbonTurn before = ribbonTurn;
  ribbonTurn = RibbonTurn{};
  ribbonTurn.frame = frame;
  if (observer) observer->started(curve, integrator, steps, stepSize);
  // Only a watched build can be stopped; the old ribbon stays beside it
  // where memory holds both.
  if (observer && ribbon && ladder && steps > 1 && countFits(steps, sizeof(RibbonStation)) &&
      allows(buildBytes(steps))) {
    made = makeBeside(built, steps, stepSize, width, curve, allows, integrator, observer, frame,
                      &ribbonTurn);
    if (made.stopped) ribbonTurn = before;
    if (observer) observer->finished(made.failure == RibbonFailure::none && !made.stopped);
    return made;
  }
  if (!obtainBuild(built, steps, allows, made)) {
    if (observer) observer->finished(false);
    return made;
  }
  bool stopped = false;
  made.fit = traceStations(ribbon, steps, stepSize, width, curve, integrator, observer, frame,
                           &ribbonTurn, &stopped);
  if (stopped) {
    // Nothing of the old ribbon is left to keep.
    releaseRibbon(built);
    made = RibbonBuild{};
    made.stopped = true;
    if (observer) observer->finished(false);
    return made;
  }
  made.stations = ribbon;
  made.count = steps;
  if (observer) observer->finished(true);
  return made;
}

void releaseRibbon(BuiltRibbon& built) {
  releaseArray(built.ribbon);
  built.ribbon = nullptr;
  built.ribbonTurn = RibbonTurn{};
  releaseLadder(built.ladder);
  built.ladder = nullptr;
}

void setBlockAdvice(BlockAdvice advice) {
  blockAdvice = advice;
}

void failNextRibbonAllocation(RibbonAllocation which, int skip) {
  PlannedFailure& p = planned[static_cast<int>(which)];
  p.armed = true;
  p.skip = skip < 0 ? 0 : skip;
}
