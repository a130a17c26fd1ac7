#include "app/command_line.h"

#include "app/program_context.h"
#include "app/apply_options.h"
#include "app/close_dialog.h"
#include "app/commands.h"
#include "app/lesson.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_catalogue.h"
#include "spirelle_version.h"
#include "state/program_state.h"
#include "text/shown_text.h"

std::vector<std::string> splitCommandLine(const char* line) {
  std::vector<std::string> args;
  if (!line) return args;
  const char* p = line;
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    if (!*p) return args;
    std::string arg;
    bool quoted = false;
    while (*p && (quoted || (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r'))) {
      if (*p == '\\') {
        int backslashes = 0;
        while (*p == '\\') {
          ++backslashes;
          ++p;
        }
        // Backslashes are escapes only in front of a quote. An even run gives half its number and
        // leaves the quote to open or close; an odd run also makes the quote literal. Three
        // backslashes and a quote thus give one backslash and a quote.
        if (*p == '"') {
          arg.append(static_cast<std::size_t>(backslashes / 2), '\\');
          if (backslashes % 2) {
            arg += '"';
            ++p;
          }
        } else {
          arg.append(static_cast<std::size_t>(backslashes), '\\');
        }
        continue;
      }
      if (*p == '"') {
        // Inside quotes "" stands for one quote.
        if (quoted && p[1] == '"') {
          arg += '"';
          p += 2;
          continue;
        }
        // A delimiting quote adds no character, so a lone pair of quotes yields an empty argument.
        // A quote left open runs to the end of the line.
        quoted = !quoted;
        ++p;
        continue;
      }
      arg += *p++;
    }
    args.push_back(arg);
  }
}

std::string joinCommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) {
    if (!line.empty()) line += ' ';
    // An empty argument is quoted as well; written bare, it would vanish when the line is split
    // again.
    if (!a.empty() && a.find_first_of(" \t\n\r\"") == std::string::npos) {
      line += a;
      continue;
    }
    line += '"';
    // The run of backslashes is held back until the next character shows whether it must be
    // doubled.
    int backslashes = 0;
    for (char c : a) {
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      // Backslashes before a quote, the quote itself and the closing quote
      // are escaped; others stand as they are.
      line.append(static_cast<std::size_t>(c == '"' ? 2 * backslashes + 1 : backslashes), '\\');
      backslashes = 0;
      line += c;
    }
    line.append(static_cast<std::size_t>(2 * backslashes), '\\');
    line += '"';
  }
  return line;
}

namespace {

OptionSpelling spelling = OptionSpelling::commandLine;

}  // namespace

void nameOptionsAsAddressFields() {
  spelling = OptionSpelling::address;
}

OptionSpelling optionSpelling() {
  return spelling;
}

bool parseProgramOptions(const std::vector<std::string>& args, ProgramOptions& o,
                         std::string& problem) {
  ProgramOptions read;
  if (!readOptions(args, forWindow, read, problem, spelling)) {
    if (problem.rfind("unknown option", 0) == 0 || problem.rfind("unexpected argument", 0) == 0)
      problem += " (spirelle --help lists the options)";
    return false;
  }
  if (read.transparent) {
    problem = "--background transparent: only pictures have a transparent background; the "
              "window's is white or black";
    return false;
  }
  o = read;
  return true;
}

void applyProgramOptions(const ProgramOptions& o) {
  applyCurveOptions(o, false);
}

namespace {

// The options act in the window as its menu items and keys would, marks
// included.
class WindowPlace : public OptionPlace {
 public:
  explicit WindowPlace(HWND window) : window(window) {}

  bool startsFromType() const override { return false; }

  // The Types item marked is the state's, as the menu's marks are.
  void showCurve(const OptionValues& o) override {
    if (o.parametric())
      program().window.markedType = parametricTypeMark;
    else if (o.hasKappa || o.hasTau || o.hasCurve)
      program().window.markedType = customTypeMark;
    else if (o.hasType)
      program().window.markedType = static_cast<int>(o.type);
  }

  // A curve that cannot be closed is said in a message box, and the window
  // goes on with the rest.
  bool closeCurve(const ClosingRequest& request) override {
    closeCurveInWindow(window, request.period, request.repeats, false);
    return true;
  }

