#include "app/program_context.h"

#include "curve/curve_state.h"

namespace {

Program* current = nullptr;

}  // namespace

Program& program() {
  return *current;
}

CurrentProgram::CurrentProgram(Program& context)
    : before_(current), curveBefore_(bindCurveState(&context.curve)) {
  current = &context;
}

CurrentProgram::~CurrentProgram() {
  current = before_;
  bindCurveState(curveBefore_);
}
