// The curve at the stations of the last build, s* and growing, and the view
// the last build fitted. The only place that reads the build's results for
// the lesson view.

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>

#include "app/build_ribbon.h"
#include "app/commands.h"
#include "app/lesson.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/custom_curve.h"
#include "platform/memory.h"
#include "ribbon/build_observer.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"
#include "text/numbers.h"

namespace {

// Room for the values kept of a build of `steps` stations, when memory
// allows it; none otherwise, and the build is built as ever.
bool roomFor(long long steps) {
  constexpr long long perStation = 3 * sizeof(double) + 2 * sizeof(Vector3);
  return steps > 0 && steps < (1LL << 40) / perStation &&
         memoryAllows(static_cast<std::uint64_t>(steps * perStation));
}

template <typename T>
void reserve(std::vector<T>& v, long long n) {
  v = std::vector<T>();
  if (n > 0) v.reserve(static_cast<std::size_t>(n));
}

// Keeps what the build carries to every station; keeping never allocates
// (the room is reserved when the build starts).
class StationKeeper : public BuildObserver {
 public:
  void started(const BoundCurve& curve, Integrator integrator, int steps, double stepSize) override {
    curve_ = curve;
    integrator_ = integrator;
    const long long n = roomFor(steps) ? steps : 0;
    LessonStations fresh;
    fresh.stepSize = stepSize;
    reserve(fresh.s, n);
    reserve(fresh.kappa, n);
    reserve(fresh.tau, n);
    reserve(fresh.T, n);
    reserve(fresh.N, n);
    fresh_ = std::move(fresh);
  }
  void station(int i, double s, const FrenetFrame& frame, const StepValues& v) override {
    if (static_cast<std::size_t>(i) != fresh_.s.size() || fresh_.s.size() >= fresh_.s.capacity())
      return;
    fresh_.s.push_back(s);
    fresh_.kappa.push_back(v.kappaForTangent);
    fresh_.tau.push_back(v.tau);
    fresh_.T.push_back(frame.tangent);
    fresh_.N.push_back(frame.normal);
  }
  void finished(bool built) override {
    // A stopped build left the ribbon before it, and so its stations.
    if (!built && program().built.ribbon && program().built.ladder) {
      fresh_ = LessonStations{};
      return;
    }
    program().stations = std::move(fresh_);
    fresh_ = LessonStations{};
    // Without room for the values the lesson view shows no curve.
    const int kept = static_cast<int>(program().stations.s.size());
    program().stations.count = built && program().built.ribbon && kept > 0 ? kept : 0;
    program().stations.graphKappa.clear();
    program().stations.graphTau.clear();
    program().stations.graphStep = 0.0;
    // The accurate integrator follows the curve between its stations: the
    // graphs show the functions themselves there, sampled finely (a pure
    // curve may be read again).
    if (program().stations.count > 1 && integrator_ == Integrator::accurate && curve_.pure() &&
        curve_.whole()) {
      // Eight samples a station, up to 8000 in all.
      const int samples =
          static_cast<int>(std::min<long long>(8LL * (program().stations.count - 1), 8000));
      const double length = (program().stations.count - 1) * program().stations.stepSize;
      program().stations.graphStep = length / samples;
      for (int i = 0; i <= samples; ++i) {
        const double s = i * program().stations.graphStep;
        program().stations.graphKappa.push_back(curve_.kappa(s));
        program().stations.graphTau.push_back(curve_.tau(s));
      }
    }
    if (program().stations.count > 0)
      program().lesson.currentStation =
          std::min(program().lesson.currentStation, program().stations.count - 1);
    // s* asked for before the build (--at, the address) goes where it asked.
    if (built && program().lesson.pendingAt >= 0.0) {
      const double at = program().lesson.pendingAt;
      program().lesson.pendingAt = -1.0;
      setCurrentStation(stationNearest(at));
    }
    curvatureWindowChanged();
  }

 private:
  LessonStations fresh_;  // those of the build under way
  BoundCurve curve_;
  Integrator integrator_ = Integrator::specified;
};
StationKeeper keeper;

// A number of the table, read back to the same double.
std::string tableNumber(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return exactNumber(v);
}

}  // namespace

