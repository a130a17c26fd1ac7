// One turn of the main loop while no message is waiting: all building and
// drawing happens here, driven by the pending flags.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "app/build_ribbon.h"
#include "app/lesson.h"
#include "app/lesson_link.h"
#include "app/long_work.h"
#include "app/marks.h"
#include "app/program.h"
#include "app/program_context.h"
#include "app/view_command.h"
#include "curve/curve_params.h"
#include "curve/curve_state.h"
#include "curve/random_walk.h"
#include "platform/memory.h"
#include "ribbon/curve_facts.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"
#include "timing/frame_timer.h"

namespace {

FrameTimer& frameTimer() {
  if (!program().frameSteps.timer) {
    program().frameSteps.timer.emplace();
    program().frameSteps.timer->start();
  }
  return *program().frameSteps.timer;
}

// A curve that is not a finite number somewhere, after a change that made it
// so (more steps, a longer step, a multiplier): said once in a message box,
// and the ribbon drawn up to its last defined station.
void noteUndefinedCurve(HWND window) {
  const CurveParams& p = program().curve.curveParams;
  const std::string undefined = curveUndefinedMessage(p.kappa, p.tau, p.steps, p.stepSize);
  program().window.definedStations =
      undefined.empty() ? 0 : lastDefinedStation(p.kappa, p.tau, p.steps, p.stepSize) + 1;
  if (undefined == program().window.undefinedWarning) return;
  program().window.undefinedWarning = undefined;
  if (undefined.empty()) return;
  char upTo[32];
  std::snprintf(upTo, sizeof upTo, "%.6g", (program().window.definedStations - 1) * p.stepSize);
  const std::string text = undefined + ".\n\nThe ribbon is drawn up to s = " +
                           std::string(upTo) + ", where the curve is still defined.";
  MessageBoxA(window, text.c_str(), "Spirelle", MB_OK | MB_ICONWARNING);
}
void rememberBuiltCurve() {
  program().frameSteps.builtCurve.known = true;
  program().frameSteps.builtCurve.curve = program().curve;
  program().frameSteps.builtCurve.typeMark = program().window.markedType;
}

// Back to the curve whose ribbon is shown, its undefined stations as they
// were and its marks in the menu.
void restoreBuiltCurve(HWND window, const std::string& warning, int defined) {
  program().window.undefinedWarning = warning;
  program().window.definedStations = defined;
  if (!program().frameSteps.builtCurve.known) return;
  program().curve = program().frameSteps.builtCurve.curve;
  program().window.markedType = program().frameSteps.builtCurve.typeMark;
  showMarksOf(window);
}

}  // namespace

int definedStationCount() {
  // The ribbon as built: a command may change the steps before the next
  // frame step builds it again.
  const int built =
      program().built.ribbon && program().built.ladder ? program().built.ladder->length + 1 : 0;
  const int wanted = program().window.definedStations > 0 &&
                             program().window.definedStations < program().curve.curveParams.steps
                         ? program().window.definedStations
                         : program().curve.curveParams.steps;
  return std::min(wanted, built);
}

bool frameStepHasWork() {
  return program().frame.tumbling || growthMoving() || program().frame.rebuildPending ||
         program().frame.redrawPending || program().window.viewCommandPending ||
         program().frame.tumbling != program().frameSteps.tumblingPublished;
}

void restartFrameTimer() {
  frameTimer().restart();
}

bool rebuildAndDraw(HWND window, Canvas* target, BuildObserver* observer) {
  bool built = true;
  bool buildAgain = false;
  if (program().frame.rebuildPending) {
    const std::string warningBefore = program().window.undefinedWarning;
    const int definedBefore = program().window.definedStations;
    const RandomGenerator generatorBefore = program().window.generatorAtLastBuild;
    // What a Random ribbon needs to be built again the same.
    program().window.generatorAtLastBuild = program().curve.randomGenerator;
    // The curve is looked through for undefined values only when its ribbon
    // can be had: a step count past the memory fails at once, not after a
    // scan of all its steps. (A ribbon that fits only once the old one is
    // given up is looked through after its build.)
    const bool scanFirst = ribbonCanBeObtained(program().curve.curveParams.steps, memoryAllows);
    if (scanFirst) noteUndefinedCurve(window);
    const bool opening = program().view.openingViewPending && hasOpeningView();
    // The lesson view keeps the curve at the stations as the build made
    // them; a long build shows its progress and may be stopped.
    BuildProgress progress(window);
    BothObservers watchers(observer, &progress);
    BothObservers watching(&lessonObserver(), &watchers);
    built =
        buildRibbon(window, program().curve.curveParams.steps, program().curve.curveParams.stepSize,
                    program().curve.curveParams.width, currentCurve(program().curve), &watching);
    if (progress.cancelled()) {
      restoreBuiltCurve(window, warningBefore, definedBefore);
      program().window.generatorAtLastBuild = generatorBefore;
      built = program().built.ribbon && program().built.ladder;
      // Where memory could not hold the old ribbon beside the new one, the
      // old one is built again.
      buildAgain = !built && program().frameSteps.builtCurve.known;
    } else {
      if (built && !scanFirst) noteUndefinedCurve(window);
      // A type's opening view shows the frame's arrows whole too.
      if (built && opening && frameShown())
        fitWholeCurve(program().built.ribbon, definedStationCount(), currentStation(),
                      frameArrowLength(program().view.viewer));
      if (built) rememberFittedView(program().view.viewer);
      if (built) rememberBuiltCurve();
    }
  }
  const bool ready = built && program().built.ribbon && program().built.ladder;
  if (ready && (program().frame.rebuildPending || program().frame.redrawPending) && target) {
    // Up to the last defined station of a curve undefined further on, and
    // while growing only up to s*.
    target->renderFrame(program().view.viewer, program().view.light, program().built.ribbon,
                        program().built.ladder->panels, drawnStations(definedStationCount()));
  }
  program().frame.rebuildPending = buildAgain;
  program().frame.redrawPending = false;
  return ready;
}

void frameStep(HWND window) {
  // What the user changed (not the tumbling's own turn) goes into the
  // lesson's address once it is drawn.
  const bool changed = program().frame.rebuildPending || program().frame.redrawPending ||
                       program().frame.tumbling != program().frameSteps.tumblingPublished;
  const double dt = frameTimer().tick();
  if (program().frame.tumbling) {
    program().view.viewer.rotate(0.0, dt * tumbleRate, 0.0);
    program().frame.redrawPending = true;
  }
  advanceGrowth(window, dt);
  const bool drawn = rebuildAndDraw(window, program().window.canvas);
  if (drawn && changed) {
    program().frameSteps.tumblingPublished = program().frame.tumbling;
    publishLesson(window);
  }
  if (program().window.viewCommandPending) {
    program().window.viewCommandPending = false;
    if (drawn) copyViewCommand(window);
  }
}
