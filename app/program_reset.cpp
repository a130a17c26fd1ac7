/*
 * Resets the frame timer, then the lesson, through their own functions.
 */
#include "app/lesson.h"
#include "app/program.h"
#include "state/program_state.h"

void resetProgramValues() {
  resetFrameTimer();
  resetLesson();
}