  void setLightBelow(bool below) override {
    if (below && program().view.light.y > 0.0) onCommand(window, IDM_LIGHT_ON_TOP);
  }
  void setTwoColour(bool two) override {
    if (two && program().window.canvas && !program().window.canvas->twoColour) onCommand(window, IDM_TWO_COLOR);
  }
  void setFastShading(bool fast) override {
    if (fast) onCommand(window, IDM_FAST_SHADING);
  }
  void setOutlines(bool on) override {
    if (program().window.canvas && program().window.canvas->outlines != on) onCommand(window, IDM_OUTLINES);
  }
  void setDarkBackground(bool dark) override {
    if (dark != program().window.darkBackground) onCommand(window, IDM_DARK_BACKGROUND);
  }
  void setGrowTime(double seconds) override { program().lesson.growSeconds = seconds; }
  void setTumbling(bool on) override {
    if (!on && program().frame.tumbling) onCommand(window, IDM_TUMBLE);
  }
  // The graphs' window opens before the first build, which then fits the
  // view to the main window as the graphs leave it.
  void openLesson(const OptionValues& o) override {
    if (o.showGraphs) openCurvatureWindow(window);
    if (o.showFrame && !program().lesson.showFrame) toggleShowFrame(window);
    if (o.growAtStart && !program().lesson.growing) toggleGrowing(window);
  }

 private:
  HWND window;
};

// s*, a station of the ribbon: at once when it is built, else once it is.
void useLessonPoint(const ProgramOptions& o) {
  for (const ProgramInput& in : o.inputs)
    if (!in.typed && in.command == 0) putCurrentStationAt(in.at);
}

}  // namespace

void useOptionsInWindow(HWND window, const ProgramOptions& o) {
  WindowPlace place(window);
  applyOptions(o, place);
  if (!o.view.empty()) {
    // The view is that of the ribbon built: build it first, as the frame
    // step would, then change the view (after s*, whose arrows a fitted
    // view holds); the first frame step draws it.
    rebuildAndDraw(window, nullptr);
    useLessonPoint(o);
    applyViewSteps(o, program().view.viewer);
    program().frame.redrawPending = true;
  } else {
    useLessonPoint(o);
  }
  // The marks of all the options at once, as the state now has them.
  showCommandMarks(window);
}

void useCommandLine(HWND window, const char* commandLine) {
  ProgramOptions options;
  std::string problem = program().addressProblem;
  if (!problem.empty() || !parseProgramOptions(splitCommandLine(commandLine), options, problem)) {
    const std::string text =
        shownText(problem) + "\n\nSpirelle opens on its default curve instead.";
    MessageBoxA(window, text.c_str(), "Spirelle", MB_OK | MB_ICONWARNING);
    return;
  }
  useOptionsInWindow(window, options);
}

std::string programUsage() {
  return "Usage: spirelle [OPTION]...\n"
         "Show a space curve, made from its curvature and its torsion, as a shaded\n"
         "ribbon tumbling in a window. Without options the window opens on the\n"
         "Pseudobaseball curve; the menu, the keys and the mouse change it from there\n"
         "(Help > Contents tells how).\n\n" +
         optionsUsage(forWindow) +
         "\nA value may follow its option as the next argument or after an equals sign:\n"
         "--kappa \"2 + sin(3*s)\" or --kappa=\"2 + sin(3*s)\". A formula left out is the\n"
         "default curve's own: 1 for the curvature, sin(s) for the torsion (beside --type,\n"
         "the type's own). In the browser the page's address takes the same options as\n"
         "its fields: ?type=helix&steps=300.\n";
}

bool answerCommandLine(const char* commandLine) {
  ProgramOptions options;
  std::string problem;
  if (!parseProgramOptions(splitCommandLine(commandLine), options, problem)) return false;
  // Help is tested first, so it wins when both options are given.
  if (options.help) {
    writeForCommandLine(programUsage().c_str());
    return true;
  }
  if (options.version) {
    writeForCommandLine("spirelle " SPIRELLE_VERSION "\n");
    return true;
  }
  return false;
}
