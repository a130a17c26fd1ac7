#pragma once

// The program's context: everything the running program knows, in one
// record. Its owner is the entry point (WinMain, the renderer's run, a test
// or the fuzzer's run), which makes it current for as long as it runs; the
// window procedure and the commands reach it through program(). A fresh
// context is the program at start-up.

#include "ribbon/ribbon_core.h"
#include "state/program_state.h"

struct Program : ProgramState {
  BuiltRibbon built;  // the Ribbon and Ladder of the last build
};

// The current context. Only while an owner has made one current (a
// CurrentProgram lives).
Program& program();

// Makes `context` the current one, and its curve the one the curve's
// functions read (curve/curve_state.h), until it goes; then the one before
// is current again.
class CurrentProgram {
 public:
  explicit CurrentProgram(Program& context);
  ~CurrentProgram();
  CurrentProgram(const CurrentProgram&) = delete;
  CurrentProgram& operator=(const CurrentProgram&) = delete;

 private:
  Program* before_;
  CurveState* curveBefore_;
};

// A context of its own, current while it lives: what an entry point, a
// test or a fuzzer's run holds.
class OwnedProgram {
 public:
  OwnedProgram() = default;
  Program& context() { return context_; }

 private:
  Program context_;
  CurrentProgram current_{context_};
};
