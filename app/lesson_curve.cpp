// The curve at the stations of the last build, s* and growing, and the view
// the last build fitted. The only place that reads the build's results for
// the lesson view.

#include <algorithm>
#include <cmath>
#include <new>

#include "app/build_ribbon.h"
#include "app/commands.h"
#include "app/lesson.h"
#include "app/menu_ids.h"
#include "curve/custom_curve.h"
#include "platform/memory.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"

namespace {

// What the build read, call by call: the step into station i + 1 reads
// kappa twice and tau once at s = (i + 1) h.
struct Recording {
  CurveFunction kappa = nullptr;
  CurveFunction tau = nullptr;
  std::vector<double> kappaCalls;
  std::vector<double> tauCalls;
  std::vector<double> sCalls;
};
Recording recording;

// The last build's values at its stations.
struct Stations {
  int count = 0;
  double stepSize = 0.0;
  double width = 0.0;
  std::vector<double> kappa;
  std::vector<double> tau;
  // The graphs' samples, when they are not the stations' values.
  double graphStep = 0.0;
  std::vector<double> graphKappa;
  std::vector<double> graphTau;
};

// Whether the last build read the functions anywhere but at the stations'
// s: then the graphs show the functions themselves, sampled finely. The
// program's own Frenet step reads them at the stations only.
bool readBetweenStations(const Recording& r, double stepSize) {
  for (double s : r.sCalls) {
    const double k = s / stepSize;
    if (std::abs(k - std::round(k)) > 1e-9 * std::max(1.0, std::abs(k))) return true;
  }
  return false;
}

// A function without a state of its own may be read again (all but the
// random walks).
bool pure(CurveFunction f) {
  return f && f != randomKappa && f != randomTau;
}
Stations stations;

LessonState& lesson = programState.lesson;
int& current = lesson.currentStation;
double& growTime = lesson.growTime;

// Values are kept only in the room reserved before the build: keeping them
// never allocates, and a build too large to keep them is built as ever.
double keptKappa(double s) {
  const double v = recording.kappa(s);
  // Two reads per step: keep the first.
  if (recording.kappaCalls.size() <= recording.sCalls.size() &&
      recording.sCalls.size() < recording.sCalls.capacity() &&
      recording.kappaCalls.size() < recording.kappaCalls.capacity()) {
    recording.kappaCalls.push_back(v);
    recording.sCalls.push_back(s);
  }
  return v;
}

double keptTau(double s) {
  const double v = recording.tau(s);
  if (recording.tauCalls.size() < recording.tauCalls.capacity()) recording.tauCalls.push_back(v);
  return v;
}

// Room for the reads of a build of `steps` stations and for the values kept
// of them afterwards, when memory allows it; none otherwise.
bool roomFor(long long steps) {
  constexpr long long perStation = 8 * sizeof(double);  // reads, stations, graphs
  return steps > 0 && steps < (1LL << 40) / perStation &&
         memoryAllows(static_cast<std::uint64_t>(steps * perStation));
}

void reserve(std::vector<double>& v, long long n) {
  v = std::vector<double>();
  if (n > 0) v.reserve(static_cast<std::size_t>(n));
}

// What the keeping functions read, for the accurate step (a file's samples
// or the random walks behind them).
CurveFunction keptBehind(CurveFunction f) {
  if (f == keptKappa) return recording.kappa;
  if (f == keptTau) return recording.tau;
  return f;
}

}  // namespace

CurveFunction recordKappa(CurveFunction kappa, int steps) {
  setReadThrough(keptBehind);
  recording.kappa = kappa;
  const long long n = roomFor(steps) ? steps : 0;
  reserve(recording.kappaCalls, n);
  reserve(recording.sCalls, n);
  return kappa ? keptKappa : nullptr;
}

CurveFunction recordTau(CurveFunction tau, int steps) {
  recording.tau = tau;
  reserve(recording.tauCalls, roomFor(steps) ? steps : 0);
  return tau ? keptTau : nullptr;
}

