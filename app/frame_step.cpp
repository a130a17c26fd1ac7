// One turn of the main loop while no message is waiting: all building and
// drawing happens here, driven by the pending flags.

#include "app/program.h"
#include "curve/curve_params.h"
#include "ribbon/ribbon.h"
#include "state/program_state.h"
#include "timing/frame_timer.h"

namespace {

// Radians per second of time step.
constexpr double tumbleRate = 0.78539816325;

FrameTimer startedTimer() {
  FrameTimer timer;
  timer.start();
  return timer;
}

// Made on the first step, not at start-up, so the first interval is short.
FrameTimer& frameTimer() {
  static FrameTimer timer = startedTimer();
  return timer;
}

}  // namespace

bool frameStepHasWork() {
  return tumbling || rebuildPending || redrawPending;
}

void restartFrameTimer() {
  frameTimer().restart();
}

void frameStep(HWND window) {
  const double dt = frameTimer().tick();
  if (tumbling) {
    viewer.rotate(0.0, dt * tumbleRate, 0.0);
    redrawPending = true;
  }
  bool built = true;
  if (rebuildPending) {
    built = buildRibbon(window, curveParams.steps, curveParams.stepSize, curveParams.width,
                        curveParams.kappa, curveParams.tau);
  }
  if (built && (rebuildPending || redrawPending) && canvas && ribbon && ladder) {
    canvas->renderFrame(viewer, light, ribbon, ladder->panels, curveParams.steps);
  }
  rebuildPending = false;
  redrawPending = false;
}
