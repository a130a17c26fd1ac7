// The curve at the stations of the last build, s* and growing, and the view
// the last build fitted. The only place that reads the build's results for
// the lesson view.

#include <algorithm>
#include <cmath>
#include <new>

#include <string>
#include <utility>

#include "app/build_ribbon.h"
#include "app/lesson.h"
#include "app/marks.h"
#include "app/program.h"
#include "curve/custom_curve.h"
#include "platform/memory.h"
#include "ribbon/build_observer.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"
#include "text/numbers.h"
#include "view/viewer_state.h"

namespace {

// The last build's curve at its stations, as the build carried it there.
struct Stations {
  int count = 0;
  double stepSize = 0.0;
  std::vector<double> s;
  std::vector<double> kappa;
  std::vector<double> tau;
  std::vector<Vector3> T;
  std::vector<Vector3> N;
  // The graphs' samples, when they are not the stations' values.
  double graphStep = 0.0;
  std::vector<double> graphKappa;
  std::vector<double> graphTau;
};
Stations stations;

LessonState& lesson = programState.lesson;
int& current = lesson.currentStation;
double& growTime = lesson.growTime;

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
    Stations fresh;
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
    if (!built && ribbon && ladder) {
      fresh_ = Stations{};
      return;
    }
    stations = std::move(fresh_);
    fresh_ = Stations{};
    // Without room for the values the lesson view shows no curve.
    const int kept = static_cast<int>(stations.s.size());
    stations.count = built && ribbon && kept > 0 ? kept : 0;
    stations.graphKappa.clear();
    stations.graphTau.clear();
    stations.graphStep = 0.0;
    // The accurate integrator follows the curve between its stations: the
    // graphs show the functions themselves there, sampled finely (a pure
    // curve may be read again).
    if (stations.count > 1 && integrator_ == Integrator::accurate && curve_.pure() &&
        curve_.whole()) {
      // Eight samples a station, up to 8000 in all.
      const int samples = static_cast<int>(std::min<long long>(8LL * (stations.count - 1), 8000));
      const double length = (stations.count - 1) * stations.stepSize;
      stations.graphStep = length / samples;
      for (int i = 0; i <= samples; ++i) {
        const double s = i * stations.graphStep;
        stations.graphKappa.push_back(curve_.kappa(s));
        stations.graphTau.push_back(curve_.tau(s));
      }
    }
    if (stations.count > 0) current = std::min(current, stations.count - 1);
    // s* asked for before the build (--at, the address) goes where it asked.
    if (built && lesson.pendingAt >= 0.0) {
      const double at = lesson.pendingAt;
      lesson.pendingAt = -1.0;
      setCurrentStation(stationNearest(at));
    }
    curvatureWindowChanged();
  }

 private:
  Stations fresh_;  // those of the build under way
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
  const std::size_t k = static_cast<std::size_t>(i);
  f.s = stations.s[k];
  f.kappa = stations.kappa[k];
  f.tau = stations.tau[k];
  f.point = ribbon[i].centre;
  f.T = stations.T[k];
  f.N = stations.N[k];
  f.B = ribbon[i].normal;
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
  return current;
}

void setCurrentStation(int station) {
  const int last = std::max(stations.count - 1, 0);
  const int next = std::clamp(station, 0, last);
  if (next == current) return;
  current = next;
  if (growing) growTime = last > 0 ? growSeconds * current / last : 0.0;
  if (frameShown() || growing || osculatingCircleChecked) redrawPending = true;
  curvatureWindowChanged();
}

void stepCurrentStation(int by) {
  const long long target = static_cast<long long>(current) + by;
  setCurrentStation(static_cast<int>(std::clamp<long long>(target, 0, INT32_MAX)));
}

bool frameShown() {
  return showFrameChecked;
}

