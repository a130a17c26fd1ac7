// The command table: every command of the main window, one row each (its
// menu id, its keys, what it runs, whether it asks the user, its check mark),
// and the handlers the rows run.

#include "app/commands.h"

#include <algorithm>
#include <array>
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

// --- curve ---

// A Types menu item or its key: the type of that row of the catalogue, and
// the check mark on the row's item.
void selectType(const CurveTypeRow& row) {
  applyCurveType(program(), row.type);
  program().window.markedType = static_cast<int>(row.type);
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

void toggleTwoColour(HWND) {
  if (!program().window.canvas) return;
  program().window.canvas->twoColour = !program().window.canvas->twoColour;
  program().frame.redrawPending = true;
}

void toggleOutlines(HWND) {
  if (!program().window.canvas) return;
  program().window.canvas->outlines = !program().window.canvas->outlines;
  program().frame.redrawPending = true;
}

void toggleDarkBackground(HWND) {
  if (!program().window.canvas || !program().window.canvas->useDarkBackground(!program().window.darkBackground)) return;
  program().window.darkBackground = !program().window.darkBackground;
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
  program().frame.redrawPending = true;
}

void changeTextSize(int steps) {
  const int next = std::clamp(program().window.textStep + steps, smallestTextStep, largestTextStep);
  if (next == program().window.textStep) return;
  program().window.textStep = next;
  curvatureWindowChanged();
  program().frame.redrawPending = true;
}

namespace {

void toggleTumbling(HWND) {
  program().frame.tumbling = !program().frame.tumbling;
}

void toggleLightOnTop(HWND) {
  program().window.lightOnTop = !program().window.lightOnTop;
  flipLight();
}

// The accurate integrator or the specified one: the same stations of the
// same curve, rebuilt.
void toggleAccurateIntegrator(HWND) {
  program().curve.integrator =
      program().curve.integrator == Integrator::accurate ? Integrator::specified : Integrator::accurate;
  program().frame.rebuildPending = true;
}

void toggleBishopRibbon(HWND) {
  program().curve.frame = program().curve.frame == RibbonFrame::frenet ? RibbonFrame::bishop : RibbonFrame::frenet;
  program().frame.rebuildPending = true;
}

void toggleCloseRibbon(HWND) {
  program().curve.frame = program().curve.frame == RibbonFrame::closedBishop ? RibbonFrame::bishop
                                                         : RibbonFrame::closedBishop;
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

// --- the table ---

// A check mark as the state has it: none where the state does not say (a
// Canvas-bound mark before the Canvas is made).
enum class Mark : signed char { unknown, off, on };
Mark mark(bool on) {
  return on ? Mark::on : Mark::off;
}
Mark canvasMark(bool Canvas::*field) {
  return program().window.canvas ? mark(program().window.canvas->*field) : Mark::unknown;
}

// One command of the main window: its menu item, its keys, what it runs,
// whether a run without a window can choose it, and its check mark. Running
// one changes state only; the marks of every row are then drawn from the
// state (showCommandMarks), so that a mark always shows the state it names.
struct Command {
  UINT id;             // its menu item (app/menu_ids.h); 0 for keys alone
  const char* keys;    // the characters typed for it (WM_CHAR), "" for none
  void (*run)(HWND window);
  // Why a run without a window (the renderer's --command) cannot choose
  // it: it asks the user in a dialog, or it ends the window. Null where it
  // can.
  const char* asks;
  Mark (*checked)();   // its check mark from the state; null for none
  WPARAM virtualKey;   // a key pressed for it (WM_KEYDOWN), 0 for none,
  bool withControl;    // with Ctrl held
  // A Types item of the catalogue (curve/curve_catalogue.h): it runs
  // selectType on the row, and its mark is markedType's.
  const CurveTypeRow* type;
};

constexpr Command row(UINT id, const char* keys, void (*run)(HWND), const char* asks = nullptr,
                      Mark (*checked)() = nullptr, WPARAM virtualKey = 0,
                      bool withControl = false) {
  return {id, keys, run, asks, checked, virtualKey, withControl, nullptr};
}

// Ctrl+O and Ctrl+S, as their characters come.
constexpr char ctrlO[] = "\x0F", ctrlS[] = "\x13";

// The menu's commands in the menu's order: File's, then the curve types
// (made from the catalogue), then the rest; after them the keys that have
// no menu item of their own.
constexpr Command fileCommands[] = {
    row(IDM_SHOW_PARAMS, "", showParams),
    row(IDM_RESET_PARAMS, "", [](HWND) { resetMultipliers(program()); }),
    row(IDM_OPEN_CURVE_DATA, ctrlO, openCurveData,
        "Open Curve Data asks for a file in a dialog; --curve names the file"),
    row(IDM_SAVE_PICTURE, ctrlS, savePicture,
        "Save Picture asks for a file name in a dialog; --output and --svg name the files"),
    row(IDM_SAVE_ANIMATION, "", saveAnimation,
        "Save Animation asks for a file name in a dialog; --animate and --output name the "
        "animation"),
    row(IDM_EXPORT_TABLE, "", exportTable,
        "Export Table asks for a file name in a dialog; --table names the file"),
    row(IDM_SAVE_GRAPHS, "", saveGraphs,
        "Save Graphs asks for a file name in a dialog; --graphs names the file"),
    // Taken after the next frame, so that the command draws what the
    // window then shows, pending changes and all.
    row(IDM_COPY_VIEW_COMMAND, "", [](HWND) { program().window.viewCommandPending = true; },
        "Copy View as Command gives a window's view; these options are the command already"),
    row(IDM_EXIT, "", [](HWND w) { SendMessageA(w, WM_CLOSE, 0, 0); },
        "Exit closes the window: nothing would be drawn"),
};
constexpr Command otherCommands[] = {
    row(IDM_TYPE_CUSTOM, "", showCustomCurveDialog,
        "Custom... opens a dialog, which a headless run has not; --kappa and --tau give the "
        "formulas",
        [] { return mark(program().window.markedType == customTypeMark); }),
    row(IDM_TYPE_PARAMETRIC, "", showParametricCurveDialog,
        "Parametric r(t)... opens a dialog, which a headless run has not; --x, --y, --z and "
        "--t-range give the curve",
        [] { return mark(program().window.markedType == parametricTypeMark); }),
    row(IDM_TWO_COLOR, "", toggleTwoColour, nullptr, [] { return canvasMark(&Canvas::twoColour); }),
    row(IDM_OUTLINES, "", toggleOutlines, nullptr, [] { return canvasMark(&Canvas::outlines); }),
    row(IDM_DARK_BACKGROUND, "", toggleDarkBackground, nullptr, [] { return mark(program().window.darkBackground); }),
    row(IDM_FULL_SCREEN, "", toggleFullScreen, nullptr, [] { return mark(program().window.fullScreen); }, VK_F11),
    row(IDM_LARGER_TEXT, "", [](HWND) { changeTextSize(1); }, nullptr, nullptr, VK_OEM_PLUS, true),
    row(IDM_SMALLER_TEXT, "", [](HWND) { changeTextSize(-1); }, nullptr, nullptr, VK_OEM_MINUS,
        true),
    row(IDM_FAST_SHADING, "o", [](HWND) { shading(0); }, nullptr,
        [] { return mark(program().window.shadingMode == 0); }),
    row(IDM_PRETTY_SHADING, "O", [](HWND) { shading(1); }, nullptr,
        [] { return mark(program().window.shadingMode == 1); }),
    row(IDM_TUMBLE, "", toggleTumbling, nullptr, [] { return mark(program().frame.tumbling); }),
    row(IDM_X_ROTATE, "", [](HWND) { rotate(rotationStep, 0.0, 0.0); }),
    row(IDM_Y_ROTATE, "", [](HWND) { rotate(0.0, rotationStep, 0.0); }),
    row(IDM_Z_ROTATE, "", [](HWND) { rotate(0.0, 0.0, rotationStep); }),
    row(IDM_WIDE_ANGLE, "", [](HWND) { lens(increase); }),
    row(IDM_TELEPHOTO, "", [](HWND) { lens(decrease); }),
    row(IDM_LIGHT_ON_TOP, "u", toggleLightOnTop, nullptr, [] { return mark(program().window.lightOnTop); }),
    row(IDM_RESET_VIEW, "r", [](HWND) { resetView(); }),
    row(IDM_CURVATURE_WINDOW, "", openCurvatureWindow),
    row(IDM_SHOW_FRAME, "f", toggleShowFrame, nullptr, [] { return mark(program().lesson.showFrame); }),
    row(IDM_OSCULATING_CIRCLE, "C", toggleOsculatingCircle, nullptr,
        [] { return mark(program().lesson.osculatingCircle); }),
    row(IDM_GROW, "g", toggleGrowing, nullptr, [] { return mark(program().lesson.growing); }),
    row(IDM_STEPS_INCREASE, "N", [](HWND) { moreSteps(); }),
    row(IDM_STEPS_DECREASE, "n", [](HWND) { fewerSteps(); }),
    row(IDM_WIDTH_INCREASE, "W", [](HWND) { scaleParam(program().curve.curveParams.width, increase); }),
    row(IDM_WIDTH_DECREASE, "w", [](HWND) { scaleParam(program().curve.curveParams.width, decrease); }),
    row(IDM_STEP_SIZE_INCREASE, "S", [](HWND) { scaleParam(program().curve.curveParams.stepSize, increase); }),
    row(IDM_STEP_SIZE_DECREASE, "s", [](HWND) { scaleParam(program().curve.curveParams.stepSize, decrease); }),
    row(IDM_KAPPA_INCREASE, "K",
        [](HWND) { scaleParam(program().curve.curveParams.kappaMultiplier, increase); }),
    row(IDM_KAPPA_DECREASE, "k",
        [](HWND) { scaleParam(program().curve.curveParams.kappaMultiplier, decrease); }),
    row(IDM_TAU_INCREASE, "T", [](HWND) { scaleParam(program().curve.curveParams.tauMultiplier, increase); }),
    row(IDM_TAU_DECREASE, "t", [](HWND) { scaleParam(program().curve.curveParams.tauMultiplier, decrease); }),
    row(IDM_ACCURATE_INTEGRATOR, "a", toggleAccurateIntegrator, nullptr,
        [] { return mark(program().curve.integrator == Integrator::accurate); }),
    // The ribbon's edge along the rotation-minimising normal or along N;
    // closing it implies the rotation-minimising ribbon, and leaving that
    // opens it.
    row(IDM_BISHOP_RIBBON, "", toggleBishopRibbon, nullptr,
        [] { return mark(program().curve.frame != RibbonFrame::frenet); }),
    row(IDM_CLOSE_RIBBON, "", toggleCloseRibbon, nullptr,
        [] { return mark(program().curve.frame == RibbonFrame::closedBishop); }),
    row(IDM_CURVE_FACTS, "", showCurveFacts),
    row(IDM_CLOSE_CURVE, "", showCloseCurveDialog,
        "Close the Curve... opens a dialog, which a headless run has not; --close gives the "
        "period and the number of periods"),
    row(IDM_ABOUT, "", showAbout),
    row(IDM_HELP_CONTENTS, "", [](HWND w) { openHelpContents(w, helpFile); },
        "Help Contents opens the help viewer, which a headless run has not"),
    // Keys alone.
    row(0, " ", pauseOrResume),
    row(0, "L", [](HWND) { lens(keyLensIncrease); }),
    row(0, "l", [](HWND) { lens(keyLensDecrease); }),
    row(0, "*", [](HWND) { pan(0, -keyPanStep); }),
    row(0, "+", [](HWND) { pan(-keyPanStep, 0); }),
    row(0, "-", [](HWND) { pan(keyPanStep, 0); }),
    row(0, "/", [](HWND) { pan(0, keyPanStep); }),
    row(0, "q", [](HWND) { program().frame.redrawPending = true; }),
    row(0, "c", toggleCurvatureWindow),
    // s* one station back or on; with Shift ten.
    row(0, ",", [](HWND) { stepCurrentStation(-1); }),
    row(0, ".", [](HWND) { stepCurrentStation(1); }),
    row(0, "<", [](HWND) { stepCurrentStation(-10); }),
    row(0, ">", [](HWND) { stepCurrentStation(10); }),
};

// The types' ids: the six at IDM_TYPE_PSEUDOBASEBALL and on, the others at
// IDM_TYPE_SEVENTH and on (app/spirelle.rc names them so).
static_assert(IDM_TYPE_HELIX == IDM_TYPE_PSEUDOBASEBALL + 1 &&
              IDM_TYPE_VORTEX == IDM_TYPE_PSEUDOBASEBALL + 2 &&
              IDM_TYPE_PHONE_CORD == IDM_TYPE_PSEUDOBASEBALL + 3 &&
              IDM_TYPE_RUFFLE == IDM_TYPE_PSEUDOBASEBALL + 4 &&
              IDM_TYPE_RANDOM == IDM_TYPE_PSEUDOBASEBALL + 5);
static_assert(curveTypeCount - 6 <= IDM_TYPE_LAST - IDM_TYPE_SEVENTH + 1,
              "room for sixteen types in the type block of app/menu_ids.h");
constexpr UINT typeItemOfRow(int i) {
  return i < 6 ? IDM_TYPE_PSEUDOBASEBALL + unsigned(i) : IDM_TYPE_SEVENTH + unsigned(i - 6);
}

// The Types items' keys as strings, one for each row of the catalogue.
struct TypeKeys {
  char text[curveTypeCount][2]{};
  constexpr TypeKeys() {
    for (int i = 0; i < curveTypeCount; ++i) text[i][0] = curveCatalogue[i].key;
  }
};
constexpr TypeKeys typeKeys;

// The whole table, in the menu's order, made when the program is compiled.
constexpr auto commandTable = [] {
  std::array<Command, std::size(fileCommands) + curveTypeCount + std::size(otherCommands)> all{};
  std::size_t n = 0;
  for (const Command& c : fileCommands) all[n++] = c;
  for (int i = 0; i < curveTypeCount; ++i)
    all[n++] = {typeItemOfRow(i), typeKeys.text[i], nullptr, nullptr, nullptr, 0, false,
                &curveCatalogue[i]};
  for (const Command& c : otherCommands) all[n++] = c;
  return all;
}();

constexpr const auto& commands() {
  return commandTable;
}

Mark markOf(const Command& c) {
  if (c.type) return mark(program().window.markedType == static_cast<int>(c.type->type));
  return c.checked ? c.checked() : Mark::unknown;
}

void run(HWND window, const Command& c) {
  if (c.type)
    selectType(*c.type);
  else
    c.run(window);
  showCommandMarks(window);
}

const Command* commandOfItem(UINT id) {
  if (id == 0) return nullptr;
  for (const Command& c : commands())
    if (c.id == id) return &c;
  return nullptr;
}

}  // namespace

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
    for (const Command& c : commands())
      if (c.id != 0) all.push_back(c.id);
    return all;
  }();
  return ids;
}