void curveBuilt(bool built, int count) {
  // Without room for the values the lesson view shows no curve.
  stations.count = built && ribbon && roomFor(count) ? count : 0;
  stations.kappa.assign(static_cast<std::size_t>(stations.count), 0.0);
  stations.tau.assign(static_cast<std::size_t>(stations.count), 0.0);
  const std::size_t reads = std::min(recording.kappaCalls.size(), recording.tauCalls.size());
  for (int i = 0; i < stations.count; ++i) {
    // Station i is where the step from i - 1 read its values; the first
    // station takes those of the first step.
    const std::size_t k = i == 0 ? 0 : static_cast<std::size_t>(i - 1);
    if (k < reads) {
      stations.kappa[i] = recording.kappaCalls[k];
      stations.tau[i] = recording.tauCalls[k];
    }
  }
  // The build reads nothing at s = 0; a function without a state of its
  // own (all but the random walks) gives the first station its own value.
  if (stations.count > 0 && pure(curveParams.kappa)) stations.kappa[0] = curveParams.kappa(0.0);
  if (stations.count > 0 && pure(curveParams.tau)) stations.tau[0] = curveParams.tau(0.0);
  stations.stepSize = curveParams.stepSize;
  stations.width = curveParams.width;
  stations.graphKappa.clear();
  stations.graphTau.clear();
  stations.graphStep = 0.0;
  if (stations.count > 1 && readBetweenStations(recording, stations.stepSize) &&
      pure(curveParams.kappa) && pure(curveParams.tau)) {
    // Eight samples a station, up to 8000 in all.
    const int samples = static_cast<int>(std::min<long long>(8LL * (stations.count - 1), 8000));
    const double length = (stations.count - 1) * stations.stepSize;
    stations.graphStep = length / samples;
    for (int i = 0; i <= samples; ++i) {
      const double s = i * stations.graphStep;
      stations.graphKappa.push_back(curveParams.kappa(s));
      stations.graphTau.push_back(curveParams.tau(s));
    }
  }
  if (stations.count > 0) current = std::min(current, stations.count - 1);
  recording = Recording{};
  if (built && lesson.pendingAt >= 0.0) {
    const double at = lesson.pendingAt;
    lesson.pendingAt = -1.0;
    setCurrentStation(stationNearest(at));
  }
  curvatureWindowChanged();
}

int stationCount() {
  return stations.count;
}

double drawnLength() {
  return stations.count > 1 ? (stations.count - 1) * stations.stepSize : 0.0;
}

const std::vector<double>& stationKappa() {
  return stations.kappa;
}

const std::vector<double>& stationTau() {
  return stations.tau;
}

const std::vector<double>& graphKappa() {
  return stations.graphStep > 0.0 ? stations.graphKappa : stations.kappa;
}

const std::vector<double>& graphTau() {
  return stations.graphStep > 0.0 ? stations.graphTau : stations.tau;
}

double graphStep() {
  return stations.graphStep > 0.0 ? stations.graphStep : stations.stepSize;
}

bool stationFrame(int i, StationFrame& f) {
  if (!ribbon || i < 0 || i >= stations.count) return false;
  const RibbonStation& at = ribbon[i];
  f.s = i * stations.stepSize;
  f.kappa = stations.kappa[i];
  f.tau = stations.tau[i];
  f.point = at.centre;
  // The build moves each station by h T to the next.
  Vector3 T = stations.count < 2          ? Vector3(0.0, 0.0, 0.0)
              : i + 1 < stations.count ? subtract(ribbon[i + 1].centre, at.centre)
                                       : subtract(at.centre, ribbon[i - 1].centre);
  if (length(T) > 0.0) normalise(T);
  f.T = T;
  f.N = stations.width != 0.0 ? scale(1.0 / stations.width, subtract(at.edge, at.centre))
                              : Vector3(0.0, 0.0, 0.0);
  f.B = at.normal;
  return true;
}

int currentStation() {
  return current;
}

void setCurrentStation(int station) {
  const int last = std::max(stations.count - 1, 0);
  const int next = std::clamp(station, 0, last);
  if (next == current) return;
  current = next;
  if (growing) growTime = last > 0 ? growSeconds * current / last : 0.0;
  if (frameShown() || growing) redrawPending = true;
  curvatureWindowChanged();
}

void stepCurrentStation(int by) {
  const long long target = static_cast<long long>(current) + by;
  setCurrentStation(static_cast<int>(std::clamp<long long>(target, 0, INT32_MAX)));
}

