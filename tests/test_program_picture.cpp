// File > Save Picture... and File > Copy View as Command: the saved files,
// and the copied command, run, drawing exactly what the window shows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/build_ribbon.h"
#include "app/command_line.h"
#include "app/lesson.h"
#include "app/lesson_link.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "app/save_picture.h"
#include "app/view_command.h"
#include "curve/curve_catalogue.h"
#include "curve/curve_params.h"
#include "platform/standin/toolkit.h"
#include "platform/testing.h"
#include "state/program_state.h"
#include "support/png_image.h"
#include "view/viewer_state.h"
#include "test_program_support.h"

namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fields of an address as the page hands them to the program:
// --name=value, each %XX decoded.
std::vector<std::string> addressArguments(const std::string& query) {
  std::vector<std::string> args;
  for (std::size_t at = 1; at < query.size();) {
    const std::size_t end = std::min(query.find('&', at), query.size());
    std::string field = query.substr(at, end - at), decoded;
    for (std::size_t i = 0; i < field.size(); ++i) {
      if (field[i] == '%' && i + 2 < field.size()) {
        decoded += static_cast<char>(std::stoi(field.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        decoded += field[i];
      }
    }
    args.push_back("--" + decoded);
    at = end + 1;
  }
  return args;
}

class Picture : public testing::Test {
 protected:
  void SetUp() override {
    useOneSecondFakeClock();
    dir = std::filesystem::temp_directory_path() /
          ("spirelle-picture-" + std::to_string(::getpid()) + "-" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    window = startProgram();
    ASSERT_NE(window, nullptr);
    frameStep(window);  // the first build and frame
  }
  void TearDown() override {
    resetProgram();
    std::filesystem::remove_all(dir);
  }

  void saveAs(const std::string& path) {
    standin::setSaveFileHandler([path](const std::string&, const std::string&) { return path; });
    command(window, IDM_SAVE_PICTURE);
  }

  // Chooses Copy View as Command, lets the frame step copy it, and runs what
  // it put on the clipboard through a shell in `dir`, with the renderer of
  // this build. The picture it wrote; a null image when it failed.
  standin::Image runCopiedCommand() {
    command(window, IDM_COPY_VIEW_COMMAND);
    frameStep(window);
    const std::string text = standin::clipboardText();
    const std::string renderer = viewCommandWords(window)[0];
    EXPECT_EQ(text.rfind(renderer + " ", 0), 0u) << text;
    const std::string line = "cd '" + dir.string() + "' && " + SPIRELLE_RENDER +
                             text.substr(renderer.size()) + " 2>renderer.err";
    EXPECT_EQ(std::system(line.c_str()), 0) << line << "\n" << slurp(dir / "renderer.err");
    return testsupport::readPng((dir / "spirelle-view.png").string());
  }

  std::filesystem::path dir;
  HWND window = nullptr;
};

// The command draws the window's picture pixel for pixel after keys, clicks,
// the wheel, a middle drag, scroll bars and tumbling steps, for the types,
// the user's formulas, two colours, fast shading and the light below.
TEST_F(Picture, TheCopiedCommandDrawsWhatTheWindowShows) {
  const struct {
    const char* what;
    void (*input)(HWND);
  } cases[] = {
      {"start-up", [](HWND) {}},
      {"keys, clicks, wheel, drag",
       [](HWND w) {
         for (char key : {'W', 'K', 'N', '+', '*', 'L'}) typeKey(w, key);
         SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
         SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
         SendMessageA(w, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(100, 100));
         SendMessageA(w, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(137, 81));
         SendMessageA(w, WM_MBUTTONUP, 0, MAKELPARAM(137, 81));
       }},
      {"Random", [](HWND w) { typeKey(w, '6'); }},
      {"Vortex, two colours, fast, light below, scrolled",
       [](HWND w) {
         typeKey(w, '3');
         command(w, IDM_TWO_COLOR);
         typeKey(w, 'o');
         typeKey(w, 'u');
         command(w, IDM_X_ROTATE);
         SendMessageA(w, WM_HSCROLL, SB_PAGERIGHT, 0);
         SendMessageA(w, WM_VSCROLL, SB_LINEUP, 0);
       }},
      {"Helix by the accurate integrator",
       [](HWND w) {
         typeKey(w, '2');
         command(w, IDM_ACCURATE_INTEGRATOR);
       }},
      {"Trefoil Knot by the accurate integrator",
       [](HWND w) {
         typeKey(w, 'e');
         command(w, IDM_ACCURATE_INTEGRATOR);
       }},
      {"Closed Precession as it opens, turned, and after Reset View",
       [](HWND w) {
         typeKey(w, '0');
         frameStep(w);
         command(w, IDM_X_ROTATE);
         frameStep(w);
         typeKey(w, 'r');
       }},
      {"Circle as it opens, then more steps", [](HWND w) {
         typeKey(w, '7');
         frameStep(w);
         typeKey(w, 'N');
       }},
      {"dark background", [](HWND w) { command(w, IDM_DARK_BACKGROUND); }},
      {"outlines off, fine steps", [](HWND w) {
         command(w, IDM_OUTLINES);
         for (int i = 0; i < 3; ++i) typeKey(w, 'N');
       }},
      {"the user's formulas",
       [](HWND) {
         ProgramOptions o;
         std::string problem;
         ASSERT_TRUE(parseProgramOptions({"--kappa", "2 + sin(3*s)", "--tau", "s/4 - 1"}, o,
                                         problem))
             << problem;
         applyProgramOptions(o);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window = startProgram();
    frameStep(window);
    c.input(window);
    for (int i = 0; i < 3; ++i) frameStep(window);  // tumbling, 0.1 s each
    const standin::Image drawn = runCopiedCommand();
    const standin::Image shown = standin::clientImage(window);
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.width, shown.width);
    EXPECT_EQ(drawn.height, shown.height);
    EXPECT_TRUE(drawn == shown);

    // The spirelle command opens a window on the same picture.
    std::vector<std::string> words = programViewCommandWords(window);
    ASSERT_GT(words.size(), 1u);
    for (const char* rendererOnly : {"--size", "--screen", "--dpi", "--output"})
      EXPECT_EQ(std::count(words.begin(), words.end(), rendererOnly), 0) << rendererOnly;
    words.erase(words.begin());
    resetProgram();
    window = startProgram();
    standin::clearMessageBoxes();
    useCommandLine(window, joinCommandLine(words).c_str());
    EXPECT_TRUE(standin::messageBoxes().empty()) << joinCommandLine(words);
    rebuildAndDraw(window, program().window.canvas);
    EXPECT_TRUE(standin::clientImage(window) == shown) << joinCommandLine(words);
  }
}

// A type of the textbook gallery chosen by its key opens with the view that
// its row gives: the window shows what spirelle-render --type draws at the
// window's size with no view of its own, and Reset View brings it back after
// the view was turned, moved and zoomed. A type of the first six keeps the
// view's orientation, on choosing it and on Reset View, as ever.
TEST_F(Picture, AGalleryTypeOpensWithItsViewAndResetViewBringsItBack) {
  command(window, IDM_TUMBLE);  // still, so that only the commands turn it
  command(window, IDM_X_ROTATE);
  frameStep(window);
  const auto axes = [] {
    const Basis& b = program().view.viewer.orientation;
    return std::vector<double>{b.X.x, b.X.y, b.X.z, b.Y.x, b.Y.y, b.Y.z, b.Z.x, b.Z.y, b.Z.z};
  };
  const std::vector<double> turned = axes();
  typeKey(window, '2');  // Helix
  frameStep(window);
  EXPECT_EQ(axes(), turned);
  typeKey(window, 'r');
  frameStep(window);
  EXPECT_EQ(axes(), turned);

  // What the renderer draws of the type as it opens, with the window's size,
  // screen and resolution.
  const auto rendered = [this] {
    std::vector<std::string> words = viewCommandWords(window);
    const auto view = std::find(words.begin(), words.end(), std::string("--view"));
    EXPECT_NE(view, words.end());
    if (view != words.end()) words.erase(view, view + 2);
    std::string line = "cd '" + dir.string() + "' && " + SPIRELLE_RENDER;
    for (std::size_t i = 1; i < words.size(); ++i) line += " '" + words[i] + "'";
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
    return testsupport::readPng((dir / "spirelle-view.png").string());
  };
  int gallery = 0;
  for (const CurveTypeRow& row : curveCatalogue) {
    if (!row.opening.given()) continue;
    ++gallery;
    SCOPED_TRACE(row.name);
    command(window, IDM_X_ROTATE);
    frameStep(window);
    typeKey(window, row.key);
    frameStep(window);
    const standin::Image opened = standin::clientImage(window);
    const standin::Image drawn = rendered();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_TRUE(drawn == opened);
    for (char key : {'L', '+', '*'}) typeKey(window, key);
    command(window, IDM_X_ROTATE);
    SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    frameStep(window);
    EXPECT_FALSE(standin::clientImage(window) == opened);
    typeKey(window, 'r');
    frameStep(window);
    EXPECT_TRUE(standin::clientImage(window) == opened);
  }
  EXPECT_EQ(gallery, 5);
}

// A command taken while a change waits for its frame describes that frame:
// the copy comes after it is drawn.
TEST_F(Picture, TheCommandWaitsForThePendingFrame) {
  command(window, IDM_TUMBLE);
  frameStep(window);
  const std::string before = standin::clipboardText();
  typeKey(window, 'W');
  command(window, IDM_COPY_VIEW_COMMAND);
  EXPECT_EQ(standin::clipboardText(), before);  // nothing yet: the frame comes first
  EXPECT_TRUE(frameStepHasWork());
  const standin::Image drawn = runCopiedCommand();
  EXPECT_NE(standin::clipboardText(), before);
  EXPECT_TRUE(drawn == standin::clientImage(window));
  EXPECT_FALSE(frameStepHasWork());
  // And the user is told.
  ASSERT_FALSE(standin::messageBoxes().empty());
  EXPECT_EQ(standin::messageBoxes().back().text.find("The spirelle-render command that draws this "
                                                     "view is on the clipboard"),
            0u);
  EXPECT_EQ(standin::messageBoxes().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
}

TEST_F(Picture, SavePictureWritesTheClientAreaAsPngOrSvg) {
  command(window, IDM_TWO_COLOR);
  frameStep(window);
  saveAs((dir / "picture.png").string());
  EXPECT_EQ(standin::saveFileRequests(), 1);
  EXPECT_TRUE(standin::messageBoxes().empty());
  const standin::Image saved = testsupport::readPng((dir / "picture.png").string());
  EXPECT_TRUE(saved == standin::clientImage(window));

  // The name decides the kind, whatever its letters' case.
  saveAs((dir / "picture.SVG").string());
  const std::string svg = slurp(dir / "picture.SVG");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  std::size_t polygons = 0;
  for (std::size_t at = svg.find("<polygon"); at != std::string::npos;
       at = svg.find("<polygon", at + 1))
    ++polygons;
  EXPECT_GT(polygons, 50u);
  EXPECT_LE(polygons, static_cast<std::size_t>(program().built.ladder->length));
  EXPECT_TRUE(standin::messageBoxes().empty());
}

// The lesson's view leaves the window whole: the frame's arrows at s*, the
// point, and while growing only the part grown. Each picture that draws
// anew, the first frame of a turn, the SVG and the copied command show what
// the window shows.
TEST_F(Picture, EveryPictureShowsTheLessonAsTheWindowDoes) {
  command(window, IDM_TUMBLE);
  typeKey(window, 'f');
  typeKey(window, 'g');
  typeKey(window, ' ');  // the growth paused where it starts
  for (int i = 0; i < 5; ++i) typeKey(window, '>');
  frameStep(window);
  ASSERT_EQ(currentStation(), 50);
  ASSERT_EQ(drawnStations(program().curve.curveParams.steps), 51);
  const standin::Image shown = standin::clientImage(window);
  const std::uint32_t red = standin::rgbPixel(220, 0, 0);
  ASSERT_NE(std::count(shown.pixels.begin(), shown.pixels.end(), red), 0);

  std::string problem;
  // Drawn anew at the window's size: the window's pixels.
  const PictureOptions same{shown.width, shown.height, false};
  ASSERT_TRUE(writePicture(window, (dir / "same.png").string(), same, problem)) << problem;
  EXPECT_TRUE(testsupport::readPng((dir / "same.png").string()) == shown);
  ASSERT_TRUE(writePicture(window, (dir / "hd.png").string(), pictureOptionsOfType(2), problem));
  const standin::Image hd = testsupport::readPng((dir / "hd.png").string());
  EXPECT_NE(std::count(hd.pixels.begin(), hd.pixels.end(), red), 0);
  ASSERT_TRUE(writeAnimation(window, (dir / "turn.gif").string(), AnimationKind::turn, problem));
  EXPECT_TRUE(testsupport::readGifFrames((dir / "turn.gif").string()).front() == shown);

  ASSERT_TRUE(writePicture(window, (dir / "picture.svg").string(), problem)) << problem;
  const std::string svg = slurp(dir / "picture.svg");
  for (const char* part : {"stroke=\"#dc0000\"", "stroke=\"#009600\"", "stroke=\"#0000e6\"",
                           ">T</text>", ">N</text>", ">B</text>"})
    EXPECT_NE(svg.find(part), std::string::npos) << part;
  // The arrows come after every panel, as they are drawn over them.
  EXPECT_GT(svg.find("<line"), svg.rfind("fill-rule"));
  std::size_t polygons = 0;
  for (std::size_t at = svg.find("<polygon"); at != std::string::npos;
       at = svg.find("<polygon", at + 1))
    ++polygons;
  EXPECT_LE(polygons, 50u + 3u);  // the grown panels and the three heads

  // The renderer draws its letters in its own small font (it has no
  // toolkit's): every other pixel is the window's.
  POINT tips[4];
  ASSERT_TRUE(frameArrowPoints(program().view.viewer, currentStation(), tips));
  const standin::Image copied = runCopiedCommand();
  ASSERT_EQ(copied.pixels.size(), shown.pixels.size());
  std::size_t elsewhere = 0, nearLetters = 0;
  for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
    if (copied.pixels[i] == shown.pixels[i]) continue;
    const long x = static_cast<long>(i % shown.width), y = static_cast<long>(i / shown.width);
    bool near = false;
    for (int k = 1; k < 4; ++k) near = near || (std::abs(x - tips[k].x) <= 22 && std::abs(y - tips[k].y) <= 22);
    (near ? nearLetters : elsewhere) += 1;
  }
  EXPECT_EQ(elsewhere, 0u) << standin::clipboardText();
}

// File > Save Graphs...: the PNG is the graphs' window pixel for pixel, at
// its size; the SVG draws the same lines and texts: both graphs, the cursor
// on the PNG's own cursor column, and the readout. Closed, the graphs come
// at 800 x 500; a name of another kind is said in a box.
TEST_F(Picture, SaveGraphsWritesWhatTheGraphsWindowShows) {
  command(window, IDM_TYPE_HELIX);
  frameStep(window);
  typeKey(window, 'c');
  for (int i = 0; i < 8; ++i) typeKey(window, '>');
  ASSERT_NE(program().graphs.curvatureWindow, nullptr);
  standin::feed::clientResized(program().graphs.curvatureWindow, 500, 360, false);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  const standin::Image shown = standin::clientImage(program().graphs.curvatureWindow);

  const auto saveGraphsAs = [this](const std::string& path) {
    standin::setSaveFileHandler([path](const std::string&, const std::string&) { return path; });
    command(window, IDM_SAVE_GRAPHS);
  };
  saveGraphsAs((dir / "graphs.png").string());
  EXPECT_TRUE(standin::messageBoxes().empty());
  const standin::Image png = testsupport::readPng((dir / "graphs.png").string());
  EXPECT_TRUE(png == shown);

  // The cursor's column in the picture, found by its colour.
  const std::uint32_t green = standin::rgbPixel(
      GetRValue(cursorLineColour), GetGValue(cursorLineColour), GetBValue(cursorLineColour));
  int cursorX = -1;
  for (int x = 0; x < png.width && cursorX < 0; ++x)
    if (png.pixel(x, png.height / 2) == green) cursorX = x;
  ASSERT_GT(cursorX, 0);

  saveGraphsAs((dir / "graphs.svg").string());
  const std::string svg = slurp(dir / "graphs.svg");
  EXPECT_NE(svg.find("width=\"500\" height=\"360\""), std::string::npos);
  const auto hex = [](COLORREF c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return std::string(text);
  };
  const std::size_t colour = svg.find("stroke=\"" + hex(cursorLineColour) + "\"");
  ASSERT_NE(colour, std::string::npos);
  const std::size_t at = svg.rfind("<line x1=\"", colour);
  EXPECT_EQ(std::atoi(svg.c_str() + at + 10), cursorX) << svg.substr(at, colour - at);
  // The readout's first line stands on the baseline the picture shows: its
  // ink ends within a few pixels above the SVG text's y.
  const std::size_t readout = svg.find(">s = 8 ");
  ASSERT_NE(readout, std::string::npos);
  const int baseline = std::atoi(svg.c_str() + svg.rfind(" y=\"", readout) + 4);
  const auto inkIn = [&png](int y) {
    for (int x = 8; x < 30; ++x)
      if (png.pixel(x, y) != standin::rgbPixel(255, 255, 255)) return true;
    return false;
  };
  int inkTop = baseline - 20;
  while (inkTop < png.height && !inkIn(inkTop)) ++inkTop;
  int inkBottom = inkTop;
  while (inkBottom + 1 < png.height && inkIn(inkBottom + 1)) ++inkBottom;
  EXPECT_LT(inkTop, baseline - 4);
  EXPECT_GE(inkBottom, baseline - 2);
  EXPECT_LE(inkBottom, baseline + 4);
  for (const std::string& part :
       {"<polyline fill=\"none\" stroke=\"" + hex(kappaGraphColour),
        "<polyline fill=\"none\" stroke=\"" + hex(tauGraphColour), std::string(">\u03ba(s)</text>"),
        std::string(">s = 8   \u03ba = 1   \u03c4 = 1</text>"), std::string("(station 81 of ")})
    EXPECT_NE(svg.find(part), std::string::npos) << part;

  closeCurvatureWindow();
  ASSERT_EQ(program().graphs.curvatureWindow, nullptr);
  saveGraphsAs((dir / "closed.png").string());
  const standin::Image closed = testsupport::readPng((dir / "closed.png").string());
  EXPECT_EQ(closed.width, 800);
  EXPECT_EQ(closed.height, 500);
  saveGraphsAs((dir / "graphs.gif").string());
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_NE(standin::messageBoxes()[0].text.find("The graphs were not saved"), std::string::npos)
      << standin::messageBoxes()[0].text;
  EXPECT_FALSE(std::filesystem::exists(dir / "graphs.gif"));
}

// Ctrl+S and Ctrl+O (the characters 19 and 15 that the keys make) are
// Save Picture and Open Curve Data.
TEST_F(Picture, CtrlSSavesThePictureAndCtrlOOpensCurveData) {
  command(window, IDM_TUMBLE);
  frameStep(window);
  const std::string path = (dir / "keyed.png").string();
  standin::setSaveFileHandler([path](const std::string&, const std::string&) { return path; });
  typeKey(window, 0x13);
  EXPECT_EQ(standin::saveFileRequests(), 1);
  EXPECT_TRUE(testsupport::readPng(path) == standin::clientImage(window));
  std::string asked;
  standin::setOpenFileHandler([&asked](const std::string& title) {
    asked = title;
    return std::string();
  });
  typeKey(window, 0x0F);
  EXPECT_EQ(asked, "Open Curve Data");
  EXPECT_TRUE(standin::messageBoxes().empty());
}

// The lesson's address, opened in a fresh window of the same size, shows
// the lesson again pixel for pixel: the graphs open, s*, its frame, the
// view. The view is left out while it is the one the window opens with,
// named while it is a fit the reader makes again (Reset View's, or the
// opening one in a window resized since), and given in the shortest
// numbers that read back to it once turned.
TEST_F(Picture, TheLessonsAddressOpensTheSameLessonPixelForPixel) {
  const struct {
    const char* name;
    char type;          // the key that chooses the type
    const char* keys;   // after the graphs and s*
    int narrower;       // the window made so much narrower after the build
    bool turned;
    const char* view;   // what the address's view field starts with, or null
  } cases[] = {
      {"as it opens", '2', "", 0, false, nullptr},
      {"Reset View", '2', "r", 0, false, "view=reset-"},
      {"a gallery type's Reset View", '9', "r", 0, false, "view=reset-"},
      {"narrower since the build", '2', "", 300, false, "view=opening-"},
      {"Reset View, then narrower", '2', "r", 300, false, "view=reset-"},
      {"turned", '2', "", 0, true, "view=opening-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Still from the start.
    resetProgram();
    window = startProgram();
    ASSERT_NE(window, nullptr);
    command(window, IDM_TUMBLE);
    typeKey(window, c.type);
    frameStep(window);
    typeKey(window, 'c');
    for (int i = 0; i < 8; ++i) typeKey(window, '>');
    for (const char* k = c.keys; *k; ++k) typeKey(window, *k);
    if (c.turned) {
      command(window, IDM_X_ROTATE);
      program().curve.curveParams.width = 0.1;  // 0.10000000000000001 in 17 digits
      program().frame.rebuildPending = true;
    }
    frameStep(window);
    RECT client{};
    GetClientRect(window, &client);
    if (c.narrower) {
      client.right -= c.narrower;
      standin::feed::clientResized(window, client.right, client.bottom, false);
      frameStep(window);
    }
    const standin::Image shown = standin::clientImage(window);
    const std::string query = lessonQuery(window);
    EXPECT_EQ(query.find("steps="), std::string::npos) << query;  // the type's own
    EXPECT_EQ(query.find("&width=0.1&") != std::string::npos, c.turned) << query;
    const std::size_t view = query.find("view=");
    if (!c.view)
      EXPECT_EQ(view, std::string::npos) << query;
    else
      EXPECT_EQ(query.compare(view, std::strlen(c.view), c.view), 0) << query;
    EXPECT_NE(query.find("&at=8&"), std::string::npos) << query;
    EXPECT_NE(query.find("&show-graphs"), std::string::npos) << query;
    EXPECT_EQ(query.find("step-size"), std::string::npos) << query;  // the type's own
    EXPECT_EQ(query.find("0000000"), std::string::npos) << query;
    EXPECT_LT(query.size(), 250u) << query;

    const std::vector<std::string> args = addressArguments(query);
    resetProgram();
    window = startProgram();
    ASSERT_NE(window, nullptr);
    standin::feed::clientResized(window, client.right, client.bottom, false);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    useCommandLine(window, joinCommandLine(args).c_str());
    EXPECT_TRUE(standin::messageBoxes().empty());
    frameStep(window);
    EXPECT_NE(program().graphs.curvatureWindow, nullptr);
    EXPECT_EQ(currentStation(), 80);
    EXPECT_TRUE(standin::clientImage(window) == shown) << query;
    EXPECT_EQ(lessonQuery(window), query);  // and the same address again

    // In a window of another size, the same fit made for it: Reset View's
    // as r makes it there, the opening one as the address without a view
    // opens there. Brought to the size it was shown in, the view itself.
    const auto readIn = [&](const std::vector<std::string>& fields, int width, int height) {
      resetProgram();
      window = startProgram();
      standin::feed::clientResized(window, width, height, false);
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      useCommandLine(window, joinCommandLine(fields).c_str());
      frameStep(window);
      return viewerStateText(program().view.viewer);
    };
    std::vector<std::string> unviewed;
    for (const std::string& a : args)
      if (a.rfind("--view=", 0) != 0) unviewed.push_back(a);
    const int otherWidth = client.right + 200, otherHeight = client.bottom + 100;
    const std::string other = readIn(args, otherWidth, otherHeight);
    if (c.view && !c.turned && c.type == '2') {
      if (std::strcmp(c.keys, "r") == 0) {
        typeKey(window, 'r');
        frameStep(window);
        EXPECT_EQ(viewerStateText(program().view.viewer), other);
      } else {
        const std::string opened = readIn(unviewed, otherWidth, otherHeight);
        EXPECT_EQ(opened, other);
        readIn(args, otherWidth, otherHeight);
      }
    }
    if (!c.view) continue;  // the window's own opening, made as it was built
    standin::feed::clientResized(window, client.right, client.bottom, false);
    frameStep(window);
    EXPECT_TRUE(standin::clientImage(window) == shown) << query;
  }
}

// Show Frame and growing travel too: the address reopens them, growing on
// from s*; the accurate integrator with them.
TEST_F(Picture, TheLessonsAddressHoldsShowFrameGrowingAndTheIntegrator) {
  command(window, IDM_TUMBLE);
  typeKey(window, 'a');
  typeKey(window, 'f');
  typeKey(window, 'g');
  typeKey(window, ' ');
  for (int i = 0; i < 3; ++i) typeKey(window, '>');
  frameStep(window);
  const std::string query = lessonQuery(window);
  for (const char* field : {"&show-frame", "&grow", "&at=3&", "integrator=accurate"})
    EXPECT_NE(query.find(field), std::string::npos) << field << " in " << query;
  resetProgram();
  window = startProgram();
  ASSERT_NE(window, nullptr);
  useCommandLine(window, joinCommandLine(addressArguments(query)).c_str());
  EXPECT_TRUE(standin::messageBoxes().empty())
      << query << "\n" << (standin::messageBoxes().empty() ? "" : standin::messageBoxes()[0].text);
  EXPECT_TRUE(program().lesson.showFrame);
  EXPECT_TRUE(isChecked(window, IDM_SHOW_FRAME));
  EXPECT_TRUE(program().lesson.growing);
  EXPECT_TRUE(isChecked(window, IDM_GROW));
  frameStep(window);
  EXPECT_GE(currentStation(), 30);
  EXPECT_LT(currentStation(), 40);
  EXPECT_TRUE(isChecked(window, IDM_ACCURATE_INTEGRATOR));
}

// Cancel writes nothing and says nothing; a file that cannot be written is
// said in a message box, and nothing of it is left.
TEST_F(Picture, SavePictureCancelledOrFailing) {
  saveAs("");
  EXPECT_EQ(standin::saveFileRequests(), 1);
  EXPECT_TRUE(standin::messageBoxes().empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir));

  const std::string nowhere = (dir / "no such folder" / "picture.png").string();
  saveAs(nowhere);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  const standin::MessageBoxRecord& box = standin::messageBoxes()[0];
  EXPECT_EQ(box.text.rfind("The picture was not saved: ", 0), 0u) << box.text;
  EXPECT_NE(box.text.find("picture.png"), std::string::npos) << box.text;
  EXPECT_EQ(box.caption, "Spirelle");
  EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(box.owner, window);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// View > Outlines: checked at start; off, the window's own frame has no
// black pixel and the same pixels are ribbon.
TEST_F(Picture, OutlinesOffEdgesEachPanelInItsOwnColour) {
  command(window, IDM_TUMBLE);
  frameStep(window);
  const standin::Image with = standin::clientImage(window);
  ASSERT_TRUE(isChecked(window, IDM_OUTLINES));
  command(window, IDM_OUTLINES);
  EXPECT_FALSE(isChecked(window, IDM_OUTLINES));
  EXPECT_TRUE(frameStepHasWork());
  frameStep(window);
  const standin::Image without = standin::clientImage(window);
  const std::uint32_t white = standin::rgbPixel(255, 255, 255);
  const std::uint32_t black = standin::rgbPixel(0, 0, 0);
  std::size_t blackBefore = 0, blackAfter = 0;
  for (std::size_t i = 0; i < with.pixels.size(); ++i) {
    ASSERT_EQ(with.pixels[i] == white, without.pixels[i] == white) << i;
    blackBefore += with.pixels[i] == black;
    blackAfter += without.pixels[i] == black;
  }
  EXPECT_GT(blackBefore, 0u);
  EXPECT_EQ(blackAfter, 0u);
  command(window, IDM_OUTLINES);
  frameStep(window);
  EXPECT_TRUE(standin::clientImage(window) == with);
}

// The Save As dialog's file types give the sizes for slides and the
// transparent background; JPEG by its name.
TEST_F(Picture, PicturesForSlidesTakeTheirSizeTypeAndBackground) {
  command(window, IDM_TUMBLE);
  frameStep(window);
  const PictureOptions hd = pictureOptionsOfType(2), uhd = pictureOptionsOfType(3);
  EXPECT_EQ(hd.width, 1920);
  EXPECT_EQ(hd.height, 1080);
  EXPECT_EQ(uhd.width, 3840);
  EXPECT_EQ(uhd.height, 2160);
  EXPECT_TRUE(pictureOptionsOfType(4).transparent);
  EXPECT_EQ(pictureOptionsOfType(1).width, 0);
  EXPECT_EQ(pictureOptionsOfType(99).width, 0);

  std::string problem;
  ASSERT_TRUE(writePicture(window, (dir / "hd.png").string(), hd, problem)) << problem;
  const standin::Image big = testsupport::readPng((dir / "hd.png").string());
  EXPECT_EQ(big.width, 1920);
  EXPECT_EQ(big.height, 1080);
  // The ribbon fills the larger picture as it fills the window.
  std::size_t drawn = 0;
  for (std::uint32_t p : big.pixels) drawn += p != standin::rgbPixel(255, 255, 255);
  EXPECT_GT(drawn, big.pixels.size() / 20);

  ASSERT_TRUE(writePicture(window, (dir / "uhd.JPG").string(), uhd, problem)) << problem;
  EXPECT_EQ(slurp(dir / "uhd.JPG").substr(0, 3), "\xFF\xD8\xFF");
  EXPECT_EQ(testsupport::readPng((dir / "uhd.JPG").string()).width, 3840);

  // Transparent where the window shows its background, the window's pixels
  // elsewhere.
  ASSERT_TRUE(writePicture(window, (dir / "clear.png").string(), pictureOptionsOfType(4), problem))
      << problem;
  const standin::Image clear = testsupport::readPngWithAlpha((dir / "clear.png").string());
  const standin::Image shown = standin::clientImage(window);
  ASSERT_EQ(clear.pixels.size(), shown.pixels.size());
  for (std::size_t i = 0; i < clear.pixels.size(); ++i) {
    if (clear.pixels[i] >> 24 == 0)
      ASSERT_EQ(shown.pixels[i], standin::rgbPixel(255, 255, 255)) << i;
    else
      ASSERT_EQ(clear.pixels[i], shown.pixels[i]) << i;
  }

  EXPECT_FALSE(writePicture(window, (dir / "clear.jpg").string(), pictureOptionsOfType(4), problem));
  EXPECT_NE(problem.find("only PNG and SVG"), std::string::npos) << problem;
  EXPECT_FALSE(writePicture(window, (dir / "film.mp4").string(), problem));
  EXPECT_NE(problem.find("no video encoder"), std::string::npos) << problem;
  EXPECT_FALSE(std::filesystem::exists(dir / "clear.jpg"));
  EXPECT_FALSE(std::filesystem::exists(dir / "film.mp4"));
}

// Each file type of Save Picture's dialog, as the dialog shows it, asks for
// the picture its name says.
TEST_F(Picture, EachFileTypeOfTheDialogIsThePictureItsNameSays) {
  standin::setSaveFileHandler([](const std::string&, const std::string&) { return ""; });
  command(window, IDM_SAVE_PICTURE);
  const std::vector<std::pair<std::string, std::string>> offered = {
      {"PNG picture (*.png)", "*.png"},
      {"PNG picture, 1920 x 1080 (*.png)", "*.png"},
      {"PNG picture, 3840 x 2160 (*.png)", "*.png"},
      {"PNG picture, transparent background (*.png)", "*.png"},
      {"JPEG picture (*.jpg)", "*.jpg;*.jpeg"},
      {"JPEG picture, 1920 x 1080 (*.jpg)", "*.jpg;*.jpeg"},
      {"JPEG picture, 3840 x 2160 (*.jpg)", "*.jpg;*.jpeg"},
      {"SVG drawing (*.svg)", "*.svg"},
  };
  ASSERT_EQ(standin::lastSaveFileTypes(), offered);
  for (unsigned type = 1; type <= offered.size(); ++type) {
    const std::string& name = offered[type - 1].first;
    const PictureOptions options = pictureOptionsOfType(type);
    const int width = name.find("1920 x 1080") != std::string::npos   ? 1920
                      : name.find("3840 x 2160") != std::string::npos ? 3840
                                                                      : 0;
    EXPECT_EQ(options.width, width) << name;
    EXPECT_EQ(options.height, width == 0 ? 0 : width * 9 / 16) << name;
    EXPECT_EQ(options.transparent, name.find("transparent") != std::string::npos) << name;
  }
}

// File > Save Animation...: the first frame is what the window shows, the
// next ones the window after steps of 1/25 s; the growing curve ends as the
// whole ribbon.
TEST_F(Picture, SaveAnimationWritesTheFramesTheWindowWouldShow) {
  command(window, IDM_TUMBLE);
  frameStep(window);
  const standin::Image shown = standin::clientImage(window);
  standin::setSaveFileHandler(
      [this](const std::string&, const std::string&) { return (dir / "turn.gif").string(); });
  command(window, IDM_SAVE_ANIMATION);
  EXPECT_TRUE(standin::messageBoxes().empty());
  std::vector<int> delays;
  const std::vector<standin::Image> frames =
      testsupport::readGifFrames((dir / "turn.gif").string(), &delays);
  ASSERT_EQ(frames.size(), 200u);
  EXPECT_EQ(delays.front(), 40);
  EXPECT_TRUE(frames[0] == shown);
  // Frame 3: three frame steps of 0.04 s.
  command(window, IDM_TUMBLE);
  for (int i = 0; i < 3; ++i) {
    program().view.viewer.rotate(0.0, (1.0 / 25) * tumbleRate, 0.0);
    program().frame.redrawPending = true;
    rebuildAndDraw(window, program().window.canvas);
  }
  EXPECT_TRUE(frames[3] == standin::clientImage(window));

  // Growing: only the ends are looked at, so a short animation does.
  std::string problem;
  ASSERT_TRUE(writeAnimation(window, (dir / "grow.gif").string(), AnimationKind::grow, problem,
                             0.4))
      << problem;
  const std::vector<standin::Image> grown = testsupport::readGifFrames((dir / "grow.gif").string());
  ASSERT_EQ(grown.size(), 10u);
  EXPECT_FALSE(grown.front() == grown.back());
  // The frame rides at the end of the growing ribbon: the last frame is the
  // window with the frame shown at the last station.
  EXPECT_FALSE(grown.back() == standin::clientImage(window));
  typeKey(window, 'f');
  setCurrentStation(program().curve.curveParams.steps - 1);
  rebuildAndDraw(window, program().window.canvas);
  EXPECT_TRUE(grown.back() == standin::clientImage(window));

  EXPECT_FALSE(writeAnimation(window, (dir / "turn.png").string(), AnimationKind::turn, problem));
  EXPECT_NE(problem.find("must end in .gif"), std::string::npos) << problem;
}

// A curve made undefined further on (N: sqrt(15 - s) to s = 18.6) is drawn
// up to s = 15; pictures at another size or on a clear background, SVG and
// animations end there as the window does, not with the straight line the
// undefined steps leave behind.
TEST_F(Picture, TheFilesOfACurveUndefinedFurtherOnEndWhereTheWindowDoes) {
  command(window, IDM_TUMBLE);
  ProgramOptions o;
  std::string problem;
  ASSERT_TRUE(parseProgramOptions({"--kappa", "1", "--tau", "sqrt(15-s)"}, o, problem));
  applyProgramOptions(o);
  frameStep(window);
  typeKey(window, 'N');
  frameStep(window);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  ASSERT_EQ(program().window.definedStations, 151);
  ASSERT_EQ(definedStationCount(), 151);
  const standin::Image shown = standin::clientImage(window);

  ASSERT_TRUE(writePicture(window, (dir / "clear.png").string(), pictureOptionsOfType(4), problem))
      << problem;
  const standin::Image clear = testsupport::readPngWithAlpha((dir / "clear.png").string());
  ASSERT_EQ(clear.pixels.size(), shown.pixels.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < clear.pixels.size(); ++i)
    differing += clear.pixels[i] >> 24 == 0 ? shown.pixels[i] != standin::rgbPixel(255, 255, 255)
                                            : clear.pixels[i] != shown.pixels[i];
  EXPECT_EQ(differing, 0u);

  // Short animations: only their first and last frames are looked at.
  ASSERT_TRUE(writeAnimation(window, (dir / "turn.gif").string(), AnimationKind::turn, problem,
                             0.2))
      << problem;
  EXPECT_TRUE(testsupport::readGifFrames((dir / "turn.gif").string()).front() == shown);
  ASSERT_TRUE(writeAnimation(window, (dir / "grow.gif").string(), AnimationKind::grow, problem,
                             0.2))
      << problem;
  {
    // Its last frame carries the frame at the last defined station.
    FrameAtStation riding(150);
    program().frame.redrawPending = true;
    rebuildAndDraw(window, program().window.canvas);
    EXPECT_TRUE(testsupport::readGifFrames((dir / "grow.gif").string()).back() ==
                standin::clientImage(window));
  }
  program().frame.redrawPending = true;
  rebuildAndDraw(window, program().window.canvas);

  ASSERT_TRUE(writePicture(window, (dir / "picture.svg").string(), problem)) << problem;
  const std::string svg = slurp(dir / "picture.svg");
  std::size_t polygons = 0;
  for (std::size_t at = svg.find("<polygon"); at != std::string::npos;
       at = svg.find("<polygon", at + 1))
    ++polygons;
  EXPECT_GT(polygons, 100u);
  EXPECT_LE(polygons, 150u);

  // The copied command draws it too, with the stations drawn: the renderer
  // would refuse the curve's 187.
  const std::vector<std::string> words = viewCommandWords(window);
  const auto steps = std::find(words.begin(), words.end(), "--steps");
  ASSERT_NE(steps, words.end());
  EXPECT_EQ(*(steps + 1), "151");
  // A window takes the curve's 187 and says the same: the lesson's link and
  // the program's command keep them.
  EXPECT_NE(lessonQuery(window).find("&steps=187&"), std::string::npos) << lessonQuery(window);
  const std::vector<std::string> own = programViewCommandWords(window);
  const auto ownSteps = std::find(own.begin(), own.end(), "--steps");
  ASSERT_NE(ownSteps, own.end());
  EXPECT_EQ(*(ownSteps + 1), "187");
  EXPECT_TRUE(runCopiedCommand() == shown);
  EXPECT_EQ(standin::messageBoxes().size(), 2u);  // and the note that it copied
}

// File > Open Curve Data...: the file chosen is read by the reader of
// --curve, shown and marked Custom...; the copied command names it and draws
// the same picture. A bad file is said in a box and changes nothing.
TEST_F(Picture, OpenCurveDataShowsTheSamplesOfTheFileChosen) {
  command(window, IDM_TUMBLE);
  frameStep(window);
  const standin::Image before = standin::clientImage(window);
  const std::filesystem::path bad = dir / "bad.csv";
  std::ofstream(bad) << "s,kappa,tau\n0,1,0\n1,x,0\n";
  standin::setOpenFileHandler([&](const std::string& title) {
    EXPECT_EQ(title, "Open Curve Data");
    return bad.string();
  });
  command(window, IDM_OPEN_CURVE_DATA);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_EQ(standin::messageBoxes()[0].text, "The curve data was not opened: " + bad.string() +
                                                 ", line 3: kappa \"x\" is not a number")
      << standin::messageBoxes()[0].text;
  // A name's letters are shown as they are, a bidirectional control that
  // would reorder the box's line as U+XXXX, as on the command line.
  const std::filesystem::path named = dir / "\u03BA\u202Ex.csv";
  std::ofstream(named) << "s,kappa,tau\n0,1,0\n1,x,0\n";
  standin::clearMessageBoxes();
  standin::setOpenFileHandler([&](const std::string&) { return named.string(); });
  command(window, IDM_OPEN_CURVE_DATA);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_EQ(standin::messageBoxes()[0].text,
            "The curve data was not opened: " + (dir / "\u03BAU+202Ex.csv").string() +
                ", line 3: kappa \"x\" is not a number");
  frameStep(window);
  EXPECT_TRUE(standin::clientImage(window) == before);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_PSEUDOBASEBALL));

  const std::filesystem::path wire = dir / "wire.csv";
  std::filesystem::copy_file(std::filesystem::path(SPIRELLE_SOURCE_DIR) / "docs/curves/wire.csv",
                             wire);
  standin::setOpenFileHandler([&](const std::string&) { return wire.string(); });
  command(window, IDM_OPEN_CURVE_DATA);
  frameStep(window);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_CUSTOM));
  EXPECT_FALSE(isChecked(window, IDM_TYPE_PSEUDOBASEBALL));
  EXPECT_FALSE(standin::clientImage(window) == before);
  const standin::Image drawn = runCopiedCommand();
  EXPECT_NE(standin::clipboardText().find("--curve " + wire.string() + " "), std::string::npos)
      << standin::clipboardText();
  EXPECT_TRUE(drawn == standin::clientImage(window));
}

// Files dropped on the window (the program takes them: DragAcceptFiles) come
// as WM_DROPFILES and open as Open Curve Data... does: the first of several;
// a bad file or a folder is said in the same box and keeps the curve shown.
TEST_F(Picture, AFileDroppedOnTheWindowOpensAsOpenCurveDataDoes) {
  const auto drop = [&](const std::vector<std::string>& paths) {
    standin::feed::filesDropped(window, paths);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    frameStep(window);
  };
  command(window, IDM_TUMBLE);
  frameStep(window);
  const standin::Image before = standin::clientImage(window);
  const std::filesystem::path bad = dir / "bad.csv";
  std::ofstream(bad) << "s,kappa,tau\n0,1,0\n1,x,0\n";
  const struct {
    std::string path;
    std::string box;
  } refused[] = {
      {bad.string(), bad.string() + ", line 3: kappa \"x\" is not a number"},
      {dir.string(), dir.string() + " is not a file"},
      {(dir / "gone.csv").string(),
       "cannot open " + (dir / "gone.csv").string() + ": No such file or directory"},
  };
  for (const auto& c : refused) {
    const std::size_t boxes = standin::messageBoxes().size();
    drop({c.path});
    ASSERT_EQ(standin::messageBoxes().size(), boxes + 1) << c.path;
    EXPECT_EQ(standin::messageBoxes().back().text, "The curve data was not opened: " + c.box);
    EXPECT_TRUE(standin::clientImage(window) == before) << c.path;
    EXPECT_TRUE(isChecked(window, IDM_TYPE_PSEUDOBASEBALL)) << c.path;
  }

  const std::filesystem::path wire = dir / "wire.csv";
  std::filesystem::copy_file(std::filesystem::path(SPIRELLE_SOURCE_DIR) / "docs/curves/wire.csv",
                             wire);
  const std::size_t boxes = standin::messageBoxes().size();
  drop({wire.string(), bad.string()});
  EXPECT_EQ(standin::messageBoxes().size(), boxes);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_CUSTOM));
  EXPECT_FALSE(standin::clientImage(window) == before);
  const standin::Image drawn = runCopiedCommand();
  EXPECT_NE(standin::clipboardText().find("--curve " + wire.string() + " "), std::string::npos)
      << standin::clipboardText();
  EXPECT_TRUE(drawn == standin::clientImage(window));
}

}  // namespace

