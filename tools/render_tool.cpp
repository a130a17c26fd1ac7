#include "tools/render_tool.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/apply_options.h"
#include "app/build_ribbon.h"
#include "app/close_the_curve.h"
#include "app/lesson.h"
#include "app/options.h"
#include "app/program_context.h"
#include "app/save_picture.h"
#include "curve/curve_params.h"
#include "curve/custom_curve.h"
#include "output/gif_writer.h"
#include "output/jpeg_writer.h"
#include "output/output_set.h"
#include "output/picture_files.h"
#include "output/png_writer.h"
#include "output/ribbon_files.h"
#include "platform/console_text.h"
#include "platform/win32.h"
#include "render/canvas.h"
#include "ribbon/curve_facts.h"
#include "spirelle_version.h"
#include "state/program_state.h"
#include "text/numbers.h"
#include "text/shown_text.h"
#include "tools/frame_timing.h"
#include "tools/headless_window.h"
#include "tools/program_input.h"
#include "tools/progress_line.h"
#include "tools/ribbon_report.h"
#include "tools/run_outputs.h"
#include "view/viewer_state.h"

namespace {

// Where the curve is not a finite number, or empty. A curve wholly from a
// file names the samples its first such value came from as well (finite
// samples give one only through the multipliers).
std::string undefinedCurveMessage(const CurveParams& p) {
  std::string m = curveUndefinedMessage(p.kappa, p.tau, p.steps, p.stepSize);
  if (m.empty() || p.kappaSource != CurveSource::samples || p.tauSource != CurveSource::samples)
    return m;
  const NonFiniteSteps k = findNonFinite(p.kappa, p.steps, p.stepSize);
  const NonFiniteSteps t = findNonFinite(p.tau, p.steps, p.stepSize);
  const int first = k.found() && (!t.found() || k.first <= t.first) ? k.first : t.first;
  return m + " (from " + program().curve.curveSamples.linesAt(first * p.stepSize) + ")";
}

// The usage: what the renderer is, its options from the option table
// (app/options.h), and its exit status.
std::string usage() {
  return "Usage: spirelle-render [OPTION]... --output FILE.png\n"
         "  or:  spirelle-render [OPTION]... --stations FILE.csv\n"
         "  or:  spirelle-render [OPTION]... --obj FILE.obj\n"
         "  or:  spirelle-render [OPTION]... --svg FILE.svg\n"
         "  or:  spirelle-render [OPTION]... --table FILE.csv\n"
         "  or:  spirelle-render [OPTION]... --repeat N\n"
         "  or:  spirelle-render [OPTION]... --report[=json]\n"
         "Draw one frame of a Spirelle curve without a window, with the program's own\n"
         "code, and write it as a PNG picture, the ribbon's stations as CSV, the ribbon\n"
         "as a mesh, the frame as SVG or the curve at the stations as a table; any of\n"
         "these outputs may be asked for at once.\n"
         "An option's value may follow it as the next argument or after an equals sign:\n"
         "--type helix or --type=helix.\n"
         "\n" +
         optionsUsage(forRenderer) +
         "\n"
         "Exit status: 0 when everything asked for was written, 1 when the ribbon could\n"
         "not be made or a file not written, 2 for a bad option.\n";
}

using Options = OptionValues;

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

// The picture options that only go together with some outputs.
bool checkSlideOptions(const Options& o, std::string& problem) {
  const bool animated = o.animate > 0;
  if (animated && (o.output.empty() || o.format != PictureFormat::gif)) {
    problem = "--animate: the animation is an animated GIF: --output must name a .gif file";
    return false;
  }
  if (!animated && o.hasFps) {
    problem = "--fps: goes with --animate";
    return false;
  }
  if (o.transparent && !o.output.empty() && o.format != PictureFormat::png &&
      o.format != PictureFormat::svg) {
    problem = "--background transparent: only PNG and SVG pictures have a transparent "
              "background, not " + o.output;
    return false;
  }
  return true;
}

// Reads every option; on a bad one sets `problem` to a line naming it.
bool parseOptions(int argc, char** argv, Options& o, std::string& problem) {
  const std::vector<std::string> args(argv + (argc > 0), argv + argc);
  if (!readOptions(args, forRenderer, o, problem)) return false;
  if (o.help || o.version) return true;
  if (o.output.empty() && o.stations.empty() && o.obj.empty() && o.svg.empty() &&
      o.table.empty() && o.graphs.empty() && !o.repeat && o.report == Options::Report::none) {
    problem = "--output, --stations, --obj, --svg, --table, --graphs, --repeat or --report is required";
    return false;
  }
  return screenHoldsWindow(o, problem) && checkSlideOptions(o, problem);
}

// The window the frame is drawn in: it owns the Canvas, as the program's
// main window does, and hears of its own destruction.
Canvas toolCanvas;
bool canvasMade = false;
bool destroyRequested = false;

LRESULT CALLBACK toolWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      toolCanvas = Canvas{};
      toolCanvas.create(window);
      // The frame's arrows over the panels, as the main window draws them.
      toolCanvas.afterPanels = drawFrameArrows;
      canvasMade = true;
      return 0;
    case WM_DESTROY:
      destroyRequested = true;
      return 0;
    case WM_PAINT:
      toolCanvas.paint();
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

// The animation as the window would show it: frame k at k / fps seconds,
// the view turned as the frame steps turn it (dt = 1 / fps each), or the
// first stations of the ribbon growing to all of them. The frame drawn
// last is the one the other outputs take. False when a frame cannot be read
// (the file not failed) or the file failed.
bool writeAnimation(const Options& o, HWND window, OutputFile& file, std::FILE* err) {
  const int steps = program().curve.curveParams.steps;
  const int frames = animationFrameCount(o.animate, o.fps);
  const double dt = 1.0 / o.fps;
  GifWriter gif;
  if (!gif.begin(file, o.windowWidth, o.windowHeight)) return false;
  ProgressLine progress(err, "drawing the animation");
  for (int k = 0; k < frames; ++k) {
    progress.show(static_cast<double>(k) / frames);
    int stations = drawnStations(steps);
    if (o.grow)
      stations = grownStations(k, frames, steps);
    else if (k > 0)
      program().view.viewer.rotate(0.0, dt * tumbleRate, 0.0);
    // The growing ribbon carries the frame at its end.
    std::optional<FrameAtStation> riding;
    if (o.grow) riding.emplace(stations - 1);
    toolCanvas.renderFrame(program().view.viewer, program().view.light, program().built.ribbon,
                           program().built.ladder->panels, stations);
    PictureRow rows;
    if (!clientRows(window, toolCanvas, o.windowWidth, o.windowHeight, rows)) return false;
    if (!gif.addFrame(rows, gifFrameDelay(k, o.fps))) return false;
  }
  return gif.end();
}

// The background in the transparency key, which the picture writers take
// out again.
void useTransparentBackground(Canvas& c) {
  const COLORREF key =
      RGB(transparentKey >> 16, (transparentKey >> 8) & 0xFF, transparentKey & 0xFF);
  if (HBRUSH brush = CreateSolidBrush(key)) {
    if (c.backgroundBrush) DeleteObject(c.backgroundBrush);
    c.backgroundBrush = brush;
    c.backgroundColour = key;
  }
}

// Writes every output of the frame just drawn and puts them all in place;
// on any failure none replaces its target. Returns the exit status.
int writeOutputs(const Options& o, HWND window, RunOutputs& outputs, std::FILE* err) {
  const int steps = program().curve.curveParams.steps;
  bool written = true;
  if (!o.output.empty() && o.animate > 0) {
    written = writeAnimation(o, window, outputs.picture, err);
    if (!written && !outputs.picture.failed()) {
      printText(err, "spirelle-render: cannot read the drawn frame\n");
      return 1;
    }
  } else if (!o.output.empty() && o.format == PictureFormat::svg) {
    written =
        writeSvg(outputs.picture, toolCanvas, program().view.viewer, program().built.ladder->panels,
                 drawnStations(steps) - 1, !o.transparent, frameArrowsSvg(program().view.viewer));
  } else if (!o.output.empty()) {
    PictureRow rows;
    if (!clientRows(window, toolCanvas, o.windowWidth, o.windowHeight, rows)) {
      printText(err, "spirelle-render: cannot read the drawn frame\n");
      return 1;
    }
    written =
        writeFrame(outputs.picture, o.format, o.windowWidth, o.windowHeight, rows, o.transparent);
  }
  if (written && !o.stations.empty())
    written = writeStations(outputs.stations, program().built.ribbon, steps);
  if (written && !o.obj.empty()) written = writeObj(outputs.mesh, program().built.ribbon, steps);
  if (written && !o.table.empty()) written = writeStationTable(outputs.table, steps);
  if (written && !o.svg.empty())
    written =
        writeSvg(outputs.vector, toolCanvas, program().view.viewer, program().built.ladder->panels,
                 drawnStations(steps) - 1, !o.transparent, frameArrowsSvg(program().view.viewer));
  std::string problem;
  if (written && !o.graphs.empty()) {
    written = writeGraphs(window, outputs.graphs, o.graphsFormat, o.graphsWidth, o.graphsHeight,
                          problem);
    if (!written && !outputs.graphs.failed()) {
      printText(err, "spirelle-render: the graphs: %s\n", problem.c_str());
      for (OutputFile* f : outputs.started) f->discard();
      return 1;
    }
    problem.clear();
  }
  if (!commitAll(outputs.started, problem)) {
    printText(err, "spirelle-render: %s\n", shownText(problem).c_str());
    return 1;
  }
  return 0;
}

// The report on `out`, flushed; false, with the reason on `err`, when it
// could not be written whole (a full disk, a closed pipe).
bool writeReport(const std::string& text, std::FILE* out, std::FILE* err) {
  errno = 0;
  if (writeText(out, text) && std::fflush(out) == 0 && !std::ferror(out)) return true;
  const int reason = errno;
  printText(err, "spirelle-render: the report could not be written: %s\n",
            reason ? std::strerror(reason) : "write error");
  std::clearerr(out);
  return false;
}

// The options act on the renderer's own canvas; a mistake is said on the
// terminal.
class RendererPlace : public OptionPlace {
 public:
  explicit RendererPlace(std::FILE* err) : err(err) {}