bool frameShown() {
  return showFrameChecked || curvatureWindow != nullptr;
}

void startGrowing() {
  growing = true;
  lesson.growthPaused = false;
  growTime = 0.0;
  current = 0;
  redrawPending = true;
  curvatureWindowChanged();
}

void stopGrowing() {
  growing = false;
  lesson.growthPaused = false;
  redrawPending = true;
}

void advanceGrowth(HWND mainWindow, double dt) {
  // Growing runs whether or not the view tumbles; Space pauses it.
  if (!growthMoving() || !(dt > 0.0)) return;
  const int last = std::max(stations.count - 1, 0);
  growTime += dt;
  const double share = growSeconds > 0.0 ? growTime / growSeconds : 1.0;
  if (share >= 1.0) {
    // The whole ribbon: growing is over.
    current = last;
    growing = false;
    lesson.growthPaused = false;
    CheckMenuItem(GetMenu(mainWindow), IDM_GROW, MF_BYCOMMAND | MF_UNCHECKED);
  } else {
    current = std::clamp(static_cast<int>(share * last), 0, last);
  }
  redrawPending = true;
  curvatureWindowChanged();
}

int stationNearest(double s) {
  const int last = std::max(stations.count - 1, 0);
  if (!(stations.stepSize > 0.0) || !(s > 0.0)) return 0;
  const double at = std::round(s / stations.stepSize);
  return at >= last ? last : static_cast<int>(at);
}

void putCurrentStationAt(double s) {
  if (stations.count > 0 && !rebuildPending) {
    setCurrentStation(stationNearest(s));
    return;
  }
  lesson.pendingAt = s;
}

FrameAtStation::FrameAtStation(int station)
    : keptStation_(current), keptShowFrame_(showFrameChecked) {
  current = std::clamp(station, 0, std::max(stations.count - 1, 0));
  showFrameChecked = true;
}

FrameAtStation::~FrameAtStation() {
  current = keptStation_;
  showFrameChecked = keptShowFrame_;
}

bool growthMoving() {
  return growing && !lesson.growthPaused;
}

void pauseOrResume(HWND mainWindow) {
  if (!growing) {
    toggleTumbling(mainWindow);
    return;
  }
  if (!lesson.growthPaused) {
    // Everything that moves stops where it is.
    lesson.growthPaused = true;
    lesson.pausedTumbling = tumbling;
    if (tumbling) toggleTumbling(mainWindow);
  } else {
    lesson.growthPaused = false;
    if (lesson.pausedTumbling && !tumbling) toggleTumbling(mainWindow);
    lesson.pausedTumbling = false;
  }
}

int drawnStations(int steps) {
  if (!growing) return steps;
  return std::min(steps, current + 1);
}

void rememberFittedView(const Viewer& fitted) {
  lesson.haveFittedView = true;
  lesson.fittedTarget = fitted.target;
  lesson.fittedExtent = fitted.extent;
  lesson.fittedFieldOfView = fitted.fieldOfView;
}

bool resetView() {
  if (!lesson.haveFittedView) return false;
  // The lens first: the distance's focal length follows it.
  viewer.setFieldOfView(lesson.fittedFieldOfView);
  viewer.aim(lesson.fittedTarget);
  viewer.setExtent(lesson.fittedExtent);
  applyOpeningView(true);
  redrawPending = true;
  return true;
}

void toggleShowFrame(HWND mainWindow) {
  showFrameChecked = !showFrameChecked;
  CheckMenuItem(GetMenu(mainWindow), IDM_SHOW_FRAME,
                MF_BYCOMMAND | (showFrameChecked ? MF_CHECKED : MF_UNCHECKED));
  redrawPending = true;
}

void toggleGrowing(HWND mainWindow) {
  if (growing)
    stopGrowing();
  else
    startGrowing();
  CheckMenuItem(GetMenu(mainWindow), IDM_GROW,
                MF_BYCOMMAND | (growing ? MF_CHECKED : MF_UNCHECKED));
}

void resetLesson() {
  closeCurvatureWindow();
  curvatureWindow = nullptr;
  forgetCurvatureWindowClass();
  lesson = LessonState{};
  recording = Recording{};
  stations = Stations{};
}
