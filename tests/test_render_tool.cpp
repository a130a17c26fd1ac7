// spirelle-render, run in this process: its options, its outputs and its
// failures.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/build_ribbon.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "platform/testing.h"
#include "render/canvas.h"
#include "state/program_state.h"
#include "support/render_tool_run.h"
#include "tests/support/png_image.h"
#include "tools/frame_timing.h"
#include "tools/headless_window.h"
#include "tools/progress_line.h"
#include "tools/render_tool.h"

namespace {

namespace fs = std::filesystem;

ToolRun run(std::vector<std::string> args) {
  return runTool(std::move(args));
}

// A file that cannot be opened gives an empty string and no error, so the callers check the run's
// status before they rely on the text.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RenderTool : public testing::Test {
 protected:
  OwnedProgram context;  // a fresh program for every test
  void SetUp() override {
    // The tool runs in this process, so windows left by an earlier test would still be there.
    standin::resetWindows();
    dir =
        fs::temp_directory_path() / ("spirelle-render-test-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left behind, since many tests check
    // that a file does not exist.
    fs::remove_all(dir);
    fs::create_directories(dir);
    png = (dir / "frame.png").string();
    csv = (dir / "stations.csv").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string png, csv;
};

TEST_F(RenderTool, ABadOrUnknownOptionIsNamedOnOneLineThatPointsToTheHelp) {
  const struct {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--frob"}, "--frob"},
      {{"--type", "spiral"}, "--type"},
      {{"--steps", "0"}, "--steps"},
      {{"--steps", "12x"}, "--steps"},
      {{"--step-size", "-0.1"}, "--step-size"},
      {{"--width", "nan"}, "--width"},
      {{"--kappa-multiplier", "inf"}, "--kappa-multiplier"},
      {{"--seed", "65536"}, "--seed"},
      {{"--size", "1x10"}, "--size"},
      {{"--screen", "800"}, "--screen"},
      {{"--dpi", "96"}, "--dpi"},
      {{"--rotate", "1,2"}, "--rotate"},
      {{"--pan", "1.5,2"}, "--pan"},
      {{"--lens", "0"}, "--lens"},
      {{"--output"}, "--output"},
      {{"--steps=0"}, "--steps"},
      {{"--type="}, "--type"},
      {{"--two-colour=yes"}, "--two-colour"},
      {{"--help=all"}, "--help"},
      {{"-steps", "7"}, "-steps"},
      {{"--view", "1,2,3"}, "--view"},
      {{"--view", "0,0,0,0,0,6,1,0,0,0,1,0,0,0,1,6,4,4,4,1,nan"}, "--view"},
      {{"--view", "0,0,0,0,0,6,1,0,0,0,1,0,0,0,1,6,4,4,4,1,4,5"}, "--view"},
      {{"--view", "0,0,0,0,0,6,1,0,0,0,1,0,0,0,1,6,4,4,4,1,"}, "--view"},
      {{"--view", "reset-1x480"}, "not opening-WxH or reset-WxH"},
      {{"--view", "fit-640x480"}, "not opening-WxH or reset-WxH"},
      {{"--view", "reset-640x480-1x480"}, "not opening-WxH or reset-WxH"},
      {{"--view", "opening-640x480_1_0_0_0_1_0_0_0"}, "not opening-WxH or reset-WxH"},
      {{"--view", "reset-640x480_1_0_0_0_1_0_0_0_nan"}, "not opening-WxH or reset-WxH"},
      {{"--random-state", "1"}, "--random-state"},
      {{"--random-state", "1,65536"}, "--random-state"},
      {{"--at", "-1"}, "--at"},
      {{"--keys", "ab\x13"}, "--keys"},
      {{"--graphs", "graphs.gif"}, "--graphs"},
      {{"--graphs-size", "800"}, "--graphs-size"},
      {{"--at", "inf"}, "--at"},
      {{"--command", "140"}, "Save Picture"},
      {{"--command", "141"}, "Copy View"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    if (c.args[0] != "--output") args.insert(args.end(), {"--output", png});
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 2) << c.named;
    const std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_NE(first.find(c.named), std::string::npos) << first;
    EXPECT_EQ(r.err.substr(first.size() + 1),
              "Try 'spirelle-render --help' for more information.\n");
    EXPECT_FALSE(fs::exists(png)) << c.named;
  }
  const ToolRun none = run({"--type", "helix"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("--output, --stations, --obj, --svg, --table, --graphs, --repeat or --report"),
            std::string::npos);
}

TEST_F(RenderTool, StationsAreWrittenWithEveryBitOfTheirNumbers) {
  ASSERT_EQ(run({"--type", "vortex", "--steps", "7", "--stations", csv}).status, 0);
  // The same build, made here directly.
  applyCurveType(program(), CurveType::Vortex);
  ASSERT_TRUE(buildRibbon(nullptr, 7, program().curve.curveParams.stepSize,
                          program().curve.curveParams.width, program().curve.curveParams.kappa,
                          program().curve.curveParams.tau));
  std::istringstream lines(slurp(csv));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line,
            "station,centre_x,centre_y,centre_z,edge_x,edge_y,edge_z,normal_x,normal_y,normal_z");
  int i = 0;
  for (; std::getline(lines, line); ++i) {
    ASSERT_LT(i, 7);
    std::vector<double> v;
    std::stringstream fields(line);
    std::string f;
    std::getline(fields, f, ',');
    EXPECT_EQ(f, std::to_string(i));
    while (std::getline(fields, f, ',')) v.push_back(std::strtod(f.c_str(), nullptr));
    ASSERT_EQ(v.size(), 9u);
    const RibbonStation& s = program().built.ribbon[i];
    const double expected[] = {s.centre.x, s.centre.y, s.centre.z, s.edge.x,  s.edge.y,
                               s.edge.z,   s.normal.x, s.normal.y, s.normal.z};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(v[k], expected[k]) << "station " << i << " field " << k;
  }
  EXPECT_EQ(i, 7);
  releaseRibbon(program().built);
}

TEST_F(RenderTool, TheRandomCurveIsReproducibleAndFollowsTheSeed) {
  // Every call writes the same file again, and the text is returned by value, so earlier results
  // stay available for comparison.
  auto stations = [&](std::vector<std::string> extra) {
    extra.insert(extra.end(), {"--type", "random", "--stations", csv});
    EXPECT_EQ(run(extra).status, 0);
    return slurp(csv);
  };
  const std::string unseeded = stations({});
  // Both runs happen in one process. Equal text therefore shows that a run does not continue the
  // random sequence where the previous one stopped.
  EXPECT_EQ(stations({}), unseeded);
  const std::string one = stations({"--seed", "1"});
  EXPECT_NE(one, unseeded);
  EXPECT_EQ(stations({"--seed", "1"}), one);
  EXPECT_NE(stations({"--seed", "2"}), one);
}

TEST_F(RenderTool, ThePictureHasTheWindowsSizeAndTheColoursAskedFor) {
  enum Look { grey, twoColour };
  const struct {
    std::vector<std::string> flags;
    Look look;
  } cases[] = {
      {{}, grey},
      {{"--light-below", "--fast-shading"}, grey},
      {{"--two-colour", "--rotate", "0.3,0.2,0.1", "--lens", "0.8"}, twoColour},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--type", "ruffle", "--size", "160x120", "--output", png};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    ASSERT_EQ(run(args).status, 0);
    const standin::Image image = testsupport::readPng(png);
    ASSERT_EQ(image.width, 160);
    ASSERT_EQ(image.height, 120);
    // The counter grey hides the enumerator of the same name, which is why the check below has to
    // write Look::grey.
    int drawn = 0, grey = 0, yellow = 0, magenta = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const std::uint32_t p = image.pixel(x, y);
        const int r = standin::redOf(p), g = standin::greenOf(p), b = standin::blueOf(p);
        // White is the background and is left out of every count.
        if (r == 255 && g == 255 && b == 255) continue;
        ++drawn;
        grey += r == g && g == b;
        // Yellow has equal red and green and no blue, as in (200, 200, 0). Requiring r > 0 keeps
        // black out, which would otherwise count as yellow and magenta as well as grey.
        yellow += r == g && b == 0 && r > 0;
        magenta += r == b && g == 0 && r > 0;
      }
    // Guards the comparison below: in an empty picture grey and drawn would both be 0 and so
    // agree. The whole picture has 160 x 120 = 19200 pixels.
    EXPECT_GT(drawn, 1000);
    if (c.look == Look::grey) {
      EXPECT_EQ(grey, drawn);
    } else {
      EXPECT_GT(yellow, 0);
      EXPECT_GT(magenta, 0);
    }
    // Removed so that the next case cannot read this picture in place of its own.
    fs::remove(png);
  }
}

// The textbook gallery's types open with a view that shows each whole, as
// --type alone draws it: nothing drawn on the picture's border, the curve
// across at least 1/3 of its shorter side, and a shape, not a line (the flat
// Circle and Clothoid seen edge on, as the fit's own orientation shows them,
// colour only the 50 to 110 pixels of a line across the picture). In a
// picture of the usual shape, a tall one and one twice as wide as high (the
// page's usual shape).
TEST_F(RenderTool, TheGalleryTypesOpenWhole) {
  for (const char* type :
       {"circle", "clothoid", "conical-helix", "closed-precession", "trefoil-knot"})
    for (const char* size : {"160x120", "120x160", "240x120"}) {
      SCOPED_TRACE(std::string(type) + " " + size);
      ASSERT_EQ(run({"--type", type, "--size", size, "--output", png}).status, 0);
      const standin::Image image = testsupport::readPng(png);
      ASSERT_FALSE(image.isNull());
      // The corner pixel serves as the background colour, so it is first checked to be white: its
      // three parts must add up to 765.
      const std::uint32_t white = image.pixel(0, 0);
      EXPECT_EQ(standin::redOf(white) + standin::greenOf(white) + standin::blueOf(white),
                3 * 255);
      // The limits start inside out, so the first drawn pixel sets all four. If nothing is drawn,
      // right - left is -1 - 160 = -161 in the first size, and the size check below fails.
      int left = image.width, right = -1, top = image.height, bottom = -1, onBorder = 0;
      int drawn = 0;
      for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
          if (image.pixel(x, y) == white) continue;
          ++drawn;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          onBorder += x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
        }
      EXPECT_EQ(onBorder, 0);
      // The shorter side is 120 in all three sizes, so the larger extent must exceed 40 pixels.
      EXPECT_GT(std::max(right - left, bottom - top), std::min(image.width, image.height) / 3)
          << left << " " << right << " " << top << " " << bottom;
      // Well above the 50 to 110 pixels that a curve seen edge on would colour.
      EXPECT_GT(drawn, 200);
      fs::remove(png);
    }
}

