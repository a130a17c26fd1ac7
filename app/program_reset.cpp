#include "app/program.h"
#include "app/view_command.h"
#include "curve/curve_params.h"
#include "curve/custom_curve.h"
#include "curve/random_walk.h"
#include "state/program_state.h"

void resetProgramValues() {
  resetProgramState();
  curveParams = CurveParams{};
  kappaWalk = 1.0;
  tauWalk = 1.0;
  randomGenerator = RandomGenerator{};
  resetCustomCurve();

  markedTypeItem = 102;
  lightOnTop = true;
  hScrollPos = 0;
  vScrollPos = 0;
  middleDragging = false;
  middleDragX = 0;
  middleDragY = 0;
  shadingMode = 1;
  viewCommandPending = false;
  generatorAtLastBuild = RandomGenerator{};
  hScrollRange = 0;
  vScrollRange = 0;
  resetFrameTimer();
}
