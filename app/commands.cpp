// The command table: every menu id and key, and what it changes.

#include "app/commands.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "app/close_dialog.h"
#include "app/custom_dialog.h"
#include "app/lesson.h"
#include "app/long_work.h"
#include "app/menu_ids.h"
#include "app/open_curve.h"
#include "app/parametric_dialog.h"
#include "app/program.h"
#include "app/program_context.h"
#include "app/save_picture.h"
#include "app/view_command.h"
#include "curve/curve_catalogue.h"
#include "curve/custom_curve.h"
#include "ribbon/curve_facts.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"
#include "text/shown_text.h"

const char aboutText[] =
    "Spirelle 1.2: curves from their curvature and torsion, swept into a ribbon.";

namespace {

constexpr double increase = 1.5;
constexpr double decrease = 0.6666666666666666;
constexpr double keyLensIncrease = 1.3;
constexpr double keyLensDecrease = 0.7692307692307692;
constexpr double rotationStep = 0.5235987755;
constexpr int fewestSteps = 10;
constexpr int keyPanStep = 50;
constexpr double dollyStep = 0.5;
// One notch of a mouse wheel, as Windows reports it (WHEEL_DELTA).
constexpr double wheelNotch = 120.0;
// Radians the view turns per pixel dragged: a drag across 314 pixels turns
// what is seen by half a turn.
constexpr double dragTurn = 0.01;

const char programTitle[] = "Spirelle";
const char helpFile[] = "spirelle.HLP";

void setMark(HWND window, UINT id, bool on) {
  CheckMenuItem(GetMenu(window), id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// --- curve ---

// The catalogue's menu ids are those that the menu resource names.
static_assert(curveTypeRow(CurveType::Pseudobaseball).menuId == IDM_TYPE_PSEUDOBASEBALL &&
              curveTypeRow(CurveType::Helix).menuId == IDM_TYPE_HELIX &&
              curveTypeRow(CurveType::Vortex).menuId == IDM_TYPE_VORTEX &&
              curveTypeRow(CurveType::PhoneCord).menuId == IDM_TYPE_PHONE_CORD &&
              curveTypeRow(CurveType::Ruffle).menuId == IDM_TYPE_RUFFLE &&
              curveTypeRow(CurveType::Random).menuId == IDM_TYPE_RANDOM);
static_assert([] {
  for (int i = 6; i < curveTypeCount; ++i)
    if (curveCatalogue[i].menuId != IDM_TYPE_SEVENTH + unsigned(i - 6) ||
        curveCatalogue[i].menuId > IDM_TYPE_LAST)
      return false;
  return true;
}(), "types after the sixth take the ids from IDM_TYPE_SEVENTH on");

// A Types menu item or its key: the type of that row of the catalogue, and
// the check mark on the row's item.
void selectType(HWND window, const CurveTypeRow& row) {
  applyCurveType(program(), row.type);
  markTypeItem(window, static_cast<std::uint16_t>(row.menuId));
  setMark(window, IDM_ACCURATE_INTEGRATOR, program().curve.integrator == Integrator::accurate);
}

void scaleParam(double& value, double factor) {
  value = value * factor;
  program().frame.rebuildPending = true;
}

void moreSteps() {
  program().curve.curveParams.steps = scaledSteps(program().curve.curveParams.steps, increase);
  program().frame.rebuildPending = true;
}

void fewerSteps() {
  const int steps = scaledSteps(program().curve.curveParams.steps, decrease);
  program().curve.curveParams.steps = steps < fewestSteps ? fewestSteps : steps;
  program().frame.rebuildPending = true;
}

// --- view ---

void lens(double factor) {
  program().view.viewer.setFieldOfView(program().view.viewer.fieldOfView * factor);
  program().frame.redrawPending = true;
}

void rotate(double ax, double ay, double az) {
  program().view.viewer.rotate(ax, ay, az);
  program().frame.redrawPending = true;
}

void pan(int dx, int dy) {
  program().view.viewer.pan(dx, dy);
  program().frame.redrawPending = true;
}

void flipLight() {
  program().view.light.x = -program().view.light.x;
  program().view.light.y = -program().view.light.y;
  program().view.light.z = -program().view.light.z;
  program().frame.redrawPending = true;
}

void shading(std::uint8_t mode) {
  if (!program().window.canvas) return;
  program().window.canvas->setShading(mode);
  program().window.shadingMode = mode;
  program().frame.redrawPending = true;
}

void shadingFromMenu(HWND window, std::uint8_t mode) {
  if (!program().window.canvas) return;
  shading(mode);
  setMark(window, IDM_FAST_SHADING, mode == 0);
  setMark(window, IDM_PRETTY_SHADING, mode == 1);
}

void toggleTwoColour(HWND window) {
  if (!program().window.canvas) return;
  program().window.canvas->twoColour = !program().window.canvas->twoColour;
  setMark(window, IDM_TWO_COLOR, program().window.canvas->twoColour);
  program().frame.redrawPending = true;
}

void toggleOutlines(HWND window) {
  if (!program().window.canvas) return;
  program().window.canvas->outlines = !program().window.canvas->outlines;
  setMark(window, IDM_OUTLINES, program().window.canvas->outlines);
  program().frame.redrawPending = true;
}

void toggleDarkBackground(HWND window) {
  if (!program().window.canvas ||
      !program().window.canvas->useDarkBackground(!program().window.darkBackground))
    return;
  program().window.darkBackground = !program().window.darkBackground;
  setMark(window, IDM_DARK_BACKGROUND, program().window.darkBackground);
  curvatureWindowChanged();
  program().frame.redrawPending = true;
}

}  // namespace

void toggleFullScreen(HWND window) {
  if (!program().window.fullScreen) {
    RECT frame{};
    if (!GetWindowRect(window, &frame)) return;
    program().window.savedLeft = frame.left;
    program().window.savedTop = frame.top;
    program().window.savedRight = frame.right;
    program().window.savedBottom = frame.bottom;
    program().window.savedStyle = GetWindowLongA(window, GWL_STYLE);
    SetWindowLongA(window, GWL_STYLE, program().window.savedStyle & ~(WS_CAPTION | WS_THICKFRAME));
    SetWindowPos(window, HWND_TOP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 GetSystemMetrics(SM_CYSCREEN), SWP_FRAMECHANGED);
    program().window.fullScreen = true;
  } else {
    SetWindowLongA(window, GWL_STYLE, program().window.savedStyle);
    SetWindowPos(window, HWND_TOP, program().window.savedLeft, program().window.savedTop,
                 program().window.savedRight - program().window.savedLeft,
                 program().window.savedBottom - program().window.savedTop, SWP_FRAMECHANGED);
    program().window.fullScreen = false;
  }
  setMark(window, IDM_FULL_SCREEN, program().window.fullScreen);
  program().frame.redrawPending = true;
}

bool onKeyDown(HWND window, WPARAM virtualKey) {
  if (virtualKey == VK_F11 || (virtualKey == VK_ESCAPE && program().window.fullScreen)) {
    toggleFullScreen(window);
    return true;
  }
  if (GetKeyState(VK_CONTROL) < 0 && (virtualKey == VK_OEM_PLUS || virtualKey == VK_OEM_MINUS)) {
    changeTextSize(virtualKey == VK_OEM_PLUS ? 1 : -1);
    return true;
  }
  return false;
}

void changeTextSize(int steps) {
  const int next = std::clamp(program().window.textStep + steps, smallestTextStep, largestTextStep);
  if (next == program().window.textStep) return;
  program().window.textStep = next;
  curvatureWindowChanged();
  program().frame.redrawPending = true;
}

void toggleTumbling(HWND window) {
  program().frame.tumbling = !program().frame.tumbling;
  setMark(window, IDM_TUMBLE, program().frame.tumbling);
}

namespace {

void toggleLightOnTop(HWND window) {
  program().window.lightOnTop = !program().window.lightOnTop;
  flipLight();
  setMark(window, IDM_LIGHT_ON_TOP, program().window.lightOnTop);
}

// The accurate integrator or the specified one: the same stations of the
// same curve, rebuilt.
void toggleAccurateIntegrator(HWND window) {
  program().curve.integrator = program().curve.integrator == Integrator::accurate
                                   ? Integrator::specified
                                   : Integrator::accurate;
  setMark(window, IDM_ACCURATE_INTEGRATOR, program().curve.integrator == Integrator::accurate);
  program().frame.rebuildPending = true;
}

// The ribbon's edge along the rotation-minimising normal or along N; closing
// it implies the rotation-minimising ribbon, and leaving that opens it.
void markRibbonFrame(HWND window) {
  setMark(window, IDM_BISHOP_RIBBON, program().curve.frame != RibbonFrame::frenet);
  setMark(window, IDM_CLOSE_RIBBON, program().curve.frame == RibbonFrame::closedBishop);
}

void toggleBishopRibbon(HWND window) {
  program().curve.frame =
      program().curve.frame == RibbonFrame::frenet ? RibbonFrame::bishop : RibbonFrame::frenet;
  markRibbonFrame(window);
  program().frame.rebuildPending = true;
}

void toggleCloseRibbon(HWND window) {
  program().curve.frame = program().curve.frame == RibbonFrame::closedBishop
                              ? RibbonFrame::bishop
                              : RibbonFrame::closedBishop;
  markRibbonFrame(window);
  program().frame.rebuildPending = true;
}

// --- messages ---

void showParams(HWND window) {
  const std::string text = parameterReport(program().curve.curveParams);
  MessageBoxA(window, text.c_str(), programTitle, MB_OK | MB_ICONINFORMATION);
}

// The numbers of the curve drawn: of its defined stations where it is not a
// finite number everywhere.
void showCurveFacts(HWND window) {
  if (!program().built.ribbon) return;
  const CurveParams& p = program().curve.curveParams;
  const int count = definedStationCount();
  if (count == 0) return;
  CurveFacts facts;
  {
    // Long on a long curve: the box shows how far it has come, and Cancel
    // leaves the facts unsaid.
    BuildProgress progress(window, "Working out the curve's facts");
    facts = curveFacts(program().built.ribbon, count, p.stepSize, p.width, p.kappa, p.tau,
                       program().curve.integrator, program().built.ribbonTurn, &progress);
  }
  if (facts.stopped) return;
  const std::string text = curveFactsText(facts, program().curve.integrator);
  MessageBoxA(window, text.c_str(), "Curve Facts", MB_OK | MB_ICONINFORMATION);
}

void showAbout(HWND window) {
  MessageBoxA(window, aboutText, programTitle, MB_OK | MB_ICONINFORMATION);
}

using Handler = void (*)(HWND window);

struct MenuCommand {
  UINT id;
  Handler run;
};

struct KeyCommand {
  char key;
  Handler run;
};

// The menu's commands in the menu's order: File's, then the curve types
// (from the catalogue, curve/curve_catalogue.h), then the rest.
const MenuCommand fileCommands[] = {
    {IDM_SHOW_PARAMS, showParams},
    {IDM_RESET_PARAMS, [](HWND) { resetMultipliers(program()); }},
    {IDM_OPEN_CURVE_DATA, openCurveData},
    {IDM_SAVE_PICTURE, savePicture},
    {IDM_SAVE_ANIMATION, saveAnimation},
    {IDM_EXPORT_TABLE, exportTable},
    {IDM_SAVE_GRAPHS, saveGraphs},
    // Taken after the next frame, so that the command draws what the
    // window then shows, pending changes and all.
    {IDM_COPY_VIEW_COMMAND, [](HWND) { program().window.viewCommandPending = true; }},
    {IDM_EXIT, [](HWND w) { SendMessageA(w, WM_CLOSE, 0, 0); }},
};
const MenuCommand otherCommands[] = {
    {IDM_TYPE_CUSTOM, showCustomCurveDialog},
    {IDM_TYPE_PARAMETRIC, showParametricCurveDialog},
    {IDM_TWO_COLOR, toggleTwoColour},
    {IDM_OUTLINES, toggleOutlines},
    {IDM_DARK_BACKGROUND, toggleDarkBackground},
    {IDM_FULL_SCREEN, toggleFullScreen},
    {IDM_LARGER_TEXT, [](HWND) { changeTextSize(1); }},
    {IDM_SMALLER_TEXT, [](HWND) { changeTextSize(-1); }},
    {IDM_FAST_SHADING, [](HWND w) { shadingFromMenu(w, 0); }},
    {IDM_PRETTY_SHADING, [](HWND w) { shadingFromMenu(w, 1); }},
    {IDM_TUMBLE, toggleTumbling},
    {IDM_X_ROTATE, [](HWND) { rotate(rotationStep, 0.0, 0.0); }},
    {IDM_Y_ROTATE, [](HWND) { rotate(0.0, rotationStep, 0.0); }},
    {IDM_Z_ROTATE, [](HWND) { rotate(0.0, 0.0, rotationStep); }},
    {IDM_WIDE_ANGLE, [](HWND) { lens(increase); }},
    {IDM_TELEPHOTO, [](HWND) { lens(decrease); }},
    {IDM_LIGHT_ON_TOP, toggleLightOnTop},
    {IDM_RESET_VIEW, [](HWND) { resetView(); }},
    {IDM_CURVATURE_WINDOW, openCurvatureWindow},
    {IDM_SHOW_FRAME, toggleShowFrame},
    {IDM_OSCULATING_CIRCLE, toggleOsculatingCircle},
    {IDM_GROW, toggleGrowing},
    {IDM_STEPS_INCREASE, [](HWND) { moreSteps(); }},
    {IDM_STEPS_DECREASE, [](HWND) { fewerSteps(); }},
    {IDM_WIDTH_INCREASE, [](HWND) { scaleParam(program().curve.curveParams.width, increase); }},
    {IDM_WIDTH_DECREASE, [](HWND) { scaleParam(program().curve.curveParams.width, decrease); }},
    {IDM_STEP_SIZE_INCREASE,
     [](HWND) { scaleParam(program().curve.curveParams.stepSize, increase); }},
    {IDM_STEP_SIZE_DECREASE,
     [](HWND) { scaleParam(program().curve.curveParams.stepSize, decrease); }},
    {IDM_KAPPA_INCREASE,
     [](HWND) { scaleParam(program().curve.curveParams.kappaMultiplier, increase); }},
    {IDM_KAPPA_DECREASE,
     [](HWND) { scaleParam(program().curve.curveParams.kappaMultiplier, decrease); }},
    {IDM_TAU_INCREASE,
     [](HWND) { scaleParam(program().curve.curveParams.tauMultiplier, increase); }},
    {IDM_TAU_DECREASE,
     [](HWND) { scaleParam(program().curve.curveParams.tauMultiplier, decrease); }},
    {IDM_ACCURATE_INTEGRATOR, toggleAccurateIntegrator},
    {IDM_BISHOP_RIBBON, toggleBishopRibbon},
    {IDM_CLOSE_RIBBON, toggleCloseRibbon},
    {IDM_CURVE_FACTS, showCurveFacts},
    {IDM_CLOSE_CURVE, showCloseCurveDialog},
    {IDM_ABOUT, showAbout},
    {IDM_HELP_CONTENTS, [](HWND w) { openHelpContents(w, helpFile); }},
};

// The keys of the curve types (1 to 6) are in the catalogue and mark the
// type's menu item, the same as the Types menu.
constexpr char ctrlO = 0x0F, ctrlS = 0x13;
const KeyCommand keyCommands[] = {
    // The keys do what their menu items do, marks included, so that a mark
    // always shows the state it names.
    {'o', [](HWND w) { shadingFromMenu(w, 0); }},
    {'O', [](HWND w) { shadingFromMenu(w, 1); }},
    {' ', pauseOrResume},
    {'L', [](HWND) { lens(keyLensIncrease); }},
    {'l', [](HWND) { lens(keyLensDecrease); }},
    {'u', toggleLightOnTop},
    {'N', [](HWND) { moreSteps(); }},
    {'n', [](HWND) { fewerSteps(); }},
    {'W', [](HWND) { scaleParam(program().curve.curveParams.width, increase); }},
    {'w', [](HWND) { scaleParam(program().curve.curveParams.width, decrease); }},
    {'S', [](HWND) { scaleParam(program().curve.curveParams.stepSize, increase); }},
    {'s', [](HWND) { scaleParam(program().curve.curveParams.stepSize, decrease); }},
    {'K', [](HWND) { scaleParam(program().curve.curveParams.kappaMultiplier, increase); }},
    {'k', [](HWND) { scaleParam(program().curve.curveParams.kappaMultiplier, decrease); }},
    {'T', [](HWND) { scaleParam(program().curve.curveParams.tauMultiplier, increase); }},
    {'t', [](HWND) { scaleParam(program().curve.curveParams.tauMultiplier, decrease); }},
    {'*', [](HWND) { pan(0, -keyPanStep); }},
    {'+', [](HWND) { pan(-keyPanStep, 0); }},
    {'-', [](HWND) { pan(keyPanStep, 0); }},
    {'/', [](HWND) { pan(0, keyPanStep); }},
    {'q', [](HWND) { program().frame.redrawPending = true; }},
    {'a', toggleAccurateIntegrator},
    {'r', [](HWND) { resetView(); }},
    {'c', toggleCurvatureWindow},
    {'f', toggleShowFrame},
    {'C', toggleOsculatingCircle},
    {'g', toggleGrowing},
    // s* one station back or on; with Shift ten.
    {',', [](HWND) { stepCurrentStation(-1); }},
    {'.', [](HWND) { stepCurrentStation(1); }},
    {'<', [](HWND) { stepCurrentStation(-10); }},
    {'>', [](HWND) { stepCurrentStation(10); }},
    // Ctrl+O and Ctrl+S, as their characters come.
    {ctrlO, openCurveData},
    {ctrlS, savePicture},
};

}  // namespace

void markTypeItem(HWND window, std::uint16_t item) {
  setMark(window, program().window.markedTypeItem, false);
  program().window.markedTypeItem = item;
  setMark(window, program().window.markedTypeItem, true);
}

int scaledSteps(int steps, double factor) {
  const double product = steps * factor;
  // Converting a double outside int's range is undefined; saturate instead.
  if (!(product < 2147483648.0)) return INT_MAX;
  if (!(product > -2147483649.0)) return INT_MIN;
  return static_cast<int>(product);
}

std::string parameterReport(const CurveParams& p) {
  static const char format[] =
      "Number of Steps = %d, Width = %6.3f, Step Size = %6.3f, Kappa Multiplier = %6.3f, "
      "Tau Multiplier = %6.3f";
  // A value made huge by many Increase commands prints with hundreds of
  // digits: measure first, then write.
  const int length = std::snprintf(nullptr, 0, format, p.steps, p.width, p.stepSize,
                                   p.kappaMultiplier, p.tauMultiplier);
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, p.steps, p.width, p.stepSize, p.kappaMultiplier,
                p.tauMultiplier);
  text.resize(static_cast<std::size_t>(length));
  // The user's own curve and the accurate integrator are named on a second
  // line.
  std::string second = shownText(customCurveDescription(p));
  if (program().curve.integrator == Integrator::accurate)
    second += second.empty() ? "Accurate integrator" : ", accurate integrator";
  if (!second.empty()) text += "\n" + second;
  return text;
}

const std::vector<UINT>& menuCommandIds() {
  static const std::vector<UINT> ids = [] {
    std::vector<UINT> all;
    for (const MenuCommand& c : fileCommands) all.push_back(c.id);
    for (const CurveTypeRow& row : curveCatalogue) all.push_back(row.menuId);
    for (const MenuCommand& c : otherCommands) all.push_back(c.id);
    return all;
  }();
  return ids;
}

void onCommand(HWND window, UINT id) {
  if (const CurveTypeRow* row = curveTypeOfMenuItem(id)) {
    selectType(window, *row);
    return;
  }
  for (const MenuCommand& c : fileCommands) {
    if (c.id == id) {
      c.run(window);
      return;
    }
  }
  for (const MenuCommand& c : otherCommands) {
    if (c.id == id) {
      c.run(window);
      return;
    }
  }
}

void onChar(HWND window, WPARAM character) {
  for (const CurveTypeRow& row : curveCatalogue) {
    if (static_cast<WPARAM>(static_cast<unsigned char>(row.key)) == character) {
      selectType(window, row);
      return;
    }
  }
  for (const KeyCommand& c : keyCommands) {
    if (static_cast<WPARAM>(static_cast<unsigned char>(c.key)) == character) {
      c.run(window);
      return;
    }
  }
}

void onMouseButton(UINT message) {
  program().view.viewer.dolly(message == WM_LBUTTONDOWN ? -dollyStep : dollyStep);
  program().frame.redrawPending = true;
}

void onMouseWheel(WPARAM wParam) {
  // Finer wheels and touchpads report parts of a notch; each part moves its
  // share, so that the notches add up to whole clicks.
  const auto delta = static_cast<std::int16_t>(HIWORD(wParam));
  if (delta == 0) return;
  program().view.viewer.dolly(-dollyStep * (delta / wheelNotch));
  program().frame.redrawPending = true;
}

namespace {

// The pointer's client coordinates, signed: a captured drag may leave the
// window to the left or above.
int pointerX(LPARAM lParam) {
  return static_cast<std::int16_t>(LOWORD(lParam));
}
int pointerY(LPARAM lParam) {
  return static_cast<std::int16_t>(HIWORD(lParam));
}

}  // namespace

void onMiddleButton(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_MBUTTONDOWN) {
    program().window.middleDragging = true;
    program().window.middleDragX = pointerX(lParam);
    program().window.middleDragY = pointerY(lParam);
    // Keeps the moves coming while the pointer is outside the window.
    SetCapture(window);
    return;
  }
  if (program().window.middleDragging) {
    onMouseMove(MK_MBUTTON, lParam);
    program().window.middleDragging = false;
    ReleaseCapture();
  }
}

