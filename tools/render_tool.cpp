#include "tools/render_tool.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "curve/curve_params.h"
#include "curve/random_walk.h"
#include "output/output_set.h"
#include "output/png_writer.h"
#include "output/ribbon_files.h"
#include "platform/win32.h"
#include "render/canvas.h"
#include "ribbon/ribbon.h"
#include "spirelle_version.h"
#include "state/program_state.h"
#include "text/numbers.h"
#include "tools/curve_options.h"
#include "tools/frame_timing.h"
#include "tools/headless_window.h"
#include "tools/program_input.h"
#include "curve/custom_curve.h"
#include "ribbon/curve_facts.h"
#include "tools/ribbon_report.h"
#include "tools/run_outputs.h"
#include "view/viewer_state.h"

namespace {

const char* const usage =
    "Usage: spirelle-render [OPTION]... --output FILE.png\n"
    "  or:  spirelle-render [OPTION]... --stations FILE.csv\n"
    "  or:  spirelle-render [OPTION]... --obj FILE.obj\n"
    "  or:  spirelle-render [OPTION]... --svg FILE.svg\n"
    "  or:  spirelle-render [OPTION]... --repeat N\n"
    "  or:  spirelle-render [OPTION]... --report[=json]\n"
    "Draw one frame of a Spirelle curve without a window, with the program's own\n"
    "code, and write it as a PNG picture, the ribbon's stations as CSV, the ribbon\n"
    "as a mesh or the frame as SVG; any of these outputs may be asked for at once.\n"
    "An option's value may follow it as the next argument or after an equals sign:\n"
    "--type helix or --type=helix.\n"
    "\n"
    "Curve:\n"
    "  --type TYPE            pseudobaseball, helix, vortex, phone-cord, ruffle or\n"
    "                         random (default pseudobaseball)\n"
    "  --steps N              number of steps (1 to 1000000)\n"
    "  --step-size H          length of one step\n"
    "  --width W              width of the ribbon\n"
    "  --kappa-multiplier K   multiply the curvature by K\n"
    "  --tau-multiplier M     multiply the torsion by M\n"
    "  --kappa FORMULA        the curvature as a formula in s, e.g. \"2 + sin(3*s)\",\n"
    "                         in place of the type's (the type still gives the\n"
    "                         steps, step size and width; the multipliers apply)\n"
    "  --tau FORMULA          the torsion as a formula in s, the same way\n"
    "  --curve FILE.csv       curvature and torsion from samples: a header line\n"
    "                         s,kappa,tau, then one line per increasing s\n"
    "  --integrator NAME      specified (the default: one first-order step per\n"
    "                         station, as the window draws it) or accurate (the\n"
    "                         true curve to about 1e-9, the same stations)\n"
    "  --seed S               seed the generator as a time of day of S would\n"
    "                         (0 to 65535)\n"
    "  --random-state S,C     the generator's state and count of draws before the\n"
    "                         build (each 0 to 65535), as the window's File >\n"
    "                         Copy View as Command gives them\n"
    "\n"
    "Window and view:\n"
    "  --size WxH             client size in pixels (default 640x480)\n"
    "  --screen WxH           screen size for the off-screen surface (default\n"
    "                         1920x1080, or the window size where that is larger)\n"
    "  --dpi X,Y              device resolution (default 96,96)\n"
    "  --rotate AX,AY,AZ      turn the view (radians); repeatable, applied in order\n"
    "  --pan DX,DY            pan the view by pixels; repeatable\n"
    "  --dolly D              move the eye; repeatable\n"
    "  --lens F               multiply the field of view by F; repeatable\n"
    "  --view STATE           the whole view as File > Copy View as Command gives\n"
    "                         it: target, eye, the three axes, distance, extent,\n"
    "                         the two half-sizes, field of view and focal length,\n"
    "                         21 numbers joined by commas; in order with the above\n"
    "  --light-below          light the ribbon from below\n"
    "  --two-colour           yellow for faces toward the viewer, magenta for the\n"
    "                         others\n"
    "  --fast-shading         shade each panel flat\n"
    "  --keys STRING          type these characters, as in the window; repeatable\n"
    "  --command ID           choose the menu item of this number; repeatable, in\n"
    "                         order with --keys, after the view and colour options\n"
    "\n"
    "Output:\n"
    "  --output FILE.png      write the window's client area after one frame\n"
    "  --stations FILE.csv    write the Ribbon's stations\n"
    "  --obj FILE.obj         write the ribbon as a mesh (station centres and edges,\n"
    "                         one quad per Panel, the station normals)\n"
    "  --svg FILE.svg         write the frame as vector polygons in painter's order\n"
    "  --repeat N             draw N frames, the view turning a little before each\n"
    "                         as while tumbling, and print their times; the last is\n"
    "                         kept\n"
    "  --report               print how exact the ribbon is: its length, the\n"
    "                         integrals of kappa and tau, the largest step angle,\n"
    "                         the frame's drift and the closure error\n"
    "  --report=json          the same as one JSON object\n"
    "\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "Exit status: 0 when everything asked for was written, 1 when the ribbon could\n"
    "not be made or a file not written, 2 for a bad option.\n";

enum class ViewChange { rotate, pan, dolly, lens, state };

struct ViewStep {
  ViewChange kind;
  double a = 0, b = 0, c = 0;
};

struct Options {
  CurveType type = CurveType::Pseudobaseball;
  bool hasSteps = false, hasStepSize = false, hasWidth = false, hasKappa = false, hasTau = false;
  int steps = 0;
  double stepSize = 0, width = 0, kappaMultiplier = 0, tauMultiplier = 0;
  bool seeded = false;
  int seed = 0;
  int windowWidth = 640, windowHeight = 480;
  bool hasScreen = false;
  int screenWidth = 0, screenHeight = 0;
  int dpiX = 96, dpiY = 96;
  std::vector<ViewStep> view;
  std::vector<std::string> viewStates;  // the --view texts, by ViewStep::a
  bool hasRandomState = false;
  RandomGenerator randomState;
  bool lightBelow = false, twoColour = false, fastShading = false;
  std::string output, stations, obj, svg;
  int repeat = 0;
  std::vector<ProgramInput> inputs;
  bool help = false, version = false;
  CurveOptions curve;
};

// Largest counts the tool accepts: beyond them a picture is no longer the point.
constexpr int maxSteps = 1000000;
constexpr int maxPixels = 32767;
constexpr int maxRepeat = 1000000;

bool parseInt(const std::string& s, long lo, long hi, int& out) {
  long long v = 0;
  if (readWholeNumber(s, lo, hi, v) != NumberStatus::ok) return false;
  out = static_cast<int>(v);
  return true;
}

bool parseDouble(const std::string& s, double& out) {
  return readNumber(s, out) == NumberStatus::ok;
}

// Why `s` was refused where a whole number from lo to hi was wanted.
std::string wholeNumberWhy(const std::string& s, long lo, long hi) {
  long long ignored = 0;
  const std::string range =
      "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
  if (readWholeNumber(s, LLONG_MIN, LLONG_MAX, ignored) == NumberStatus::notANumber)
    return "'" + s + "' is not " + range;
  return "'" + s + "' is out of range: " + range + " is wanted";
}

// Why `s` was refused where `wanted` ("a number", "a positive number") was.
std::string numberWhy(const std::string& s, const std::string& wanted) {
  double ignored = 0;
  if (readNumber(s, ignored) == NumberStatus::outOfRange)
    return "'" + s + "' is out of range: " + wanted +
           " is wanted, at most about 1.8e308 and not so near 0 that it would be 0";
  return "'" + s + "' is not " + wanted;
}

// "A<sep>B[<sep>C]" into doubles.
bool parseDoubles(const std::string& s, char sep, int count, double* out) {
  std::size_t start = 0;
  for (int i = 0; i < count; ++i) {
    const std::size_t end = i + 1 < count ? s.find(sep, start) : s.size();
    if (end == std::string::npos) return false;
    if (!parseDouble(s.substr(start, end - start), out[i])) return false;
    start = end + 1;
  }
  return true;
}

bool parseSize(const std::string& s, int lo, int& w, int& h) {
  const std::size_t x = s.find('x');
  return x != std::string::npos && parseInt(s.substr(0, x), lo, maxPixels, w) &&
         parseInt(s.substr(x + 1), lo, maxPixels, h);
}

bool parseType(const std::string& s, CurveType& type) {
  static const struct {
    const char* name;
    CurveType type;
  } names[] = {{"pseudobaseball", CurveType::Pseudobaseball},
               {"helix", CurveType::Helix},
               {"vortex", CurveType::Vortex},
               {"phone-cord", CurveType::PhoneCord},
               {"ruffle", CurveType::Ruffle},
               {"random", CurveType::Random}};
  for (const auto& n : names)
    if (s == n.name) {
      type = n.type;
      return true;
    }
  return false;
}

// "--name=value" is "--name" with its value; any other word is a name alone.
struct OptionWord {
  std::string name, value;
  bool hasValue = false;
};

OptionWord splitOption(const char* arg) {
  OptionWord w{arg, "", false};
  const std::size_t eq = w.name.find('=');
  if (w.name.rfind("--", 0) == 0 && eq != std::string::npos) {
    w.value = w.name.substr(eq + 1);
    w.name.resize(eq);
    w.hasValue = true;
  }
  return w;
}

bool isFlag(const std::string& name) {
  return name == "--light-below" || name == "--two-colour" || name == "--fast-shading";
}

// The frame is drawn on a surface of the screen's size: a window larger
// than the screen would be left partly undrawn.
bool screenHoldsWindow(const Options& o, std::string& problem) {
  if (!o.hasScreen || (o.windowWidth <= o.screenWidth && o.windowHeight <= o.screenHeight))
    return true;
  problem = "--size " + std::to_string(o.windowWidth) + "x" + std::to_string(o.windowHeight) +
            " is larger than --screen " + std::to_string(o.screenWidth) + "x" +
            std::to_string(o.screenHeight) +
            ": the frame is drawn on a surface of the screen's size and would not cover the window";
  return false;
}

// Reads every option; on a bad one sets `problem` to a line naming it.
bool parseOptions(int argc, char** argv, Options& o, std::string& problem) {
  for (int i = 1; i < argc; ++i) {
    const OptionWord word = splitOption(argv[i]);
    const std::string& name = word.name;
    auto bad = [&](const std::string& why) {
      problem = name + ": " + why;
      return false;
    };
    // The first of these ends the reading: what follows is not looked at.
    if (name == "--help" || name == "-h" || name == "--version") {
      if (word.hasValue) return bad("takes no value");
      (name == "--version" ? o.version : o.help) = true;
      return true;
    }
    if (isFlag(name) && word.hasValue) return bad("takes no value");
    if (name == "--light-below") {
      o.lightBelow = true;
      continue;
    }
    if (name == "--two-colour") {
      o.twoColour = true;
      continue;
    }
    if (name == "--fast-shading") {
      o.fastShading = true;
      continue;
    }
    if (name == "--report") {
      std::string why;
      if (!readReportOption(word.hasValue, word.value, o.curve, why)) return bad(why);
      continue;
    }
    if (isCurveOption(name)) {
      if (!word.hasValue && i + 1 >= argc) return bad("missing value");
      std::string why;
      if (!readCurveOption(name, word.hasValue ? word.value : argv[++i], o.curve, why))
        return bad(why);
      continue;
    }
    static const char* const valued[] = {
        "--type",           "--steps", "--step-size",   "--width",  "--kappa-multiplier",
        "--tau-multiplier", "--seed",  "--size",        "--screen", "--dpi",
        "--rotate",         "--pan",   "--dolly",       "--lens",   "--output",
        "--stations",       "--obj",   "--svg",         "--repeat", "--keys",
        "--command",        "--view",  "--random-state"};
    bool known = false;
    for (const char* v : valued) known = known || name == v;
    if (!known) {
      problem = "unknown option " + name;
      return false;
    }
    if (!word.hasValue && i + 1 >= argc) return bad("missing value");
    const std::string value = word.hasValue ? word.value : argv[++i];
    double d[3];
    if (name == "--type") {
      if (!parseType(value, o.type)) return bad("unknown curve type '" + value + "'");
    } else if (name == "--steps") {
      if (!parseInt(value, 1, maxSteps, o.steps)) return bad(wholeNumberWhy(value, 1, maxSteps));
      o.hasSteps = true;
    } else if (name == "--step-size" || name == "--width") {
      double& target = name == "--width" ? o.width : o.stepSize;
      if (!parseDouble(value, target) || !(target > 0))
        return bad(numberWhy(value, "a positive number"));
      (name == "--width" ? o.hasWidth : o.hasStepSize) = true;
    } else if (name == "--kappa-multiplier" || name == "--tau-multiplier") {
      const bool kappa = name == "--kappa-multiplier";
      if (!parseDouble(value, kappa ? o.kappaMultiplier : o.tauMultiplier))
        return bad(numberWhy(value, "a number"));
      (kappa ? o.hasKappa : o.hasTau) = true;
    } else if (name == "--seed") {
      if (!parseInt(value, 0, 65535, o.seed)) return bad(wholeNumberWhy(value, 0, 65535));
      o.seeded = true;
    } else if (name == "--size") {
      if (!parseSize(value, 2, o.windowWidth, o.windowHeight))
        return bad("'" + value + "' is not WxH with each from 2 to 32767");
    } else if (name == "--screen") {
      if (!parseSize(value, 1, o.screenWidth, o.screenHeight))
        return bad("'" + value + "' is not WxH with each from 1 to 32767");
      o.hasScreen = true;
    } else if (name == "--dpi") {
      const std::size_t comma = value.find(',');
      if (comma == std::string::npos || !parseInt(value.substr(0, comma), 1, 10000, o.dpiX) ||
          !parseInt(value.substr(comma + 1), 1, 10000, o.dpiY))
        return bad("'" + value + "' is not X,Y with each from 1 to 10000");
    } else if (name == "--rotate") {
      if (!parseDoubles(value, ',', 3, d))
        return bad("'" + value + "' is not AX,AY,AZ (three numbers)");
      o.view.push_back({ViewChange::rotate, d[0], d[1], d[2]});
    } else if (name == "--pan") {
      int dx = 0, dy = 0;
      const std::size_t comma = value.find(',');
      if (comma == std::string::npos ||
          !parseInt(value.substr(0, comma), -maxPixels, maxPixels, dx) ||
          !parseInt(value.substr(comma + 1), -maxPixels, maxPixels, dy))
        return bad("'" + value + "' is not DX,DY in whole pixels");
      o.view.push_back({ViewChange::pan, double(dx), double(dy)});
    } else if (name == "--dolly") {
      if (!parseDouble(value, d[0])) return bad(numberWhy(value, "a number"));
      o.view.push_back({ViewChange::dolly, d[0]});
    } else if (name == "--lens") {
      if (!parseDouble(value, d[0]) || !(d[0] > 0))
        return bad(numberWhy(value, "a positive number"));
      o.view.push_back({ViewChange::lens, d[0]});
    } else if (name == "--view") {
      Viewer check(4.0);
      std::string why;
      if (!readViewerState(value, check, why)) return bad(why);
      o.view.push_back({ViewChange::state, double(o.viewStates.size())});
      o.viewStates.push_back(value);
    } else if (name == "--random-state") {
      int state = 0, counter = 0;
      const std::size_t comma = value.find(',');
      if (comma == std::string::npos || !parseInt(value.substr(0, comma), 0, 65535, state) ||
          !parseInt(value.substr(comma + 1), 0, 65535, counter))
        return bad("'" + value + "' is not S,C with each from 0 to 65535");
      o.randomState = {static_cast<std::uint16_t>(state), static_cast<std::uint16_t>(counter)};
      o.hasRandomState = true;
    } else if (value.empty() &&
               (name == "--output" || name == "--stations" || name == "--obj" || name == "--svg")) {
      return bad("needs a file name");
    } else if (name == "--output") {
      o.output = value;
    } else if (name == "--stations") {
      o.stations = value;
    } else if (name == "--obj") {
      o.obj = value;
    } else if (name == "--svg") {
      o.svg = value;
    } else if (name == "--keys") {
      for (char c : value) o.inputs.push_back({true, c, 0});
    } else if (name == "--command") {
      unsigned id = 0;
      std::string why;
      if (!parseMenuCommand(value, id, why)) return bad(why);
      o.inputs.push_back({false, 0, id});
    } else if (name == "--repeat") {
      if (!parseInt(value, 1, maxRepeat, o.repeat)) return bad(wholeNumberWhy(value, 1, maxRepeat));
    }
  }
  if (o.output.empty() && o.stations.empty() && o.obj.empty() && o.svg.empty() && !o.repeat &&
      o.curve.report == CurveOptions::Report::none) {
    problem = "--output, --stations, --obj, --svg, --repeat or --report is required";
    return false;
  }
  if (!screenHoldsWindow(o, problem)) return false;
  return checkCurveOptions(o.curve, problem);
}

// The window the frame is drawn in: it owns the Canvas, as the program's
// main window does, and hears of its own destruction.
Canvas canvas;
bool canvasMade = false;
bool destroyRequested = false;

LRESULT CALLBACK toolWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      canvas = Canvas{};
      canvas.create(window);
      canvasMade = true;
      return 0;
    case WM_DESTROY:
      destroyRequested = true;
      return 0;
    case WM_PAINT:
      canvas.paint();
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// What the tool keeps for a run starts afresh (the program's own values:
// startProgramInput).
void startAsTheProgramDoes() {
  canvasMade = false;
  destroyRequested = false;
}

void applyView(const std::vector<ViewStep>& steps, const std::vector<std::string>& states) {
  for (const ViewStep& s : steps) switch (s.kind) {
      case ViewChange::state: {
        std::string unused;  // read once already, when the option was
        readViewerState(states[static_cast<std::size_t>(s.a)], viewer, unused);
        break;
      }
      case ViewChange::rotate:
        viewer.rotate(s.a, s.b, s.c);
        break;
      case ViewChange::pan:
        viewer.pan(static_cast<int>(s.a), static_cast<int>(s.b));
        break;
      case ViewChange::dolly:
        viewer.dolly(s.a);
        break;
      case ViewChange::lens:
        viewer.setFieldOfView(viewer.fieldOfView * s.a);
        break;
    }
}

// Writes every output of the frame just drawn and puts them all in place;
// on any failure none replaces its target. Returns the exit status.
int writeOutputs(const Options& o, HWND window, RunOutputs& outputs, std::FILE* err) {
  const int steps = curveParams.steps;
  bool written = true;
  if (!o.output.empty()) {
    PictureRow rows;
    if (!clientRows(window, canvas, o.windowWidth, o.windowHeight, rows)) {
      std::fprintf(err, "spirelle-render: cannot read the drawn frame\n");
      return 1;
    }
    written = writePng(outputs.picture, o.windowWidth, o.windowHeight, rows);
  }
  if (written && !o.stations.empty()) written = writeStations(outputs.stations, ribbon, steps);
  if (written && !o.obj.empty()) written = writeObj(outputs.mesh, ribbon, steps);
  if (written && !o.svg.empty())
    written = writeSvg(outputs.vector, canvas, viewer, ladder->panels, ladder->length);
  std::string problem;
  if (!commitAll(outputs.started, problem)) {
    std::fprintf(err, "spirelle-render: %s\n", problem.c_str());
    return 1;
  }
  return 0;
}

// Draws the frame and writes it; returns the exit status.
int render(const Options& o, HWND window, RunOutputs& outputs, std::FILE* err) {
  viewer.resize(o.dpiX, o.dpiY, o.windowWidth, o.windowHeight);
  applyCurveType(o.type);
  if (o.hasSteps) curveParams.steps = o.steps;
  if (o.hasStepSize) curveParams.stepSize = o.stepSize;
  if (o.hasWidth) curveParams.width = o.width;
  if (o.hasKappa) curveParams.kappaMultiplier = o.kappaMultiplier;
  if (o.hasTau) curveParams.tauMultiplier = o.tauMultiplier;
  if (o.seeded) seedRandomFromTime(static_cast<std::time_t>(o.seed));
  if (o.hasRandomState) randomGenerator = o.randomState;
  applyCurveOptions(o.curve);
  // A file's curve is as long as its samples unless the steps are given.
  if (o.curve.hasCurve && !o.hasSteps) {
    const int covering = stepsCoveringSamples(o.curve.samples, curveParams.stepSize, maxSteps);
    if (covering > 0) curveParams.steps = covering;
  }
  recordCurveValues(o.curve.report != CurveOptions::Report::none);

  const CurveParams& p = curveParams;
  // A curve undefined somewhere is no picture of it: refused before
  // anything is drawn or written.
  std::string undefined = curveUndefinedMessage(p.kappa, p.tau, p.steps, p.stepSize);
  if (!undefined.empty()) {
    std::fprintf(err, "spirelle-render: %s\n", undefined.c_str());
    return 1;
  }
  if (!buildRibbon(window, p.steps, p.stepSize, p.width, recordingKappa(p.kappa),
                   recordingTau(p.tau)) ||
      !ribbon || !ladder) {
    std::fprintf(err, "spirelle-render: %s\n", lastFailure().c_str());
    return 1;
  }
  applyView(o.view, o.viewStates);
  if (o.lightBelow) light = Vector3(0.0, -1.0, 0.0);
  canvas.twoColour = o.twoColour;
  if (o.fastShading) canvas.setShading(0);
  if (!runProgramInput(window, canvas, o.inputs, stdout)) {
    std::fprintf(err, "spirelle-render: %s\n", lastFailure().c_str());
    return 1;
  }
  if (o.repeat) {
    showForTiming(window);
    const FrameTimes t = timeFrames(canvas, p.steps, o.repeat);
    std::printf("frame: median %.3f ms, min %.3f ms, max %.3f ms over %d frames\n", t.medianMs,
                t.minMs, t.maxMs, t.frames);
  } else {
    canvas.renderFrame(viewer, light, ribbon, ladder->panels, p.steps);
  }

  // Keys may have made it undefined since.
  undefined = curveUndefinedMessage(p.kappa, p.tau, p.steps, p.stepSize);
  if (!undefined.empty()) {
    std::fprintf(err, "spirelle-render: %s\n", undefined.c_str());
    return 1;
  }

  if (o.curve.report != CurveOptions::Report::none) {
    RibbonReport report;
    if (!reportRibbon(ribbon, p.steps, p.stepSize, p.width, report, ribbonIntegrator, p.kappa,
                      p.tau)) {
      std::fprintf(err, "spirelle-render: the ribbon could not be measured\n");
      return 1;
    }
    const std::string text =
        o.curve.report == CurveOptions::Report::json ? reportJson(report) : reportText(report);
    std::fputs(text.c_str(), stdout);
  }

  return writeOutputs(o, window, outputs, err);
}

// "W x H pixels, N MiB" of a surface of 32-bit pixels.
std::string surfaceSize(int width, int height) {
  const unsigned long long bytes =
      4ULL * static_cast<unsigned>(width) * static_cast<unsigned>(height);
  return std::to_string(width) + " x " + std::to_string(height) + " pixels, " +
         std::to_string((bytes + (1ULL << 20) - 1) >> 20) + " MiB";
}

// GNU's way: the problem on one line, then where the options are told.
void refuseOptions(const std::string& problem, std::FILE* err) {
  std::fprintf(err, "spirelle-render: %s\nTry 'spirelle-render --help' for more information.\n",
               problem.c_str());
}

}  // namespace

