#include "tools/render_tool.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "curve/curve_params.h"
#include "curve/random_walk.h"
#include "platform/win32.h"
#include "render/canvas.h"
#include "ribbon/ribbon.h"
#include "state/program_state.h"
#include "tools/frame_timing.h"
#include "tools/headless_window.h"
#include "tools/png_writer.h"
#include "tools/program_input.h"
#include "tools/ribbon_export.h"

namespace {

const char* const usage =
    "usage: spirelle-render [options] (--output FILE.png | --stations FILE.csv |\n"
    "                        --obj FILE.obj | --svg FILE.svg | --repeat N)...\n"
    "  --type pseudobaseball|helix|vortex|phone-cord|ruffle|random  (default pseudobaseball)\n"
    "  --steps N  --step-size H  --width W  --kappa-multiplier K  --tau-multiplier M\n"
    "  --seed S             seed the generator as a time of day of S would (0..65535)\n"
    "  --size WxH           client size in pixels (default 640x480)\n"
    "  --screen WxH         screen size for the off-screen surface (default 1920x1080,\n"
    "                       or the window size where that is larger)\n"
    "  --dpi X,Y            device resolution (default 96,96)\n"
    "  --rotate AX,AY,AZ    turn the view (radians); repeatable, applied in order\n"
    "  --pan DX,DY          pan the view by pixels; repeatable\n"
    "  --dolly D            move the eye; repeatable\n"
    "  --lens F             multiply the field of view by F; repeatable\n"
    "  --light-below  --two-colour  --fast-shading\n"
    "  --keys STRING        type these characters, as in the window; repeatable\n"
    "  --command ID         choose the menu item of this number; repeatable, in order\n"
    "                       with --keys, after the view and colour options\n"
    "  --output FILE.png    write the window's client area after one frame\n"
    "  --stations FILE.csv  write the Ribbon's stations\n"
    "  --obj FILE.obj       write the ribbon as a mesh (station centres and edges,\n"
    "                       one quad per Panel, the station normals)\n"
    "  --svg FILE.svg       write the frame as vector polygons in painter's order\n"
    "  --repeat N           draw N frames, the view turning a little before each as\n"
    "                       while tumbling, and print their times; the last is kept\n";

enum class ViewChange { rotate, pan, dolly, lens };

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
  bool lightBelow = false, twoColour = false, fastShading = false;
  std::string output, stations, obj, svg;
  int repeat = 0;
  std::vector<ProgramInput> inputs;
};

// Largest counts the tool accepts: beyond them a picture is no longer the point.
constexpr int maxSteps = 1000000;
constexpr int maxPixels = 32767;
constexpr int maxRepeat = 1000000;

bool parseInt(const std::string& s, long lo, long hi, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno || *end || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

bool parseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (errno || *end || !std::isfinite(v)) return false;
  out = v;
  return true;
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

// Reads every option; on a bad one sets `problem` to a line naming it.
bool parseOptions(int argc, char** argv, Options& o, std::string& problem) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    auto bad = [&](const std::string& why) {
      problem = name + ": " + why;
      return false;
    };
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
    static const char* const valued[] = {
        "--type",           "--steps", "--step-size", "--width",  "--kappa-multiplier",
        "--tau-multiplier", "--seed",  "--size",      "--screen", "--dpi",
        "--rotate",         "--pan",   "--dolly",     "--lens",   "--output",
        "--stations",       "--obj",   "--svg",       "--repeat", "--keys",
        "--command"};
    bool known = false;
    for (const char* v : valued) known = known || name == v;
    if (!known) {
      problem = "unknown option " + name;
      return false;
    }
    if (i + 1 >= argc) return bad("missing value");
    const std::string value = argv[++i];
    double d[3];
    if (name == "--type") {
      if (!parseType(value, o.type)) return bad("unknown curve type '" + value + "'");
    } else if (name == "--steps") {
      if (!parseInt(value, 1, maxSteps, o.steps))
        return bad("'" + value + "' is not a whole number from 1 to 1000000");
      o.hasSteps = true;
    } else if (name == "--step-size" || name == "--width") {
      double& target = name == "--width" ? o.width : o.stepSize;
      if (!parseDouble(value, target) || !(target > 0))
        return bad("'" + value + "' is not a positive number");
      (name == "--width" ? o.hasWidth : o.hasStepSize) = true;
    } else if (name == "--kappa-multiplier" || name == "--tau-multiplier") {
      const bool kappa = name == "--kappa-multiplier";
      if (!parseDouble(value, kappa ? o.kappaMultiplier : o.tauMultiplier))
        return bad("'" + value + "' is not a number");
      (kappa ? o.hasKappa : o.hasTau) = true;
    } else if (name == "--seed") {
      if (!parseInt(value, 0, 65535, o.seed))
        return bad("'" + value + "' is not a whole number from 0 to 65535");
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
      if (!parseDoubles(value, ',', 3, d)) return bad("'" + value + "' is not AX,AY,AZ");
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
      if (!parseDouble(value, d[0])) return bad("'" + value + "' is not a number");
      o.view.push_back({ViewChange::dolly, d[0]});
    } else if (name == "--lens") {
      if (!parseDouble(value, d[0]) || !(d[0] > 0))
        return bad("'" + value + "' is not a positive number");
      o.view.push_back({ViewChange::lens, d[0]});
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
      if (!parseInt(value, 1, maxRepeat, o.repeat))
        return bad("'" + value + "' is not a whole number from 1 to 1000000");
    }
  }
  if (o.output.empty() && o.stations.empty() && o.obj.empty() && o.svg.empty() && !o.repeat) {
    problem = "--output, --stations, --obj, --svg or --repeat is required";
    return false;
  }
  return true;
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

