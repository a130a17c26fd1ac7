#include "app/commands.h"
#include "app/program.h"
#include "curve/curve_params.h"
#include "curve/custom_curve.h"
#include "curve/random_walk.h"
#include "state/program_state.h"

void resetProgramValues() {
  resetProgramState();
  curveParams = CurveParams{};
  resetRandomWalks();
  resetCustomCurve();
  resetCommandState();
  hScrollRange = 0;
  vScrollRange = 0;
  resetFrameTimer();
}