bool isMenuCommand(UINT id, const char** asks) {
  const Command* c = commandOfItem(id);
  if (c && asks) *asks = c->asks;
  return c != nullptr;
}

UINT typeMenuItem(CurveType type) {
  return typeItemOfRow(static_cast<int>(type));
}

const CurveTypeRow* curveTypeOfMenuItem(UINT id) {
  const Command* c = commandOfItem(id);
  return c ? c->type : nullptr;
}

UINT markedTypeItem() {
  if (program().window.markedType == customTypeMark) return IDM_TYPE_CUSTOM;
  if (program().window.markedType == parametricTypeMark) return IDM_TYPE_PARAMETRIC;
  return typeItemOfRow(program().window.markedType);
}

void showCommandMarks(HWND window) {
  HMENU menu = GetMenu(window);
  if (!menu) return;
  for (const Command& c : commands()) {
    const Mark m = markOf(c);
    if (m != Mark::unknown)
      CheckMenuItem(menu, c.id, MF_BYCOMMAND | (m == Mark::on ? MF_CHECKED : MF_UNCHECKED));
  }
}

void onCommand(HWND window, UINT id) {
  if (const Command* c = commandOfItem(id)) run(window, *c);
}

void onChar(HWND window, WPARAM character) {
  for (const Command& c : commands())
    for (const char* k = c.keys; *k; ++k)
      if (static_cast<WPARAM>(static_cast<unsigned char>(*k)) == character) {
        run(window, c);
        return;
      }
}

bool onKeyDown(HWND window, WPARAM virtualKey) {
  // Escape leaves full screen, as F11 does.
  if (virtualKey == VK_ESCAPE && program().window.fullScreen) virtualKey = VK_F11;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  for (const Command& c : commands())
    if (c.virtualKey != 0 && c.virtualKey == virtualKey && (control || !c.withControl)) {
      run(window, c);
      return true;
    }
  return false;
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
