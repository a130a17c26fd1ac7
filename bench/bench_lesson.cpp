// The main window's frames with the lesson view: the default scene
// (Pseudobaseball, 125 stations) in the program's own 1280 x 800 main
// window, drawn by the frame step's rebuildAndDraw with the Curvature and
// Torsion window closed (the frame as ever), open (the frame's arrows over
// the panels), and open while the ribbon grows (each frame also repaints
// the graphs). All three must stay well inside a display frame (16.7 ms);
// the first must match bench_frame's default scene.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>

#include "app/lesson.h"
#include "app/program.h"
#include "app/program_context.h"
#include "platform/testing.h"
#include "state/program_state.h"

namespace {

// The program the benchmark drives, made afresh for every run.
std::optional<OwnedProgram> context;

HWND openProgram() {
  if (!context) context.emplace();
  closeCurvatureWindow();  // the last run's graphs go with it
  context.reset();
  context.emplace();
  standin::resetWindows();
  standin::setMessageBoxHandler([](const standin::MessageBoxRecord&) { return IDOK; });
  standin::setScreenSize(1920, 1080);
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  registerMainWindowClass(instance);
  HWND window = createMainWindow(instance, SW_HIDE);
  if (!window) return nullptr;
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(1280, 800));
  program().frame.tumbling = false;
  rebuildAndDraw(window, program().window.canvas);
  return window;
}

void paintGraphs() {
  MSG message;
  while (program().graphs.curvatureWindow &&
         PeekMessageA(&message, program().graphs.curvatureWindow, WM_PAINT, WM_PAINT, PM_REMOVE))
    DispatchMessageA(&message);
}

// 0: graphs closed, 1: open, 2: open and growing.
void BM_mainWindowFrame(benchmark::State& state) {
  HWND window = openProgram();
  if (!window || !program().window.canvas) {
    state.SkipWithError("the program's window could not be made");
    return;
  }
  const int mode = static_cast<int>(state.range(0));
  if (mode >= 1) openCurvatureWindow(window);
  paintGraphs();
  if (mode == 1) setCurrentStation(60);
  if (mode == 2) {
    program().frame.tumbling = true;
    toggleGrowing(window);
    program().lesson.growSeconds = 1e9;  // never ends within the run
  }
  for (auto _ : state) {
    program().view.viewer.rotate(0.0, 0.01, 0.0);
    program().frame.redrawPending = true;
    if (mode == 2) {
      advanceGrowth(window, 1e9 / 200.0);
      if (currentStation() >= stationCount() - 1) startGrowing();
    }
    rebuildAndDraw(window, program().window.canvas);
    paintGraphs();
  }
  DestroyWindow(window);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

}  // namespace

BENCHMARK(BM_mainWindowFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("graphs")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The Qt layer, when it is the program's, needs no display for this.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
