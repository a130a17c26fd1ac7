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

std::string pair(int a, int b, char between) {
  return std::to_string(a) + between + std::to_string(b);
}

// spirelle-render in this program's folder, with this program's extension
// (".exe" on Windows).
std::string rendererPath() {
  char own[4096] = "";
  const DWORD length = GetModuleFileNameA(nullptr, own, sizeof own);
  std::string path = length > 0 && length < sizeof own ? std::string(own, length) : "";
  const std::size_t slash = path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  return folder + "spirelle-render" + extension;
}

void addCurve(std::vector<std::string>& words, bool allSteps) {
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
    words.insert(words.end(), {"--type", t.optionName});
    random = t.type == CurveType::Random;
    opensWith = t.integrator;
    if (kappaFormulaBeside)
      words.insert(words.end(), {"--kappa", program().curve.kappaFormula.text()});
    if (tauFormulaBeside) words.insert(words.end(), {"--tau", program().curve.tauFormula.text()});
  } else if (p.kappaSource == CurveSource::samples) {
    words.insert(words.end(), {"--curve", program().curve.curveSamplePath});
  } else if (p.kappaSource == CurveSource::parametric) {
    const ParametricCurve& c = program().curve.parametricCurve;
    words.insert(words.end(), {"--x", c.x.text(), "--y", c.y.text(), "--z", c.z.text(),
                               "--t-range", exactNumber(c.t0) + "," + exactNumber(c.t1)});
    opensWith = Integrator::accurate;
  } else {
    words.insert(words.end(), {"--kappa", currentKappaText(), "--tau", currentTauText()});
  }
  // A curve undefined further on: for the renderer, the stations the window
  // draws (it would refuse the rest). Those of a rebuild still to come are
  // not known yet.
  const int steps = allSteps || program().frame.rebuildPending ? p.steps : definedStationCount();
  words.insert(words.end(),
               {"--steps", std::to_string(steps), "--step-size",
                exactNumber(p.stepSize),
                "--width", exactNumber(p.width), "--kappa-multiplier",
                exactNumber(p.kappaMultiplier), "--tau-multiplier", exactNumber(p.tauMultiplier)});
  // A rebuild still to come starts from the generator as it is now.
  const RandomGenerator& g = program().frame.rebuildPending ? program().curve.randomGenerator
                                                            : program().window.generatorAtLastBuild;
  if (random) words.insert(words.end(), {"--random-state", pair(g.state, g.counter, ',')});
  if (program().curve.integrator != opensWith)
    words.insert(words.end(), {"--integrator", integratorOptionName(program().curve.integrator)});
  if (program().curve.frame != RibbonFrame::frenet)
    words.insert(words.end(), {"--frame", frameOptionName(program().curve.frame)});
}

void addWindow(HWND window, std::vector<std::string>& words) {
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(window, dc);
  words.insert(words.end(),
               {"--size", pair(client.right - client.left, client.bottom - client.top, 'x')});
  if (program().window.canvas)
    words.insert(words.end(), {"--screen", pair(program().window.canvas->screenWidth,
                                                program().window.canvas->screenHeight, 'x')});
  words.insert(words.end(), {"--dpi", pair(dpiX, dpiY, ',')});
}

}  // namespace

std::vector<std::string> viewCommandWords(HWND window, bool allSteps) {
  std::vector<std::string> words{rendererPath()};
  addCurve(words, allSteps);
  addWindow(window, words);
  words.insert(words.end(), {"--view", viewerStateText(program().view.viewer)});
  if (program().view.light.y < 0.0) words.push_back("--light-below");
  if (program().window.canvas && program().window.canvas->twoColour)
    words.push_back("--two-colour");
  if (program().window.shadingMode == 0) words.push_back("--fast-shading");
  if (program().window.canvas && !program().window.canvas->outlines)
    words.insert(words.end(), {"--outlines", "off"});
  if (program().window.darkBackground) words.insert(words.end(), {"--background", "black"});
  // The lesson's point as the window shows it: its frame, the grown part.
  std::string keys = std::string(frameShown() ? "f" : "") + (program().lesson.growing ? "g" : "");
  if (!keys.empty()) words.insert(words.end(), {"--keys", keys});
  if (frameShown() || program().lesson.growing)
    words.insert(words.end(),
                 {"--at", exactNumber(currentStation() * program().curve.curveParams.stepSize)});
  words.insert(words.end(), {"--output", outputName});
  return words;
}

namespace {

// The words joined into one line that this system's shell splits back into
// exactly them; false, with `why`, when one cannot be written so.
bool commandText(const std::vector<std::string>& words, std::string& line, std::string& why) {
  const bool windows = systemShell() == CommandShell::windows;
  line.clear();
  for (const std::string& word : words) {
    std::string written;
    if (!shellWord(windows, word, written, why)) {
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
  return length > 0 && length < sizeof own ? std::string(own, length) : "spirelle";
}

}  // namespace

bool viewCommand(HWND window, std::string& line, std::string& why) {
  return commandText(viewCommandWords(window), line, why);
}

std::vector<std::string> programViewCommandWords(HWND window) {
  const std::vector<std::string> all = viewCommandWords(window, true);
  std::vector<std::string> words{ownPath()};
  for (std::size_t i = 1; i < all.size();) {
    const OptionRow* row = findOption(all[i]);
    const std::size_t count = row && row->value == OptionValue::required ? 2 : 1;
    if (row && (row->use & forWindow))
      for (std::size_t k = i; k < i + count && k < all.size(); ++k) words.push_back(all[k]);
    i += count;
  }
  return words;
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