namespace {

// Every file under `dir`, its folders included.
std::set<std::string> filesUnder(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    names.insert(std::filesystem::relative(entry.path(), dir).string());
  return names;
}

}  // namespace

// A file name is written into the command so that a shell passes it as it
// is: run by sh -c from another folder, the command reads that file, draws
// the window's picture and runs nothing the name says.
TEST_F(Picture, TheCopiedCommandTakesAnyFileNameLiterally) {
  const char* const names[] = {
      "x/$(touch PWNED)/w`touch PWNED2`!x.csv",
      "it's \"quoted\".csv",
      "a b\\c;touch PWNED3&&echo %PATH% ^|x.csv",
      "line\nbreak $HOME {a,b} *.csv",
      "\xC3\xA9t\xC3\xA9 ~ #1 'x'y'.csv",
      "-starts-with-a-dash.csv",
      "\u03BA \U0001F600.csv",  // through the clipboard's UTF-16 and back
  };
  const std::string samples = "s,kappa,tau\n0,1,0\n4,2,0.5\n9,0.5,-1\n";
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = dir / "data" / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << samples;
    window = startProgram();
    frameStep(window);
    ProgramOptions o;
    std::string problem;
    ASSERT_TRUE(parseProgramOptions({"--curve", file.string()}, o, problem)) << problem;
    applyProgramOptions(o);
    frameStep(window);
    const std::set<std::string> before = filesUnder(dir);
    const standin::Image drawn = runCopiedCommand();
    const standin::Image shown = standin::clientImage(window);
    ASSERT_FALSE(drawn.isNull());
    EXPECT_TRUE(drawn == shown);
    std::set<std::string> after = filesUnder(dir);
    after.erase("spirelle-view.png");
    after.erase("renderer.err");
    EXPECT_EQ(after, before);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    resetProgram();
  }
}

// A name with a byte that is not UTF-8 cannot be copied as text: Copy View
// as Command refuses it, saying which byte, and copies nothing.
TEST_F(Picture, ACopiedCommandRefusesANameThatIsNotUtf8) {
  const std::filesystem::path file = dir / "caf\xE9.csv";
  std::ofstream(file, std::ios::binary) << "s,kappa,tau\n0,1,0\n4,2,0.5\n";
  ProgramOptions o;
  std::string problem;
  ASSERT_TRUE(parseProgramOptions({"--curve", file.string()}, o, problem)) << problem;
  applyProgramOptions(o);
  frameStep(window);
  const std::string before = standin::clipboardText();
  standin::clearMessageBoxes();
  command(window, IDM_COPY_VIEW_COMMAND);
  frameStep(window);
  EXPECT_EQ(standin::clipboardText(), before);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_EQ(standin::messageBoxes()[0].text,
            "The command cannot be copied: \"" + (dir / "caf").string() +
                "0xE9.csv\": it has byte 0xE9, which is not UTF-8: the copied text would hold "
                "another character in its place.");
}