BuildObserver& lessonObserver() {
  return keeper;
}

int stationCount() {
  return program().stations.count;
}

double drawnLength() {
  return program().stations.count > 1 ? (program().stations.count - 1) * program().stations.stepSize
                                      : 0.0;
}

const std::vector<double>& stationKappa() {
  return program().stations.kappa;
}

const std::vector<double>& stationTau() {
  return program().stations.tau;
}

const std::vector<double>& graphKappa() {
  return program().stations.graphStep > 0.0 ? program().stations.graphKappa
                                            : program().stations.kappa;
}

const std::vector<double>& graphTau() {
  return program().stations.graphStep > 0.0 ? program().stations.graphTau : program().stations.tau;
}

double graphStep() {
  return program().stations.graphStep > 0.0 ? program().stations.graphStep
                                            : program().stations.stepSize;
}

bool stationFrame(int i, StationFrame& f) {
  if (!program().built.ribbon || i < 0 || i >= program().stations.count) return false;
  const std::size_t k = static_cast<std::size_t>(i);
  f.s = program().stations.s[k];
  f.kappa = program().stations.kappa[k];
  f.tau = program().stations.tau[k];
  f.point = program().built.ribbon[i].centre;
  f.T = program().stations.T[k];
  f.N = program().stations.N[k];
  f.B = program().built.ribbon[i].normal;
  return true;
}

const char stationTableHeader[] = "station,s,kappa,tau,x,y,z,Tx,Ty,Tz,Nx,Ny,Nz,Bx,By,Bz\n";

bool stationTableRow(int i, std::string& row) {
  StationFrame f;
  if (!stationFrame(i, f)) return false;
  row = std::to_string(i);
  for (double v : {f.s, f.kappa, f.tau, f.point.x, f.point.y, f.point.z, f.T.x, f.T.y, f.T.z,
                   f.N.x, f.N.y, f.N.z, f.B.x, f.B.y, f.B.z}) {
    row += ',';
    row += tableNumber(v);
  }
  row += '\n';
  return true;
}

int currentStation() {
  return program().lesson.currentStation;
}

void setCurrentStation(int station) {
  const int last = std::max(program().stations.count - 1, 0);
  const int next = std::clamp(station, 0, last);
  if (next == program().lesson.currentStation) return;
  program().lesson.currentStation = next;
  if (program().lesson.growing)
    program().lesson.growTime =
        last > 0 ? program().lesson.growSeconds * program().lesson.currentStation / last : 0.0;
  if (frameShown() || program().lesson.growing || program().lesson.osculatingCircle)
    program().frame.redrawPending = true;
  curvatureWindowChanged();
}

void stepCurrentStation(int by) {
  const long long target = static_cast<long long>(program().lesson.currentStation) + by;
  setCurrentStation(static_cast<int>(std::clamp<long long>(target, 0, INT32_MAX)));
}

bool frameShown() {
  return program().lesson.showFrame;
}

void markShowFrame(HWND mainWindow) {
  if (mainWindow)
    CheckMenuItem(GetMenu(mainWindow), IDM_SHOW_FRAME,
                  MF_BYCOMMAND | (program().lesson.showFrame ? MF_CHECKED : MF_UNCHECKED));
}

void showFrameWithGraphs(HWND mainWindow, bool open) {
  if (open && !program().lesson.showFrame) {
    program().lesson.showFrame = true;
    program().lesson.frameByGraphs = true;
  } else if (!open && program().lesson.frameByGraphs) {
    program().lesson.showFrame = false;
    program().lesson.frameByGraphs = false;
  }
  markShowFrame(mainWindow);
  program().frame.redrawPending = true;
}

void startGrowing() {
  program().lesson.growing = true;
  program().lesson.growthPaused = false;
  program().lesson.growTime = 0.0;
  program().lesson.currentStation = 0;
  program().frame.redrawPending = true;
  curvatureWindowChanged();
}

void stopGrowing() {
  program().lesson.growing = false;
  program().lesson.growthPaused = false;
  program().frame.redrawPending = true;
}