void onMouseMove(WPARAM wParam, LPARAM lParam) {
  if (!program().window.middleDragging) return;
  // The button came up where we did not hear it (outside, without capture).
  if (!(wParam & MK_MBUTTON)) {
    program().window.middleDragging = false;
    return;
  }
  const int x = pointerX(lParam), y = pointerY(lParam);
  const int dx = x - program().window.middleDragX, dy = y - program().window.middleDragY;
  if (dx == 0 && dy == 0) return;
  program().window.middleDragX = x;
  program().window.middleDragY = y;
  // What is seen follows the pointer: a drag to the right brings the near
  // side to the right, a drag down brings it down.
  program().view.viewer.turnInView(-dragTurn * dy, -dragTurn * dx);
  program().frame.redrawPending = true;
}

void onScroll(HWND window, int bar, WPARAM wParam) {
  const int range = bar == SB_HORZ ? program().window.hScrollRange : program().window.vScrollRange;
  std::int16_t& position =
      bar == SB_HORZ ? program().window.hScrollPos : program().window.vScrollPos;
  const int half = range / 2;

  int p = position;
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      p = p - range / 32;
      break;
    case SB_LINEDOWN:
      p = p + range / 32;
      break;
    case SB_PAGEUP:
      p = p - range / 8;
      break;
    case SB_PAGEDOWN:
      p = p + range / 8;
      break;
    case SB_THUMBPOSITION:
      p = static_cast<std::int16_t>(HIWORD(wParam));
      break;
    default:  // dragging, top, bottom, end: the thumb's release decides
      break;
  }
  if (p > half) p = half;
  if (p < -half) p = -half;
  position = static_cast<std::int16_t>(p);

  const std::int16_t d = static_cast<std::int16_t>(GetScrollPos(window, bar) - position);
  if (d == 0) return;
  SetScrollPos(window, bar, position, TRUE);
  if (bar == SB_HORZ) {
    program().view.viewer.pan(-d, 0);
  } else {
    program().view.viewer.pan(0, d);
  }
  program().frame.redrawPending = true;
}