int checkRenderOptions(int argc, char** argv, std::FILE* err) {
  Options o;
  std::string problem;
  if (!parseOptions(argc, argv, o, problem)) {
    refuseOptions(problem, err);
    return 2;
  }
  return 0;
}

int runRenderTool(int argc, char** argv, std::FILE* err) {
  Options o;
  std::string problem;
  if (!parseOptions(argc, argv, o, problem)) {
    refuseOptions(problem, err);
    return 2;
  }
  if (o.help || o.version) {
    std::fputs(o.help ? usage : "spirelle-render " SPIRELLE_VERSION "\n", stdout);
    return 0;
  }

  // Every output file is started before anything is drawn: a file that
  // cannot be written is found at once, not after a long frame.
  RunOutputs outputs;
  if (const int refused = startOutputs(o.output, o.stations, o.obj, o.svg, outputs, problem)) {
    std::fprintf(err, "spirelle-render: %s\n", problem.c_str());
    return refused;
  }

  startAsTheProgramDoes();
  startProgramInput();
  catchFailureMessages();
  // The surface: the screen asked for, else a common screen grown to hold
  // the window. The picture is the same for any surface that holds it.
  const int surfaceWidth = o.hasScreen ? o.screenWidth : std::max(1920, o.windowWidth);
  const int surfaceHeight = o.hasScreen ? o.screenHeight : std::max(1080, o.windowHeight);
  useScreenSize(surfaceWidth, surfaceHeight);

  // A second registration (a second run in one process) fails harmlessly.
  WNDCLASSA wc{};
  wc.lpfnWndProc = toolWindowProc;
  wc.lpszClassName = "SpirelleRender";
  RegisterClassA(&wc);
  // Never shown: on the stand-in it exists only in memory.
  HWND window = CreateWindowExA(0, "SpirelleRender", "spirelle-render", WS_POPUP, 0, 0,
                                o.windowWidth, o.windowHeight, nullptr, nullptr, nullptr, nullptr);
  int status = 0;
  if (!window || !canvasMade) {
    std::fprintf(err, "spirelle-render: cannot create the window\n");
    status = 1;
  } else if (destroyRequested || !fitSurfaceToScreen(canvas)) {
    // Only the off-screen bitmap is made this early: its failure, and what it
    // would have needed, in the same words on every system.
    const std::string failure =
        destroyRequested ? lastFailure() : "Memory Problems!: Failure in Bitmap Allocation!";
    std::fprintf(err, "spirelle-render: %s (an off-screen surface of %s)\n", failure.c_str(),
                 surfaceSize(surfaceWidth, surfaceHeight).c_str());
    status = 1;
  } else {
    status = render(o, window, outputs, err);
  }

  releaseRibbon();
  if (canvasMade) canvas.destroy();
  canvasMade = false;
  if (window) DestroyWindow(window);
  return status;
}