void advanceGrowth(HWND mainWindow, double dt) {
  // Growing runs whether or not the view tumbles; Space pauses it.
  if (!growthMoving() || !(dt > 0.0)) return;
  const int last = std::max(program().stations.count - 1, 0);
  program().lesson.growTime += dt;
  const double share = program().lesson.growSeconds > 0.0
                           ? program().lesson.growTime / program().lesson.growSeconds
                           : 1.0;
  if (share >= 1.0) {
    // The whole ribbon: growing is over.
    program().lesson.currentStation = last;
    program().lesson.growing = false;
    program().lesson.growthPaused = false;
    CheckMenuItem(GetMenu(mainWindow), IDM_GROW, MF_BYCOMMAND | MF_UNCHECKED);
  } else {
    program().lesson.currentStation = std::clamp(static_cast<int>(share * last), 0, last);
  }
  program().frame.redrawPending = true;
  curvatureWindowChanged();
}

int stationNearest(double s) {
  const int last = std::max(program().stations.count - 1, 0);
  if (!(program().stations.stepSize > 0.0) || !(s > 0.0)) return 0;
  const double at = std::round(s / program().stations.stepSize);
  return at >= last ? last : static_cast<int>(at);
}

void putCurrentStationAt(double s) {
  if (program().stations.count > 0 && !program().frame.rebuildPending) {
    setCurrentStation(stationNearest(s));
    return;
  }
  program().lesson.pendingAt = s;
}

FrameAtStation::FrameAtStation(int station)
    : keptStation_(program().lesson.currentStation), keptShowFrame_(program().lesson.showFrame) {
  program().lesson.currentStation =
      std::clamp(station, 0, std::max(program().stations.count - 1, 0));
  program().lesson.showFrame = true;
}

FrameAtStation::~FrameAtStation() {
  program().lesson.currentStation = keptStation_;
  program().lesson.showFrame = keptShowFrame_;
}

bool growthMoving() {
  return program().lesson.growing && !program().lesson.growthPaused;
}

void pauseOrResume(HWND mainWindow) {
  if (!program().lesson.growing) {
    toggleTumbling(mainWindow);
    return;
  }
  if (!program().lesson.growthPaused) {
    // Everything that moves stops where it is.
    program().lesson.growthPaused = true;
    program().lesson.pausedTumbling = program().frame.tumbling;
    if (program().frame.tumbling) toggleTumbling(mainWindow);
  } else {
    program().lesson.growthPaused = false;
    if (program().lesson.pausedTumbling && !program().frame.tumbling) toggleTumbling(mainWindow);
    program().lesson.pausedTumbling = false;
  }
}

int drawnStations(int steps) {
  if (!program().lesson.growing) return steps;
  return std::min(steps, program().lesson.currentStation + 1);
}

void rememberFittedView(const Viewer& fitted) {
  program().lesson.haveFittedView = true;
  program().lesson.fittedTarget = fitted.target;
  program().lesson.fittedExtent = fitted.extent;
  program().lesson.fittedFieldOfView = fitted.fieldOfView;
}

bool resetView() {
  if (!program().lesson.haveFittedView) return false;
  // The lens first: the distance's focal length follows it.
  program().view.viewer.setFieldOfView(program().lesson.fittedFieldOfView);
  program().view.viewer.aim(program().lesson.fittedTarget);
  program().view.viewer.setExtent(program().lesson.fittedExtent);
  applyOpeningView(true);
  fitWholeCurve(program().built.ribbon, definedStationCount(),
                frameShown() ? program().lesson.currentStation : -1,
                frameArrowLength(program().view.viewer));
  program().frame.redrawPending = true;
  return true;
}

void toggleShowFrame(HWND mainWindow) {
  program().lesson.showFrame = !program().lesson.showFrame;
  // The user's own choice now: closing the graphs leaves it.
  program().lesson.frameByGraphs = false;
  markShowFrame(mainWindow);
  program().frame.redrawPending = true;
}

void toggleGrowing(HWND mainWindow) {
  if (program().lesson.growing)
    stopGrowing();
  else
    startGrowing();
  CheckMenuItem(GetMenu(mainWindow), IDM_GROW,
                MF_BYCOMMAND | (program().lesson.growing ? MF_CHECKED : MF_UNCHECKED));
}
