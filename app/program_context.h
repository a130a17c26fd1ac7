#pragma once

// The program's context: everything the running program knows, in one
// record. Its owner is the entry point (WinMain, the renderer's run, a test
// or the fuzzer's run), which makes it current for as long as it runs; the
// window procedure and the commands reach it through program(). A fresh
// context is the program at start-up.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/close_the_curve.h"
#include "app/lesson.h"
#include "curve/curve_state.h"
#include "math/vector3.h"
#include "platform/win32.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"
#include "timing/frame_timer.h"

// The "Curvature and Torsion" window (app/curvature_window.cpp).
struct GraphsWindowState {
  HWND curvatureWindow = nullptr;  // null while closed
  HWND ownerWindow = nullptr;      // the main window, which takes its keys
  bool classRegistered = false;
  bool dragging = false;  // a drag in the graphs moves s*
};

// The curve of the ribbon shown, with its Types mark: a build the user
// stops puts them back (app/frame_step.cpp).
struct BuiltCurve {
  bool known = false;
  CurveState curve;
  int typeMark = 0;
};

// The view an address named, while the window shows it untouched: made
// again when the canvas changes size (the page's canvas takes its size
// after the program has read the address; app/lesson_curve.cpp).
struct LinkedView {
  bool following = false;
  FittedView named;
  Viewer made{4.0};
};

// What the Close the Curve dialog asked last, to open with again
// (app/close_dialog.cpp).
struct CloseDialogState {
  std::string periodText = "2*pi";
  std::string repeatsText = "3";
  ClosingRequest asked;
};

// The frame step's own values (app/frame_step.cpp).
struct FrameStepState {
  // Started on the first step, not at start-up, so the first interval is
  // short.
  std::optional<FrameTimer> timer;
  // Whether the lesson's address has the tumbling as it is.
  bool tumblingPublished = true;
  BuiltCurve builtCurve;
};

// The last build's curve at its stations, as the build carried it there
// (app/lesson_curve.cpp).
struct LessonStations {
  int count = 0;
  double stepSize = 0.0;
  std::vector<double> s;
  std::vector<double> kappa;
  std::vector<double> tau;
  std::vector<Vector3> T;
  std::vector<Vector3> N;
  // The graphs' samples, when they are not the stations' values.
  double graphStep = 0.0;
  std::vector<double> graphKappa;
  std::vector<double> graphTau;
};

struct Program : ProgramState {
  BuiltRibbon built;  // the Ribbon and Ladder of the last build
  LessonStations stations;
  LinkedView linked;
  GraphsWindowState graphs;
  CloseDialogState closeDialog;
  FrameStepState frameSteps;
  // A mistake the browser page found in its address before the program
  // reads it (a control character in a value, "kappa: the value holds a
  // control character (U+0000)"): shown in place of the options' own check,
  // which is then not made. Empty elsewhere.
  std::string addressProblem;
};

// The current context. Only while an owner has made one current (a
// CurrentProgram lives). `currentProgram` is the one program-wide mutable
// name in the program's headers; only CurrentProgram sets it.
namespace program_context {
extern Program* currentProgram;
}
inline Program& program() {
  return *program_context::currentProgram;
}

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
  // The last ribbon goes with the context.
  ~OwnedProgram() { releaseRibbon(context_.built); }
  OwnedProgram(const OwnedProgram&) = delete;
  OwnedProgram& operator=(const OwnedProgram&) = delete;
  Program& context() { return context_; }

 private:
  Program context_;
  CurrentProgram current_{context_};
};