  // Closing sets the multipliers, the steps and the integrator, or nothing.
  ClosingPlan closing;

  bool startsFromType() const override { return true; }
  bool closeCurve(const ClosingRequest& request) override {
    std::string why;
    if (!planClosing(request, closing, why)) {
      printText(err, "spirelle-render: --close: %s\n", shownText(why).c_str());
      return false;
    }
    applyClosing(closing);
    return true;
  }
  void setLightBelow(bool below) override {
    if (below) program().view.light = Vector3(0.0, -1.0, 0.0);
  }
  void setTwoColour(bool two) override { toolCanvas.twoColour = two; }
  void setFastShading(bool fast) override {
    if (fast) toolCanvas.setShading(0);
  }
  void setOutlines(bool on) override { toolCanvas.outlines = on; }
  void setDarkBackground(bool dark) override {
    if (dark) toolCanvas.useDarkBackground(true);
  }
  void setTransparent() override { useTransparentBackground(toolCanvas); }

 private:
  std::FILE* err;
};

// Draws the frame and writes it; returns the exit status.
int render(const Options& o, HWND window, RunOutputs& outputs, std::FILE* err) {
  program().view.viewer.resize(o.dpiX, o.dpiY, o.windowWidth, o.windowHeight);
  RendererPlace place(err);
  if (!applyOptions(o, place)) return 1;
  const ClosingPlan& closing = place.closing;
  recordCurveValues(o.report != Options::Report::none);

  const CurveParams& p = program().curve.curveParams;
  // A curve undefined somewhere is no picture of it: refused before
  // anything is drawn or written.
  std::string undefined = undefinedCurveMessage(p);
  if (!undefined.empty()) {
    printText(err, "spirelle-render: %s\n", shownText(undefined).c_str());
    return 1;
  }
  // The lesson view keeps the curve at the stations, for --table; a long
  // build is followed on a terminal.
  bool built = false;
  {
    ProgressWatch progress(err, "building the ribbon");
    BothObservers others(reportObserver(), &progress);
    BothObservers watching(&lessonObserver(), &others);
    built = buildRibbon(window, p.steps, p.stepSize, p.width, currentCurve(program().curve), &watching) &&
            program().built.ribbon && program().built.ladder;
  }
  if (!built) {
    printText(err, "spirelle-render: %s\n", shownText(lastFailure()).c_str());
    return 1;
  }
  rememberFittedView(program().view.viewer);
  applyViewSteps(o, program().view.viewer);

  if (!runProgramInput(window, toolCanvas, o.inputs, stdout)) {
    printText(err, "spirelle-render: %s\n", shownText(lastFailure()).c_str());
    return 1;
  }
  if (o.repeat) {
    if (!showForTiming(window)) {
      printText(err, "spirelle-render: %s\n", "the window to time the frames in could not be shown");
      return 1;
    }
    const FrameTimes t = timeFrames(toolCanvas, p.steps, o.repeat);
    printText(stdout, "frame: median %.3f ms, min %.3f ms, max %.3f ms over %d frames\n",
              t.medianMs, t.minMs, t.maxMs, t.frames);
  } else {
    toolCanvas.renderFrame(program().view.viewer, program().view.light, program().built.ribbon,
                           program().built.ladder->panels, drawnStations(p.steps));
  }

  // Keys may have made it undefined since.
  undefined = undefinedCurveMessage(p);
  if (!undefined.empty()) {
    printText(err, "spirelle-render: %s\n", shownText(undefined).c_str());
    return 1;
  }

  if (o.report != Options::Report::none) {
    RibbonReport report;
    bool measured = false;
    {
      ProgressWatch progress(err, "measuring the ribbon");
      measured = reportRibbon(program().built, p.steps, p.stepSize, p.width, report,
                              program().curve.integrator, p.kappa, p.tau, &progress);
    }
    if (!measured) {
      printText(err, "spirelle-render: the ribbon could not be measured\n");
      return 1;
    }
    if (o.hasClose) {
      report.closing = true;
      report.closingLine = closingText(closing);
      report.closingRepeats = closing.request.repeats;
      report.closingPeriod = closing.request.period;
      report.kappaMultiplier = closing.result.kappaMultiplier;
      report.tauMultiplier = closing.result.tauMultiplier;
    }
    const std::string text =
        o.report == Options::Report::json ? reportJson(report) : reportText(report);
    // Written and checked before any file is put in place: a report that
    // did not arrive is a failed run, and nothing is replaced.
    if (!writeReport(text, stdout, err)) return 1;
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
  printText(err, "spirelle-render: %s\nTry 'spirelle-render --help' for more information.\n",
            shownText(problem).c_str());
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
    if (isMemoryRefusal(problem)) {  // not a mistake in the options
      printText(err, "spirelle-render: %s\n", shownText(problem).c_str());
      return 1;
    }
    refuseOptions(problem, err);
    return 2;
  }
  if (o.help || o.version) {
    writeText(stdout, o.help ? usage() : std::string("spirelle-render " SPIRELLE_VERSION "\n"));
    return 0;
  }

  // A picture too large for its format is refused before a long frame.
  if (!o.output.empty() && o.format == PictureFormat::jpeg &&
      !jpegHolds(o.windowWidth, o.windowHeight, problem)) {
    printText(err, "spirelle-render: %s\n",
              shownText("cannot write " + o.output + ": " + problem).c_str());
    return 1;
  }
  // An animation that would run for hours is refused before any file is
  // started.
  if (o.animate > 0 && !o.output.empty()) {
    const std::string tooLarge =
        animationTooLarge(o.windowWidth, o.windowHeight, animationFrameCount(o.animate, o.fps));
    if (!tooLarge.empty()) {
      printText(err, "spirelle-render: %s\n", tooLarge.c_str());
      return 1;
    }
  }

  // Every output file is started before anything is drawn: a file that
  // cannot be written is found at once, not after a long frame.
  RunOutputs outputs;
  if (const int refused = startOutputs(o.output, o.stations, o.obj, o.svg, o.table, o.graphs,
                                        outputs, problem)) {
    printText(err, "spirelle-render: %s\n", shownText(problem).c_str());
    return refused;
  }

  // The run's own program, as at start-up, for as long as the run lasts.
  OwnedProgram context;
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
    printText(err, "spirelle-render: cannot create the window\n");
    status = 1;
  } else if (destroyRequested || !fitSurfaceToScreen(toolCanvas)) {
    // Only the off-screen bitmap is made this early: its failure, and what it
    // would have needed, in the same words on every system.
    const std::string failure =
        destroyRequested ? lastFailure() : "Memory Problems!: Failure in Bitmap Allocation!";
    printText(err, "spirelle-render: %s (an off-screen surface of %s)\n", failure.c_str(),
              surfaceSize(surfaceWidth, surfaceHeight).c_str());
    status = 1;
  } else {
    status = render(o, window, outputs, err);
  }

  releaseRibbon(program().built);
  if (canvasMade) toolCanvas.destroy();
  canvasMade = false;
  if (window) DestroyWindow(window);
  return status;
}
