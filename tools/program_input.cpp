#include "tools/program_input.h"

#include "app/build_ribbon.h"
#include "app/commands.h"
#include "app/lesson.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "platform/console_text.h"
#include "state/program_state.h"
#include "text/numbers.h"
#include "tools/ribbon_report.h"

void startProgramInput() {
  // The run's program is as at start-up (a fresh context), but nothing
  // tumbles, and nothing waits for a frame step.
  program().frame.tumbling = false;
  program().frame.rebuildPending = false;
  program().frame.redrawPending = false;
}

bool runProgramInput(HWND window, Canvas& toolCanvas, const std::vector<ProgramInput>& inputs,
                     std::FILE* out) {
  // The commands reach the Canvas through the main window's pointer.
  program().window.canvas = &toolCanvas;
  // The frame step that made the first build cleared both flags.
  program().frame.rebuildPending = false;
  program().frame.redrawPending = false;
  bool built = true;
  for (const ProgramInput& in : inputs) {
    if (in.typed)
      onChar(window, static_cast<unsigned char>(in.character));
    else if (in.command == 0)
      setCurrentStation(stationNearest(in.at));
    else if (in.command == IDM_SHOW_PARAMS)
      printText(out, "Spirelle: %s\n", parameterReport(program().curve.curveParams).c_str());
    else if (in.command == IDM_ABOUT)
      printText(out, "Spirelle: %s\n", aboutText);
    else
      onCommand(window, in.command);
    // The frame step that follows an input rebuilds before anything else.
    built = rebuildAndDraw(window, &toolCanvas, reportObserver());
    if (!built) break;
  }
  program().window.canvas = nullptr;
  return built;
}
