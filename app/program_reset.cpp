#include "app/program.h"
#include "state/program_state.h"

void resetProgramValues() {
  resetProgramState();
  resetFrameTimer();
}
