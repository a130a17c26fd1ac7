#include "app/view_command.h"

#include "app/lesson.h"
#include "app/options.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_catalogue.h"
#include "curve/curve_params.h"
#include "curve/custom_curve.h"
#include "curve/random_walk.h"
#include "platform/command_shell.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"
#include "text/numbers.h"
#include "text/shell_words.h"
#include "text/shown_text.h"
#include "view/viewer_state.h"

namespace {

const char outputName[] = "spirelle-view.png";
// Said once the command is on the clipboard, so that the user knows.
const char copiedNote[] =
    "The spirelle-render command that draws this view is on the clipboard: paste it into a "
    "terminal or a command prompt to make the picture spirelle-view.png.";

// spirelle-render in this program's folder, with this program's extension
// (".exe" on Windows).
std::string rendererPath() {
  char own[4096] = "";
  const DWORD length = GetModuleFileNameA(nullptr, own, sizeof own);
  // A path that does not fit comes back cut, with the length equal to the buffer's size. It is
  // dropped then, and the result is the bare name "spirelle-render", without a folder.
  std::string path = length > 0 && length < sizeof own ? std::string(own, length) : "";
  const std::size_t slash = path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  // The dot is looked for in the name alone, so that one in a folder is not taken for an
  // extension: "/opt/v1.2/spirelle" gives "/opt/v1.2/spirelle-render", and "C:\Apps\spirelle.exe"
  // gives "C:\Apps\spirelle-render.exe".
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  return folder + "spirelle-render" + extension;
}

// A formula as the window uses it, with the text it is written with.
Formula writtenFormula(const Formula& used, const std::string& text) {
  if (used.text() == text) return used;
  Formula f;
  std::string unused;  // the program's own texts, which always read
  compileFormula(text, f, unused);
  return f;
}

void takeCurve(OptionValues& o, bool allSteps) {
  const CurveParams& p = program().curve.curveParams;
  bool random = false;
  // The integrator --type opens the type with (the program's own without).
  Integrator opensWith = Integrator::specified;
  const bool kappaOfType = p.kappaSource == CurveSource::type;
  const bool tauOfType = p.tauSource == CurveSource::type;
  const bool kappaFormulaBeside = !kappaOfType && p.kappaSource == CurveSource::formula;
  const bool tauFormulaBeside = !tauOfType && p.tauSource == CurveSource::formula;
  if ((kappaOfType || kappaFormulaBeside) && (tauOfType || tauFormulaBeside) &&
      (kappaOfType || tauOfType)) {
    // The type, and beside it a formula for the function that is not its
    // own (a formula beside --type replaces only that one).
    const CurveTypeRow& t = curveTypeRow(p.type);
    o.hasType = true;
    o.type = t.type;
    random = t.type == CurveType::Random;
    opensWith = t.integrator;
    o.hasKappa = kappaFormulaBeside;
    if (kappaFormulaBeside) o.kappa = program().curve.kappaFormula;
    o.hasTau = tauFormulaBeside;
    if (tauFormulaBeside) o.tau = program().curve.tauFormula;
  } else if (p.kappaSource == CurveSource::samples) {
    o.hasCurve = true;
    o.curvePath = program().curve.curveSamplePath;
  } else if (p.kappaSource == CurveSource::parametric) {
    const ParametricCurve& c = program().curve.parametricCurve;
    o.hasX = o.hasY = o.hasZ = o.hasTRange = true;
    o.x = c.x;
    o.y = c.y;
    o.z = c.z;
    o.tFrom = c.t0;
    o.tTo = c.t1;
    opensWith = Integrator::accurate;
  } else {
    o.hasKappa = o.hasTau = true;
    o.kappa = writtenFormula(program().curve.kappaFormula, currentKappaText());
    o.tau = writtenFormula(program().curve.tauFormula, currentTauText());
  }
  // A curve undefined further on: for the renderer, the stations the window
  // draws (it would refuse the rest). Those of a rebuild still to come are
  // not known yet.
  o.hasSteps = o.hasStepSize = o.hasWidth = o.hasKappaMultiplier = o.hasTauMultiplier = true;
  o.steps = allSteps || program().frame.rebuildPending ? p.steps : definedStationCount();
  o.stepSize = p.stepSize;
  o.width = p.width;
  o.kappaMultiplier = p.kappaMultiplier;
  o.tauMultiplier = p.tauMultiplier;
  // A rebuild still to come starts from the generator as it is now.
  o.hasRandomState = random;
  o.randomState = program().frame.rebuildPending ? program().curve.randomGenerator : program().window.generatorAtLastBuild;
  o.hasIntegrator = program().curve.integrator != opensWith;
  o.integrator = program().curve.integrator;
  o.hasFrame = program().curve.frame != RibbonFrame::frenet;
  o.frame = program().curve.frame;
}

void takeWindow(HWND window, OptionValues& o) {
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  o.dpiX = GetDeviceCaps(dc, LOGPIXELSX);
  o.dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(window, dc);
  o.windowWidth = client.right - client.left;
  o.windowHeight = client.bottom - client.top;
  o.hasScreen = program().window.canvas != nullptr;
  if (program().window.canvas) {
    o.screenWidth = program().window.canvas->screenWidth;
    o.screenHeight = program().window.canvas->screenHeight;
  }
}

}  // namespace