void showFrameWithGraphs(HWND mainWindow, bool open) {
  if (open && !showFrameChecked) {
    showFrameChecked = true;
    lesson.frameByGraphs = true;
  } else if (!open && lesson.frameByGraphs) {
    showFrameChecked = false;
    lesson.frameByGraphs = false;
  }
  // Opened or closed as a command, or closed by the user in its own window.
  showMarksOf(mainWindow);
  redrawPending = true;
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
    showMarksOf(mainWindow);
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

void pauseOrResume(HWND) {
  if (!growing) {
    tumbling = !tumbling;
    return;
  }
  if (!lesson.growthPaused) {
    // Everything that moves stops where it is.
    lesson.growthPaused = true;
    lesson.pausedTumbling = tumbling;
    tumbling = false;
  } else {
    lesson.growthPaused = false;
    if (lesson.pausedTumbling) tumbling = true;
    lesson.pausedTumbling = false;
  }
}

int drawnStations(int steps) {
  if (!growing) return steps;
  return std::min(steps, current + 1);
}

void rememberFittedView(const Viewer& fitted) {
  lesson.haveFittedView = true;
  // The stations' own centre, where a type's opening view slid the target
  // off it: Reset View then starts where any build of the curve starts.
  const int built = ribbon && ladder ? ladder->length + 1 : 0;
  lesson.fittedTarget = built > 0 ? fitStations(ribbon, built).centre : fitted.target;
  lesson.fittedExtent = fitted.extent;
  lesson.fittedFieldOfView = fitted.fieldOfView;
  lesson.fittedWidth = fitted.windowWidth;
  lesson.fittedHeight = fitted.windowHeight;
  lesson.fittedByReset = false;
}

bool resetView() {
  if (!lesson.haveFittedView) return false;
  // The lens first: the distance's focal length follows it.
  viewer.setFieldOfView(lesson.fittedFieldOfView);
  viewer.aim(lesson.fittedTarget);
  viewer.setExtent(lesson.fittedExtent);
  applyOpeningView(true);
  fitWholeCurve(ribbon, definedStationCount(), frameShown() ? current : -1,
                frameArrowLength(viewer));
  lesson.fittedWidth = viewer.windowWidth;
  lesson.fittedHeight = viewer.windowHeight;
  lesson.fittedByReset = true;
  redrawPending = true;
  return true;
}

bool readFittedView(const std::string& text, FittedView& view) {
  FittedView read;
  std::size_t at = 0;
  if (text.rfind("reset-", 0) == 0) {
    read.reset = true;
    at = 6;
  } else if (text.rfind("opening-", 0) == 0) {
    at = 8;
  } else {
    return false;
  }
  // W x H in digits alone, each from 2 to 32767.
  const auto side = [&text, &at](int& value) {
    const std::size_t from = at;
    long long number = 0;
    while (at < text.size() && at - from < 6 && text[at] >= '0' && text[at] <= '9')
      number = number * 10 + (text[at++] - '0');
    value = static_cast<int>(number);
    return at > from && number >= 2 && number <= 32767;
  };
  if (!side(read.width) || at >= text.size() || text[at++] != 'x' || !side(read.height))
    return false;
  if (at < text.size() && text[at] == '-') {
    ++at;
    if (!side(read.shownWidth) || at >= text.size() || text[at++] != 'x' ||
        !side(read.shownHeight))
      return false;
  }
  if (at < text.size()) {
    // The axes, each number after a "_".
    read.turned = true;
    Basis& b = read.axes;
    for (double* number : {&b.X.x, &b.X.y, &b.X.z, &b.Y.x, &b.Y.y, &b.Y.z, &b.Z.x, &b.Z.y, &b.Z.z}) {
      if (at >= text.size() || text[at++] != '_') return false;
      const std::size_t end = std::min(text.find('_', at), text.size());
      if (readNumber(std::string_view(text).substr(at, end - at), *number) != NumberStatus::ok)
        return false;
      at = end;
    }
    if (at != text.size()) return false;
  }
  view = read;
  return true;
}

std::string fittedViewText(const FittedView& view) {
  const auto size = [](int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
  };
  std::string text = std::string(view.reset ? "reset-" : "opening-") +
                     size(view.width, view.height);
  if (view.shownWidth > 0 && (view.shownWidth != view.width || view.shownHeight != view.height))
    text += "-" + size(view.shownWidth, view.shownHeight);
  if (view.turned) {
    const Basis& b = view.axes;
    for (double number : {b.X.x, b.X.y, b.X.z, b.Y.x, b.Y.y, b.Y.z, b.Z.x, b.Z.y, b.Z.z})
      text += "_" + shortestNumber(number);
  }
  return text;
}

namespace {

// The view named, made as in a fresh window whose canvas is width x height
// and then brought to the window's canvas; the window's last fit is then
// that one.
void makeFittedView(const FittedView& named, int width, int height) {
  const Viewer window = viewer;
  viewer = ViewState{}.viewer;
  viewer.resize(0, 0, width, height);
  // The build's own fit of its stations, whatever the window did since.
  const int built = ribbon && ladder ? ladder->length + 1 : 0;
  if (built > 0) {
    const RibbonFit fit = fitStations(ribbon, built);
    viewer.aim(fit.centre);
    viewer.setExtent(fit.radius);
  }
  if (named.reset) {
    // Reset View from that fit, the window's own record of its fit kept.
    const LessonState kept = lesson;
    lesson.haveFittedView = true;
    lesson.fittedTarget = viewer.target;
    lesson.fittedExtent = viewer.extent;
    lesson.fittedFieldOfView = viewer.fieldOfView;
    resetView();
    lesson = kept;
  } else if (applyOpeningView(true)) {
    // As the build after the type was chosen opens it, arrows included.
    fitWholeCurve(ribbon, definedStationCount());
    if (frameShown())
      fitWholeCurve(ribbon, definedStationCount(), currentStation(), frameArrowLength(viewer));
  }
  if (named.turned) {
    viewer.orientation = named.axes;
    viewer.eye = add(viewer.target, scale(viewer.distance, viewer.orientation.Z));
  }
  // The window's canvas, its scales as its own resize made them.
  viewer.resize(0, 0, window.windowWidth, window.windowHeight);
  viewer.scaleX = window.scaleX;
  viewer.scaleY = window.scaleY;
  viewer.centreX = window.centreX;
  viewer.centreY = window.centreY;
  // The window's last fit is now that one, as the address names it again.
  lesson.fittedWidth = width;
  lesson.fittedHeight = height;
  lesson.fittedByReset = named.reset;
  redrawPending = true;
}

// The view an address named, while the window shows it untouched: made
// again when the canvas changes size (the page's canvas takes its size
// after the program has read the address).
struct LinkedView {
  bool following = false;
  FittedView named;
  Viewer made{4.0};
};
LinkedView linked;

}  // namespace

void useFittedView(const FittedView& named) {
  const int width = viewer.windowWidth, height = viewer.windowHeight;
  const bool shownSize = named.shownWidth > 0
                             ? width == named.shownWidth && height == named.shownHeight
                             : width == named.width && height == named.height;
  // In the canvas it was shown in, the view itself; in another, the same
  // fit made for that canvas.
  if (shownSize || width < 2 || height < 2)
    makeFittedView(named, named.width, named.height);
  else
    makeFittedView(named, width, height);
  linked.following = true;
  linked.named = named;
  linked.made = viewer;
}

void fittedViewCanvasChanged() {
  if (!linked.following) return;
  // Untouched since: the view made, at this canvas, is the view shown.
  Viewer made = linked.made;
  made.resize(0, 0, viewer.windowWidth, viewer.windowHeight);
  made.scaleX = viewer.scaleX;
  made.scaleY = viewer.scaleY;
  if (viewerStateText(made) != viewerStateText(viewer) || !ribbon || !ladder) {
    linked.following = false;
    return;
  }
  useFittedView(linked.named);
}

std::string shownFittedViewText() {
  if (!lesson.haveFittedView || !ribbon || !ladder) return std::string();
  FittedView named;
  named.reset = lesson.fittedByReset;
  named.width = lesson.fittedWidth;
  named.height = lesson.fittedHeight;
  std::string text;
  if (!readFittedView(fittedViewText(named), named)) return text;  // no usable canvas
  const Viewer shown = viewer;
  const LessonState kept = lesson;
  const std::string wanted = viewerStateText(shown);
  const bool redraw = redrawPending;
  // The canvas it is shown in, where that is not the fit's.
  if (shown.windowWidth >= 2 && shown.windowHeight >= 2) {
    named.shownWidth = std::min(shown.windowWidth, 32767);
    named.shownHeight = std::min(shown.windowHeight, 32767);
  }
  // As fitted, else turned since (by the keys, the menu, the mouse or the
  // tumbling, each of which keeps the eye at its distance from the target).
  for (const bool turned : {false, true}) {
    named.turned = turned;
    named.axes = shown.orientation;
    makeFittedView(named, named.width, named.height);
    const bool same = viewerStateText(viewer) == wanted;
    viewer = shown;
    lesson = kept;
    if (same) {
      text = fittedViewText(named);
      break;
    }
  }
  redrawPending = redraw;
  return text;
}

void toggleShowFrame(HWND) {
  showFrameChecked = !showFrameChecked;
  // The user's own choice now: closing the graphs leaves it.
  lesson.frameByGraphs = false;
  redrawPending = true;
}

void toggleGrowing(HWND) {
  if (growing)
    stopGrowing();
  else
    startGrowing();
}

void resetLesson() {
  closeCurvatureWindow();
  curvatureWindow = nullptr;
  forgetCurvatureWindowClass();
  lesson = LessonState{};
  linked = LinkedView{};
  stations = Stations{};
}
