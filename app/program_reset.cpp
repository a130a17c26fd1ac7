#include "app/commands.h"
#include "app/lesson.h"
#include "app/program.h"
#include "app/view_command.h"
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
  resetViewCommandState();
  hScrollRange = 0;
  vScrollRange = 0;
  resetFrameTimer();
  resetLesson();
}
