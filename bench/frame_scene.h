#pragma once

// A main window that exists only in memory, 1280 x 800 on a 1920 x 1080
// screen, with its Canvas and a Pseudobaseball ribbon of a chosen size: the
// scene every frame benchmark draws. A longer ribbon keeps the step size, as
// the Steps command does, so the curve goes round again and again over the
// same screen area with Panels of the default size; a finer one shares the
// default curve's length among more, thinner Panels.

#include <optional>

#include "app/build_ribbon.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "render/canvas.h"
#include "state/program_state.h"

struct FrameScene {
  static constexpr int screenWidth = 1920, screenHeight = 1080;
  static constexpr int windowWidth = 1280, windowHeight = 800;

  HWND window = nullptr;
  Canvas canvas;
  // The scene's own program, made afresh by open().
  std::optional<OwnedProgram> context;
  int stations = 0;

  enum class Layout { longer, finer };

  // False when the window, the surface or the ribbon could not be made.
  bool open(int panels, bool twoColour, Layout layout = Layout::longer) {
    standin::resetWindows();
    standin::setMessageBoxHandler([](const standin::MessageBoxRecord&) { return IDOK; });
    standin::setScreenSize(screenWidth, screenHeight);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "SpirelleBench";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "SpirelleBench", "", 0, 0, 0, windowWidth, windowHeight, nullptr,
                             nullptr, nullptr, nullptr);
    if (!window) return false;
    canvas.create(window);
    if (!canvas.bitmap) return false;
    canvas.twoColour = twoColour;
    // Every scene starts from the start-up view, whatever ran before it.
    context.reset();
    context.emplace();
    program().view.viewer.resize(96, 96, windowWidth, windowHeight);
    applyCurveType(program(), CurveType::Pseudobaseball);
    stations = panels + 1;
    const double length =
        program().curve.curveParams.stepSize * (program().curve.curveParams.steps - 1);
    const double stepSize =
        layout == Layout::finer ? length / panels : program().curve.curveParams.stepSize;
    return buildRibbon(window, stations, stepSize, program().curve.curveParams.width,
                       program().curve.curveParams.kappa, program().curve.curveParams.tau);
  }

  // What one tumbling frame step draws: the view turned a little.
  void frame() {
    program().view.viewer.rotate(0.0, 0.0078539816325, 0.0);
    canvas.renderFrame(program().view.viewer, program().view.light, program().built.ribbon,
                       program().built.ladder->panels, stations);
  }

  void close() {
    releaseRibbon(program().built);
    canvas.destroy();
    DestroyWindow(window);
    standin::setScreenSize(0, 0);
    standin::setMessageBoxHandler(nullptr);
  }
};
