// One turn of the main loop while no message is waiting: all building and
// drawing happens here, driven by the pending flags.

#include <optional>

#include "app/build_ribbon.h"
#include "app/program.h"
#include "app/lesson_link.h"
#include "app/view_command.h"
#include "curve/curve_params.h"
#include "curve/random_walk.h"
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

// Whether the lesson's address has the tumbling as it is.
bool tumblingPublished = true;

}  // namespace

void resetFrameTimer() {
  timer.reset();
  tumblingPublished = true;
}

bool frameStepHasWork() {
  return tumbling || rebuildPending || redrawPending || viewCommandPending ||
         tumbling != tumblingPublished;
}

void restartFrameTimer() {
  frameTimer().restart();
}

bool rebuildAndDraw(HWND window, Canvas* target, CurveWrapper kappaThrough,
                    CurveWrapper tauThrough) {
  bool built = true;
  if (rebuildPending) {
    // What a Random ribbon needs to be built again the same.
    generatorAtLastBuild = randomGenerator;
    const CurveFunction kappa = kappaThrough ? kappaThrough(curveParams.kappa) : curveParams.kappa;
    const CurveFunction tau = tauThrough ? tauThrough(curveParams.tau) : curveParams.tau;
    built =
        buildRibbon(window, curveParams.steps, curveParams.stepSize, curveParams.width, kappa, tau);
  }
  const bool ready = built && ribbon && ladder;
  if (ready && (rebuildPending || redrawPending) && target) {
    target->renderFrame(viewer, light, ribbon, ladder->panels, curveParams.steps);
  }
  rebuildPending = false;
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