bool writeStations(const std::string& path, const RibbonStation* stations, int n) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f,
               "station,centre_x,centre_y,centre_z,edge_x,edge_y,edge_z,normal_x,normal_y,"
               "normal_z\n");
  for (int i = 0; i < n; ++i) {
    const RibbonStation& s = stations[i];
    std::fprintf(f, "%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g\n", i, s.centre.x,
                 s.centre.y, s.centre.z, s.edge.x, s.edge.y, s.edge.z, s.normal.x, s.normal.y,
                 s.normal.z);
  }
  const bool ok = !std::ferror(f);
  return std::fclose(f) == 0 && ok;
}

// What the tool keeps for a run starts afresh (the program's own values:
// startProgramInput).
void startAsTheProgramDoes() {
  canvasMade = false;
  destroyRequested = false;
}

void applyView(const std::vector<ViewStep>& steps) {
  for (const ViewStep& s : steps) switch (s.kind) {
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

// Draws the frame; returns the exit status.
int render(const Options& o, HWND window, std::FILE* err) {
  viewer.resize(o.dpiX, o.dpiY, o.windowWidth, o.windowHeight);
  applyCurveType(o.type);
  if (o.hasSteps) curveParams.steps = o.steps;
  if (o.hasStepSize) curveParams.stepSize = o.stepSize;
  if (o.hasWidth) curveParams.width = o.width;
  if (o.hasKappa) curveParams.kappaMultiplier = o.kappaMultiplier;
  if (o.hasTau) curveParams.tauMultiplier = o.tauMultiplier;
  if (o.seeded) seedRandomFromTime(static_cast<std::time_t>(o.seed));

  const CurveParams& p = curveParams;
  if (!buildRibbon(window, p.steps, p.stepSize, p.width, p.kappa, p.tau) || !ribbon || !ladder) {
    std::fprintf(err, "spirelle-render: %s\n", lastFailure().c_str());
    return 1;
  }
  applyView(o.view);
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

  std::vector<unsigned char> rgb;
  if (!o.output.empty()) {
    if (!readClientPixels(window, canvas, o.windowWidth, o.windowHeight, rgb)) {
      std::fprintf(err, "spirelle-render: cannot read the drawn frame\n");
      return 1;
    }
    if (!writePng(o.output, o.windowWidth, o.windowHeight, rgb)) {
      std::fprintf(err, "spirelle-render: cannot write %s\n", o.output.c_str());
      return 1;
    }
  }
  if (!o.stations.empty() && !writeStations(o.stations, ribbon, p.steps)) {
    std::fprintf(err, "spirelle-render: cannot write %s\n", o.stations.c_str());
    return 1;
  }
  std::string problem;
  if (!o.obj.empty() && !writeObj(o.obj, ribbon, p.steps, problem)) {
    std::fprintf(err, "spirelle-render: %s\n", problem.c_str());
    return 1;
  }
  if (!o.svg.empty() && !writeSvg(o.svg, canvas, viewer, ladder->panels, ladder->length, problem)) {
    std::fprintf(err, "spirelle-render: %s\n", problem.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int checkRenderOptions(int argc, char** argv, std::FILE* err) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    return 0;
  Options o;
  std::string problem;
  if (!parseOptions(argc, argv, o, problem)) {
    std::fprintf(err, "spirelle-render: %s\n%s", problem.c_str(), usage);
    return 2;
  }
  return 0;
}

int runRenderTool(int argc, char** argv, std::FILE* err) {
  Options o;
  std::string problem;
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (!parseOptions(argc, argv, o, problem)) {
    std::fprintf(err, "spirelle-render: %s\n%s", problem.c_str(), usage);
    return 2;
  }

  startAsTheProgramDoes();
  startProgramInput();
  catchFailureMessages();
  if (o.hasScreen)
    useScreenSize(o.screenWidth, o.screenHeight);
  else
    useScreenSize(std::max(1920, o.windowWidth), std::max(1080, o.windowHeight));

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
  } else if (destroyRequested) {
    std::fprintf(err, "spirelle-render: %s\n", lastFailure().c_str());
    status = 1;
  } else {
    status = render(o, window, err);
  }

  releaseRibbon();
  if (canvasMade) canvas.destroy();
  canvasMade = false;
  if (window) DestroyWindow(window);
  return status;
}
