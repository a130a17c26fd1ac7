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
#include "app/program_context.h"
#include "curve/custom_curve.h"
#include "platform/memory.h"
#include "ribbon/build_observer.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"
#include "text/numbers.h"
#include "view/viewer_state.h"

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

void showFrameWithGraphs(HWND mainWindow, bool open) {
  if (open && !program().lesson.showFrame) {
    program().lesson.showFrame = true;
    program().lesson.frameByGraphs = true;
  } else if (!open && program().lesson.frameByGraphs) {
    program().lesson.showFrame = false;
    program().lesson.frameByGraphs = false;
  }
  // Opened or closed as a command, or closed by the user in its own window.
  showMarksOf(mainWindow);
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
    showMarksOf(mainWindow);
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

void pauseOrResume(HWND) {
  if (!program().lesson.growing) {
    program().frame.tumbling = !program().frame.tumbling;
    return;
  }
  if (!program().lesson.growthPaused) {
    // Everything that moves stops where it is.
    program().lesson.growthPaused = true;
    program().lesson.pausedTumbling = program().frame.tumbling;
    program().frame.tumbling = false;
  } else {
    program().lesson.growthPaused = false;
    if (program().lesson.pausedTumbling) program().frame.tumbling = true;
    program().lesson.pausedTumbling = false;
  }
}

int drawnStations(int steps) {
  if (!program().lesson.growing) return steps;
  return std::min(steps, program().lesson.currentStation + 1);
}

void rememberFittedView(const Viewer& fitted) {
  program().lesson.haveFittedView = true;
  // The stations' own centre, where a type's opening view slid the target
  // off it: Reset View then starts where any build of the curve starts.
  const int built = program().built.ribbon && program().built.ladder ? program().built.ladder->length + 1 : 0;
  program().lesson.fittedTarget = built > 0 ? fitStations(program().built.ribbon, built).centre : fitted.target;
  program().lesson.fittedExtent = fitted.extent;
  program().lesson.fittedFieldOfView = fitted.fieldOfView;
  program().lesson.fittedWidth = fitted.windowWidth;
  program().lesson.fittedHeight = fitted.windowHeight;
  program().lesson.fittedByReset = false;
}

bool resetView() {
  if (!program().lesson.haveFittedView) return false;
  // The lens first: the distance's focal length follows it.
  program().view.viewer.setFieldOfView(program().lesson.fittedFieldOfView);
  program().view.viewer.aim(program().lesson.fittedTarget);
  program().view.viewer.setExtent(program().lesson.fittedExtent);
  applyOpeningView(true);
  fitWholeCurve(program().built.ribbon, definedStationCount(), frameShown() ? program().lesson.currentStation : -1,
                frameArrowLength(program().view.viewer));
  program().lesson.fittedWidth = program().view.viewer.windowWidth;
  program().lesson.fittedHeight = program().view.viewer.windowHeight;
  program().lesson.fittedByReset = true;
  program().frame.redrawPending = true;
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
  const Viewer window = program().view.viewer;
  program().view.viewer = ViewState{}.viewer;
  program().view.viewer.resize(0, 0, width, height);
  // The build's own fit of its stations, whatever the window did since.
  const int built = program().built.ribbon && program().built.ladder ? program().built.ladder->length + 1 : 0;
  if (built > 0) {
    const RibbonFit fit = fitStations(program().built.ribbon, built);
    program().view.viewer.aim(fit.centre);
    program().view.viewer.setExtent(fit.radius);
  }
  if (named.reset) {
    // Reset View from that fit, the window's own record of its fit kept.
    const LessonState kept = program().lesson;
    program().lesson.haveFittedView = true;
    program().lesson.fittedTarget = program().view.viewer.target;
    program().lesson.fittedExtent = program().view.viewer.extent;
    program().lesson.fittedFieldOfView = program().view.viewer.fieldOfView;
    resetView();
    program().lesson = kept;
  } else if (applyOpeningView(true)) {
    // As the build after the type was chosen opens it, arrows included.
    fitWholeCurve(program().built.ribbon, definedStationCount());
    if (frameShown())
      fitWholeCurve(program().built.ribbon, definedStationCount(), currentStation(), frameArrowLength(program().view.viewer));
  }
  if (named.turned) {
    program().view.viewer.orientation = named.axes;
    program().view.viewer.eye = add(program().view.viewer.target, scale(program().view.viewer.distance, program().view.viewer.orientation.Z));
  }
  // The window's canvas, its scales as its own resize made them.
  program().view.viewer.resize(0, 0, window.windowWidth, window.windowHeight);
  program().view.viewer.scaleX = window.scaleX;
  program().view.viewer.scaleY = window.scaleY;
  program().view.viewer.centreX = window.centreX;
  program().view.viewer.centreY = window.centreY;
  // The window's last fit is now that one, as the address names it again.
  program().lesson.fittedWidth = width;
  program().lesson.fittedHeight = height;
  program().lesson.fittedByReset = named.reset;
  program().frame.redrawPending = true;
}

}  // namespace

void useFittedView(const FittedView& named) {
  const int width = program().view.viewer.windowWidth, height = program().view.viewer.windowHeight;
  const bool shownSize = named.shownWidth > 0
                             ? width == named.shownWidth && height == named.shownHeight
                             : width == named.width && height == named.height;
  // In the canvas it was shown in, the view itself; in another, the same
  // fit made for that canvas.
  if (shownSize || width < 2 || height < 2)
    makeFittedView(named, named.width, named.height);
  else
    makeFittedView(named, width, height);
  program().linked.following = true;
  program().linked.named = named;
  program().linked.made = program().view.viewer;
}

void fittedViewCanvasChanged() {
  if (!program().linked.following) return;
  // Untouched since: the view made, at this canvas, is the view shown.
  Viewer made = program().linked.made;
  made.resize(0, 0, program().view.viewer.windowWidth, program().view.viewer.windowHeight);
  made.scaleX = program().view.viewer.scaleX;
  made.scaleY = program().view.viewer.scaleY;
  if (viewerStateText(made) != viewerStateText(program().view.viewer) || !program().built.ribbon || !program().built.ladder) {
    program().linked.following = false;
    return;
  }
  useFittedView(program().linked.named);
}

std::string shownFittedViewText() {
  if (!program().lesson.haveFittedView || !program().built.ribbon || !program().built.ladder) return std::string();
  FittedView named;
  named.reset = program().lesson.fittedByReset;
  named.width = program().lesson.fittedWidth;
  named.height = program().lesson.fittedHeight;
  std::string text;
  if (!readFittedView(fittedViewText(named), named)) return text;  // no usable canvas
  const Viewer shown = program().view.viewer;
  const LessonState kept = program().lesson;
  const std::string wanted = viewerStateText(shown);
  const bool redraw = program().frame.redrawPending;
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
    const bool same = viewerStateText(program().view.viewer) == wanted;
    program().view.viewer = shown;
    program().lesson = kept;
    if (same) {
      text = fittedViewText(named);
      break;
    }
  }
  program().frame.redrawPending = redraw;
  return text;
}

void toggleShowFrame(HWND) {
  program().lesson.showFrame = !program().lesson.showFrame;
  // The user's own choice now: closing the graphs leaves it.
  program().lesson.frameByGraphs = false;
  program().frame.redrawPending = true;
}

void toggleGrowing(HWND) {
  if (program().lesson.growing)
    stopGrowing();
  else
    startGrowing();
}

