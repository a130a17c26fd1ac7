#include "tools/program_input.h"

#include <cerrno>
#include <cstdlib>

#include "app/commands.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "curve/curve_params.h"
#include "ribbon/ribbon.h"
#include "state/program_state.h"
#include "tools/ribbon_report.h"

namespace {

// Every item of the main menu.
constexpr unsigned menuItems[] = {
    IDM_SHOW_PARAMS,
    IDM_RESET_PARAMS,
    IDM_EXIT,
    IDM_TYPE_PSEUDOBASEBALL,
    IDM_TYPE_HELIX,
    IDM_TYPE_VORTEX,
    IDM_TYPE_PHONE_CORD,
    IDM_TYPE_RUFFLE,
    IDM_TYPE_RANDOM,
    IDM_TYPE_CUSTOM,
    IDM_LIGHT_ON_TOP,
    IDM_FAST_SHADING,
    IDM_STEP_SIZE_INCREASE,
    IDM_WIDE_ANGLE,
    IDM_X_ROTATE,
    IDM_STEPS_INCREASE,
    IDM_PRETTY_SHADING,
    IDM_STEP_SIZE_DECREASE,
    IDM_TELEPHOTO,
    IDM_Z_ROTATE,
    IDM_Y_ROTATE,
    IDM_WIDTH_INCREASE,
    IDM_WIDTH_DECREASE,
    IDM_STEPS_DECREASE,
    IDM_ABOUT,
    IDM_HELP_CONTENTS,
    IDM_KAPPA_INCREASE,
    IDM_KAPPA_DECREASE,
    IDM_TAU_INCREASE,
    IDM_TAU_DECREASE,
    IDM_TUMBLE,
    IDM_TWO_COLOR,
};

}  // namespace

bool parseMenuCommand(const std::string& value, unsigned& id, std::string& problem) {
  char* end = nullptr;
  errno = 0;
  const long v = value.empty() ? -1 : std::strtol(value.c_str(), &end, 10);
  bool known = false;
  if (!errno && end && !*end)
    for (unsigned item : menuItems) known = known || static_cast<long>(item) == v;
  if (!known) {
    problem = "'" + value + "' is not the number of a menu item";
    return false;
  }
  id = static_cast<unsigned>(v);
  if (id == IDM_EXIT) {
    problem = "Exit closes the window: nothing would be drawn";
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
  markedTypeItem = IDM_TYPE_PSEUDOBASEBALL;
  lightOnTop = true;
  hScrollPos = 0;
  vScrollPos = 0;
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
    if (rebuildPending) {
      rebuildPending = false;
      built = buildRibbon(window, curveParams.steps, curveParams.stepSize, curveParams.width,
                          recordingKappa(curveParams.kappa), recordingTau(curveParams.tau)) &&
              ribbon && ladder;
      if (!built) break;
    }
    redrawPending = false;
  }
  canvas = nullptr;
  return built;
}
