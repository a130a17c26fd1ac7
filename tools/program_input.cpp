#include "tools/program_input.h"

#include "app/build_ribbon.h"
#include "app/commands.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "curve/curve_params.h"
#include "state/program_state.h"
#include "text/numbers.h"
#include "tools/ribbon_report.h"

bool parseMenuCommand(const std::string& value, unsigned& id, std::string& problem) {
  long long v = -1;
  bool known = false;
  if (readWholeNumber(value, 0, 65535, v) == NumberStatus::ok)
    for (UINT item : menuCommandIds()) known = known || static_cast<long long>(item) == v;
  if (!known) {
    problem = "'" + value + "' is not the number of a menu item";
    return false;
  }
  id = static_cast<unsigned>(v);
  if (id == IDM_EXIT) {
    problem = "Exit closes the window: nothing would be drawn";
    return false;
  }
  if (id == IDM_SAVE_PICTURE) {
    problem = "Save Picture asks for a file name in a dialog; --output and --svg name the files";
    return false;
  }
  if (id == IDM_COPY_VIEW_COMMAND) {
    problem = "Copy View as Command gives a window's view; these options are the command already";
    return false;
  }
  if (id == IDM_HELP_CONTENTS) {
    problem = "Help Contents opens the help viewer, which a headless run has not";
    return false;
  }
  if (id == IDM_TYPE_CUSTOM) {
    problem = "Custom... opens a dialog, which a headless run has not; --kappa and --tau give "
              "the formulas";
    return false;
  }
  return true;
}

void startProgramInput() {
  // Everything the program keeps for a whole run is as at start-up, but
  // nothing tumbles, and nothing waits for a frame step.
  resetProgramValues();
  tumbling = false;
  rebuildPending = false;
  redrawPending = false;
}

bool runProgramInput(HWND window, Canvas& toolCanvas, const std::vector<ProgramInput>& inputs,
                     std::FILE* out) {
  // The commands reach the Canvas through the main window's pointer.
  canvas = &toolCanvas;
  // The frame step that made the first build cleared both flags.
  rebuildPending = false;
  redrawPending = false;
  bool built = true;
  for (const ProgramInput& in : inputs) {
    if (in.typed)
      onChar(window, static_cast<unsigned char>(in.character));
    else if (in.command == IDM_SHOW_PARAMS)
      std::fprintf(out, "Spirelle: %s\n", parameterReport(curveParams).c_str());
    else if (in.command == IDM_ABOUT)
      std::fprintf(out, "Spirelle: %s\n", aboutText);
    else
      onCommand(window, in.command);
    // The frame step that follows an input rebuilds before anything else.
    built = rebuildAndDraw(window, &toolCanvas, recordingKappa, recordingTau);
    if (!built) break;
  }
  canvas = nullptr;
  return built;
}