// The window is never shown, so the picture's pixels are held once, in the
// Canvas's surface, whatever writes them: the largest picture fits in memory
// that holds it once.
TEST_F(RenderTool, ThePictureIsHeldOnceWhileItIsWritten) {
  const int width = 2400, height = 1800;
  // Four bytes for each pixel: 4 x 2400 x 1800 = 17280000. The cast comes first so that the
  // product is formed in 64 bits.
  const std::uint64_t surface = std::uint64_t(4) * width * height;
  const std::vector<std::string> runs[] = {
      {"--output", png},
      {"--output", (dir / "frames.gif").string(), "--animate", "2"},
  };
  for (const auto& extra : runs) {
    std::vector<std::string> args{"--type", "ruffle", "--size", "2400x1800"};
    args.insert(args.end(), extra.begin(), extra.end());
    standin::resetSurfacePeak();
    // Surfaces that exist before the run are subtracted, so the peak measures what this run adds.
    const std::uint64_t before = standin::surfaceBytes();
    ASSERT_EQ(run(args).status, 0) << args.back();
    const std::uint64_t peak = standin::peakSurfaceBytes() - before;
    // The lower bound shows that the Canvas's surface was counted at all; a peak of 0 would
    // satisfy the upper bound.
    EXPECT_GE(peak, surface) << args.back();
    // Allows 64 extra rows, 614400 bytes, for working space. A second whole copy would need
    // 17280000 more and fail.
    EXPECT_LE(peak, surface + std::uint64_t(4) * width * 64) << args.back();
  }
}