OptionValues shownOptions(HWND window, bool allSteps) {
  OptionValues o;
  takeCurve(o, allSteps);
  takeWindow(window, o);
  o.view.push_back({ViewChange::state, 0.0});
  o.viewStates.push_back(viewerStateText(program().view.viewer));
  o.lightBelow = program().view.light.y < 0.0;
  o.twoColour = program().window.canvas && program().window.canvas->twoColour;
  o.fastShading = program().window.shadingMode == 0;
  o.hasOutlines = program().window.canvas && !program().window.canvas->outlines;
  o.outlines = !o.hasOutlines;
  o.darkBackground = program().window.darkBackground;
  // The lesson's point as the window shows it: its frame, the grown part.
  if (frameShown()) o.inputs.push_back({true, 'f', 0});
  if (program().lesson.growing) o.inputs.push_back({true, 'g', 0});
  if (frameShown() || program().lesson.growing)
    o.inputs.push_back({false, 0, 0, currentStation() * program().curve.curveParams.stepSize});
  o.output = outputName;
  // The lesson view as a window opens on it (the renderer takes none of it).
  o.showGraphs = program().graphs.curvatureWindow != nullptr;
  o.showFrame = program().lesson.showFrame;
  o.growAtStart = program().lesson.growing;
  o.tumble = program().frame.tumbling;
  return o;
}

std::vector<WrittenOption> writtenView(HWND window, bool allSteps) {
  return writtenOptions(shownOptions(window, allSteps));
}

std::vector<std::string> viewCommandWords(HWND window, bool allSteps) {
  return optionWords(writtenView(window, allSteps), forRenderer, rendererPath());
}

namespace {

// The words joined into one line that this system's shell splits back into
// exactly them; false, with `why`, when one cannot be written so.
bool commandText(const std::vector<std::string>& words, std::string& line, std::string& why) {
  const bool windows = systemShell() == CommandShell::windows;
  // Emptied at the start and again on failure, so that a caller never holds half a command.
  line.clear();
  for (const std::string& word : words) {
    std::string written;
    if (!shellWord(windows, word, written, why)) {
      // Puts the offending word in front of the reason shellWord gave, so that the message shows
      // which one it was.
      why = "\"" + word + "\": " + why;
      line.clear();
      return false;
    }
    if (!line.empty()) line += ' ';
    line += written;
  }
  return true;
}

std::string ownPath() {
  char own[4096] = "";
  const DWORD length = GetModuleFileNameA(nullptr, own, sizeof own);
  // The bare name stands in when the path could not be read whole.
  return length > 0 && length < sizeof own ? std::string(own, length) : "spirelle";
}

}  // namespace

bool viewCommand(HWND window, std::string& line, std::string& why) {
  return commandText(viewCommandWords(window), line, why);
}

std::vector<std::string> programViewCommandWords(HWND window) {
  return optionWords(writtenView(window, true), forBoth, ownPath());
}

bool programViewCommand(HWND window, std::string& line, std::string& why) {
  return commandText(programViewCommandWords(window), line, why);
}

bool copyViewCommand(HWND window) {
  std::string text, why;
  if (!viewCommand(window, text, why)) {
    MessageBoxA(window, ("The command cannot be copied: " + shownText(why) + ".").c_str(),
                "Spirelle", MB_OK | MB_ICONWARNING);
    return false;
  }
  bool copied = false;
  // As UTF-16, the clipboard's own text: the 8-bit one would be read in the
  // system's code page, not in the program's (UTF-8, where Windows has it).
  const int units = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  if (units > 0 && OpenClipboard(window)) {
    EmptyClipboard();
    const std::size_t size = static_cast<std::size_t>(units) * sizeof(WCHAR);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size)) {
      if (void* bytes = GlobalLock(memory)) {
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, static_cast<WCHAR*>(bytes), units);
        GlobalUnlock(memory);
        // The clipboard owns the memory once it has taken it.
        copied = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
      }
      if (!copied) GlobalFree(memory);
    }
    CloseClipboard();
  }
  if (!copied)
    MessageBoxA(window, "The clipboard could not be had; nothing was copied.", "Spirelle",
                MB_OK | MB_ICONWARNING);
  else
    MessageBoxA(window, copiedNote, "Spirelle", MB_OK | MB_ICONINFORMATION);
  return copied;
}
