/*
 * Makes a program context and its curve state current together, and puts the previous pair back on
 * destruction, so nested ones must end in reverse order.
 */
#include "app/program_context.h"

#include "curve/curve_state.h"

Program* program_context::currentProgram = nullptr;

CurrentProgram::CurrentProgram(Program& context)
    : before_(program_context::currentProgram), curveBefore_(bindCurveState(&context.curve)) {
  program_context::currentProgram = &context;
}

CurrentProgram::~CurrentProgram() {
  program_context::currentProgram = before_;
  bindCurveState(curveBefore_);
}