TEST_F(RenderTool, AnAllocationFailureIsReportedAndWritesNothing) {
  const struct {
    void (*arrange)();
    const char* text;
  } cases[] = {
      {[] { standin::failNextBitmapAllocation(); }, "Failure in Bitmap Allocation!"},
      {[] { failNextRibbonAllocation(RibbonAllocation::ribbon); }, "Failure in Ribbon Allocation!"},
      {[] { failNextRibbonAllocation(RibbonAllocation::ladder); }, "Failure in Ladder Allocation!"},
  };
  for (const auto& c : cases) {
    // Plans one failure, which the run just below meets because it takes place in this process.
    c.arrange();
    const ToolRun r = run({"--output", png, "--stations", csv});
    EXPECT_EQ(r.status, 1) << c.text;
    EXPECT_NE(r.err.find("Memory Problems!"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
    // The options were right, so the message must not send the user to the help; the status is 1
    // and not 2 for the same reason.
    EXPECT_EQ(r.err.find("--help"), std::string::npos);
    EXPECT_FALSE(fs::exists(png));
    EXPECT_FALSE(fs::exists(csv));
  }
}

// A timed frame is what the window program shows: drawn and copied into the
// window every time, not left recorded for a copy that goes nowhere (the
// next frame's clear would throw it away undrawn). The renderer's window is
// hidden and keeps no pixels until it is timed.
TEST_F(RenderTool, EveryTimedFrameReachesTheWindow) {
  const int width = 200, height = 150;
  standin::setScreenSize(320, 240);
  standin::keepNoSurfaceForHiddenWindows(true);
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "TimedFrames";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "TimedFrames", "", WS_POPUP, 0, 0, width, height, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  Canvas canvas;
  canvas.create(window);
  ASSERT_NE(canvas.bitmap, nullptr);
  OwnedProgram context;  // the program as at start-up
  program().view.viewer.resize(96, 96, width, height);
  applyCurveType(program(), CurveType::Pseudobaseball);
  ASSERT_TRUE(buildRibbon(window, program().curve.curveParams.steps,
                          program().curve.curveParams.stepSize, program().curve.curveParams.width,
                          program().curve.curveParams.kappa, program().curve.curveParams.tau));
  ASSERT_TRUE(showForTiming(window));
  for (const int frames : {1, 4}) {
    EXPECT_EQ(timeFrames(canvas, program().curve.curveParams.steps, frames).frames, frames);
    // The window shows the last frame the surface holds.
    const standin::Image shown = standin::clientImage(window);
    ASSERT_FALSE(shown.isNull()) << frames;
    int ribbonPixels = 0, differing = 0;
    for (int y = 0; y < height; ++y) {
      const std::uint32_t* row = standin::bitmapRow(canvas.bitmap, y, width);
      ASSERT_NE(row, nullptr);
      for (int x = 0; x < width; ++x) {
        differing += shown.pixel(x, y) != row[x];
        ribbonPixels += row[x] != row[0];
      }
    }
    EXPECT_EQ(differing, 0) << frames;
    EXPECT_GT(ribbonPixels, width * height / 50) << frames;
  }
  releaseRibbon(program().built);
  canvas.destroy();
  DestroyWindow(window);
  standin::setScreenSize(0, 0);
}

// --graphs: the graphs' window's picture on its own or beside the others, at
// 800 x 500 or --graphs-size, with the cursor where the keys or --at put s*.
TEST_F(RenderTool, TheGraphsAreWrittenWithTheCursorAtSStar) {
  const std::string keyed = (dir / "keyed.png").string(), at = (dir / "at.png").string(),
                    start = (dir / "start.png").string(), svg = (dir / "g.svg").string();
  ASSERT_EQ(run({"--type", "helix", "--keys", ">>>>>>>>", "--graphs", keyed}).status, 0);
  ASSERT_EQ(run({"--type", "helix", "--at", "7.96", "--graphs", at, "--output", png}).status, 0);
  ASSERT_EQ(run({"--type", "helix", "--graphs", start}).status, 0);
  const standin::Image k = testsupport::readPng(keyed);
  EXPECT_EQ(k.width, 800);
  EXPECT_EQ(k.height, 500);
  EXPECT_TRUE(k == testsupport::readPng(at));
  EXPECT_FALSE(k == testsupport::readPng(start));
  EXPECT_TRUE(fs::exists(png));

  ASSERT_EQ(run({"--type", "helix", "--graphs-size", "320x200", "--graphs", svg}).status, 0);
  const std::string text = slurp(svg);
  EXPECT_NE(text.find("width=\"320\" height=\"200\""), std::string::npos);
  EXPECT_NE(text.find("(station 1 of 125)"), std::string::npos);
  // One file for two outputs is refused before anything is written.
  EXPECT_EQ(run({"--graphs", png, "--output", png}).status, 2);
}


// The lesson's keys act as in the window: f shows the frame at s*, g grows
// the ribbon up to s*, . , > < move s* (nothing shows it without f or g), r
// resets the view; --at puts s* where the keys would.
TEST_F(RenderTool, TheLessonsKeysDrawWhatTheWindowWouldShow) {
  const struct {
    std::vector<std::string> one, other;
    bool same;
  } cases[] = {
      {{"--keys", "f>>>"}, {"--keys", "f", "--at", "3"}, true},
      {{"--keys", "f.....,,,,,"}, {"--keys", "f"}, true},
      {{"--keys", "f>><"}, {"--keys", "f", "--at", "1"}, true},
      {{"--keys", "f"}, {}, false},
      {{"--keys", "g>>>"}, {}, false},
      {{"--keys", "g>>>"}, {"--keys", "g", "--at", "3"}, true},
      {{"--keys", ">>>"}, {}, true},
      {{"--lens", "1.5", "--keys", "r"}, {"--keys", "r"}, true},
      {{"--view", "reset-640x480"}, {"--keys", "r"}, true},
      {{"--view", "reset-320x480"}, {"--keys", "r"}, true},  // made for this canvas
      {{"--view", "reset-320x480-640x480"}, {"--keys", "r"}, false},
      {{"--view", "opening-640x480"}, {}, true},
      {{"--lens", "1.5"}, {}, false},
  };
  const std::string a = (dir / "a.png").string(), b = (dir / "b.png").string();
  for (const auto& c : cases) {
    std::vector<std::string> one{"--type", "helix", "--output", a}, other{"--type", "helix",
                                                                          "--output", b};
    one.insert(one.end(), c.one.begin(), c.one.end());
    other.insert(other.end(), c.other.begin(), c.other.end());
    ASSERT_EQ(run(one).status, 0);
    ASSERT_EQ(run(other).status, 0);
    EXPECT_EQ(testsupport::readPng(a) == testsupport::readPng(b), c.same)
        << testing::PrintToString(c.one) << " against " << testing::PrintToString(c.other);
  }
}

// What spirelle-render writes on its error stream when that is a terminal
// (a pseudo-terminal here) or a file, the line shown from the first
// moment of work on.
std::string errorStreamOf(std::vector<std::string> args, bool terminal, int& status) {
  args.insert(args.begin(), "spirelle-render");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::string text;
  int master = -1;
  std::FILE* err = nullptr;
  if (terminal) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "no terminal";
    err = std::fopen(ptsname(master), "w");
  } else {
    err = std::tmpfile();
  }
  if (!err) return "no stream";
  setProgressLineDelay(0);
  status = runRenderTool(static_cast<int>(argv.size()), argv.data(), err);
  setProgressLineDelay(-1);
  std::fflush(err);
  if (terminal) {
    std::fclose(err);
    fcntl(master, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(master);
  } else {
    std::rewind(err);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, err)) > 0;) text.append(buffer, n);
    std::fclose(err);
  }
  return text;
}

