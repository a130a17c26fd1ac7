// One turn of the main loop while no message is waiting: all building and
// drawing happens here, driven by the pending flags.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "app/build_ribbon.h"
#include "app/lesson.h"
#include "app/program.h"
#include "app/lesson_link.h"
#include "app/long_work.h"
#include "app/marks.h"
#include "app/view_command.h"
#include "curve/curve_params.h"
#include "curve/curve_state.h"
#include "curve/random_walk.h"
#include "platform/memory.h"
#include "ribbon/ribbon_core.h"
#include "ribbon/curve_facts.h"
#include "state/program_state.h"
#include "timing/frame_timer.h"

namespace {

// Started on the first step, not at start-up, so the first interval is short.
std::optional<FrameTimer> timer;

FrameTimer& frameTimer() {
  if (!timer) {
    timer.emplace();
    timer->start();
  }
  return *timer;
}

// A curve that is not a finite number somewhere, after a change that made it
// so (more steps, a longer step, a multiplier): said once in a message box,
// and the ribbon drawn up to its last defined station.
void noteUndefinedCurve(HWND window) {
  const CurveParams& p = curveParams;
  const std::string undefined = curveUndefinedMessage(p.kappa, p.tau, p.steps, p.stepSize);
  definedStations =
      undefined.empty() ? 0 : lastDefinedStation(p.kappa, p.tau, p.steps, p.stepSize) + 1;
  if (undefined == undefinedWarning) return;
  undefinedWarning = undefined;
  if (undefined.empty()) return;
  char upTo[32];
  std::snprintf(upTo, sizeof upTo, "%.6g", (definedStations - 1) * p.stepSize);
  const std::string text = undefined + ".\n\nThe ribbon is drawn up to s = " +
                           std::string(upTo) + ", where the curve is still defined.";
  MessageBoxA(window, text.c_str(), "Spirelle", MB_OK | MB_ICONWARNING);
}
// Whether the lesson's address has the tumbling as it is.
bool tumblingPublished = true;

// The curve of the ribbon shown, with its Types mark: a build the user
// stops puts them back.
struct BuiltCurve {
  bool known = false;
  CurveState curve;
  int typeMark = 0;
};
BuiltCurve builtCurve;

void rememberBuiltCurve() {
  builtCurve.known = true;
  builtCurve.curve = curveState;
  builtCurve.typeMark = markedType;
}

// Back to the curve whose ribbon is shown, its undefined stations as they
// were and its marks in the menu.
void restoreBuiltCurve(HWND window, const std::string& warning, int defined) {
  undefinedWarning = warning;
  definedStations = defined;
  if (!builtCurve.known) return;
  curveState = builtCurve.curve;
  markedType = builtCurve.typeMark;
  showMarksOf(window);
}

}  // namespace

void resetFrameTimer() {
  timer.reset();
  tumblingPublished = true;
  builtCurve = BuiltCurve{};
}

int definedStationCount() {
  // The ribbon as built: a command may change the steps before the next
  // frame step builds it again.
  const int built = ribbon && ladder ? ladder->length + 1 : 0;
  const int wanted = definedStations > 0 && definedStations < curveParams.steps
                         ? definedStations
                         : curveParams.steps;
  return std::min(wanted, built);
}

bool frameStepHasWork() {
  return tumbling || growthMoving() || rebuildPending || redrawPending || viewCommandPending ||
         tumbling != tumblingPublished;
}

void restartFrameTimer() {
  frameTimer().restart();
}

bool rebuildAndDraw(HWND window, Canvas* target, BuildObserver* observer) {
  bool built = true;
  bool buildAgain = false;
  if (rebuildPending) {
    const std::string warningBefore = undefinedWarning;
    const int definedBefore = definedStations;
    const RandomGenerator generatorBefore = generatorAtLastBuild;
    // What a Random ribbon needs to be built again the same.
    generatorAtLastBuild = randomGenerator;
    // The curve is looked through for undefined values only when its ribbon
    // can be had: a step count past the memory fails at once, not after a
    // scan of all its steps. (A ribbon that fits only once the old one is
    // given up is looked through after its build.)
    const bool scanFirst = ribbonCanBeObtained(curveParams.steps, memoryAllows);
    if (scanFirst) noteUndefinedCurve(window);
    const bool opening = openingViewPending && hasOpeningView();
    // The lesson view keeps the curve at the stations as the build made
    // them; a long build shows its progress and may be stopped.
    BuildProgress progress(window);
    BothObservers watchers(observer, &progress);
    BothObservers watching(&lessonObserver(), &watchers);
    built = buildRibbon(window, curveParams.steps, curveParams.stepSize, curveParams.width,
                        currentCurve(), &watching);
    if (progress.cancelled()) {
      restoreBuiltCurve(window, warningBefore, definedBefore);
      generatorAtLastBuild = generatorBefore;
      built = ribbon && ladder;
      // Where memory could not hold the old ribbon beside the new one, the
      // old one is built again.
      buildAgain = !built && builtCurve.known;
    } else {
      if (built && !scanFirst) noteUndefinedCurve(window);
      // A type's opening view shows the frame's arrows whole too.
      if (built && opening && frameShown())
        fitWholeCurve(ribbon, definedStationCount(), currentStation(), frameArrowLength(viewer));
      if (built) rememberFittedView(viewer);
      if (built) rememberBuiltCurve();
    }
  }
  const bool ready = built && ribbon && ladder;
  if (ready && (rebuildPending || redrawPending) && target) {
    // Up to the last defined station of a curve undefined further on, and
    // while growing only up to s*.
    target->renderFrame(viewer, light, ribbon, ladder->panels,
                        drawnStations(definedStationCount()));
  }
  rebuildPending = buildAgain;
  redrawPending = false;
  return ready;
}

void frameStep(HWND window) {
  // What the user changed (not the tumbling's own turn) goes into the
  // lesson's address once it is drawn.
  const bool changed = rebuildPending || redrawPending || tumbling != tumblingPublished;
  const double dt = frameTimer().tick();
  if (tumbling) {
    viewer.rotate(0.0, dt * tumbleRate, 0.0);
    redrawPending = true;
  }
  advanceGrowth(window, dt);
  const bool drawn = rebuildAndDraw(window, canvas);
  if (drawn && changed) {
    tumblingPublished = tumbling;
    publishLesson(window);
  }
  if (viewCommandPending) {
    viewCommandPending = false;
    if (drawn) copyViewCommand(window);
  }
}