// Long work is followed on a terminal, the line rewritten in place and
// cleared at the end; a file gets none of it, the build's nor the
// animation's.
TEST_F(RenderTool, TheProgressLineGoesToATerminalOnly) {
  const std::string gif = (dir / "turn.gif").string();
  const std::vector<std::string> args = {"--steps", "5000", "--size", "64x48", "--animate",
                                         "1",       "--fps",  "10",   "--output", gif};
  for (bool terminal : {true, false}) {
    SCOPED_TRACE(terminal);
    int status = -1;
    const std::string err = errorStreamOf(args, terminal, status);
    EXPECT_EQ(status, 0) << err;
    const bool shown = err.find("\rspirelle-render: building the ribbon, 20 %") != std::string::npos;
    EXPECT_EQ(shown, terminal) << err;
    EXPECT_EQ(err.find("\rspirelle-render: drawing the animation, 90 %") != std::string::npos,
              terminal)
        << err;
    // Each line is cleared before the next work or the end.
    if (terminal) {
      EXPECT_EQ(err.substr(err.size() - 1), "\r");
    } else {
      EXPECT_EQ(err, "");
    }
    EXPECT_TRUE(fs::exists(gif));
  }
}

}  // namespace

// --background black: black where nothing is drawn, the panels outlined
// light, nothing white; white is the default's picture exactly.
TEST_F(RenderTool, ABlackBackgroundHasLightOutlines) {
  const std::string white = (dir / "white.png").string();
  ASSERT_EQ(run({"--type", "helix", "--size", "200x150", "--output", white}).status, 0);
  ASSERT_EQ(run({"--type", "helix", "--size", "200x150", "--background", "white", "--output",
                 png}).status,
            0);
  EXPECT_TRUE(testsupport::readPng(png) == testsupport::readPng(white));
  ASSERT_EQ(run({"--type", "helix", "--size", "200x150", "--background", "black", "--output",
                 png}).status,
            0);
  const standin::Image image = testsupport::readPng(png);
  ASSERT_EQ(image.width, 200);
  int black = 0, outline = 0, whitePixels = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t p = image.pixel(x, y);
      black += p == standin::rgbPixel(0, 0, 0);
      outline += p == standin::rgbPixel(200, 200, 200);
      whitePixels += p == standin::rgbPixel(255, 255, 255);
    }
  EXPECT_EQ(image.pixel(0, 0), standin::rgbPixel(0, 0, 0));
  EXPECT_GT(black, image.width * image.height / 3);
  EXPECT_GT(outline, 300);
  EXPECT_EQ(whitePixels, 0);
}
