// The lesson view inside the program's loop: Grow at given times of a fake
// clock, the build's stations untouched by what the lesson view keeps, the
// graphs' window resized and closed with the main window. (The graphs'
// pixels, s*, the arrows and Reset View: tests/e2e/lesson_probe.cpp, on the
// stand-in and under Wine.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/build_ribbon.h"
#include "app/lesson.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "curve/custom_curve.h"
#include "curve/formula.h"
#include "curve/random_walk.h"
#include "platform/standin/toolkit.h"
#include "platform/testing.h"
#include "state/program_state.h"
#include "test_program_support.h"

namespace {

class Lesson : public testing::Test {
 protected:
  void SetUp() override {
    useOneSecondFakeClock();
    window = startProgram();
    ASSERT_NE(window, nullptr);
    frameStep(window);  // the first build
    ASSERT_NE(program().built.ribbon, nullptr);
  }
  void TearDown() override { resetProgram(); }

  void steps(int n) {
    for (int i = 0; i < n; ++i) frameStep(window);
  }

  HWND window = nullptr;
};

// Every step of the fake clock is capped at 0.1 s: 20 steps are 2 s of the
// 8, a quarter of the 124 stations' way.
TEST_F(Lesson, GrowDrawsOnlyTheStationsUpToSStarAtItsTime) {
  program().frame.tumbling = true;
  typeKey(window, 'g');
  EXPECT_TRUE(isChecked(window, IDM_GROW));
  EXPECT_EQ(currentStation(), 0);
  steps(20);
  EXPECT_EQ(currentStation(), 31);
  EXPECT_EQ(drawnStations(program().curve.curveParams.steps), 32);
  const standin::Image grown = standin::clientImage(window);
  // The same view with 32 stations drawn by hand, then the whole ribbon.
  program().window.canvas->renderFrame(program().view.viewer, program().view.light,
                                       program().built.ribbon, program().built.ladder->panels, 32);
  EXPECT_EQ(standin::clientImage(window).pixels, grown.pixels);
  program().window.canvas->renderFrame(program().view.viewer, program().view.light,
                                       program().built.ribbon, program().built.ladder->panels,
                                       program().curve.curveParams.steps);
  EXPECT_NE(standin::clientImage(window).pixels, grown.pixels);

  // Space pauses the growth with the tumbling; the keys step meanwhile.
  typeKey(window, ' ');
  EXPECT_FALSE(program().frame.tumbling);
  steps(5);
  EXPECT_EQ(currentStation(), 31);
  typeKey(window, '>');
  EXPECT_EQ(currentStation(), 41);
  typeKey(window, ' ');
  EXPECT_TRUE(program().frame.tumbling);
  EXPECT_TRUE(isChecked(window, IDM_TUMBLE));

  // On to the end: the whole ribbon, and Grow is over.
  steps(80);
  EXPECT_FALSE(program().lesson.growing);
  EXPECT_FALSE(isChecked(window, IDM_GROW));
  EXPECT_EQ(currentStation(), 124);
  EXPECT_EQ(drawnStations(program().curve.curveParams.steps), 125);
}

// The lesson's order: Space first to stop the tumbling, then g. The ribbon
// grows on its own with the view still; Space pauses and resumes the growth
// and leaves the tumbling stopped; once grown, Space tumbles again.
TEST_F(Lesson, GrowingRunsWhileTheTumblingIsStopped) {
  program().frame.tumbling = true;
  typeKey(window, ' ');
  EXPECT_FALSE(program().frame.tumbling);
  typeKey(window, 'g');
  EXPECT_TRUE(frameStepHasWork());
  steps(20);
  EXPECT_EQ(currentStation(), 31);
  typeKey(window, ' ');
  steps(5);
  EXPECT_EQ(currentStation(), 31);
  EXPECT_FALSE(frameStepHasWork());
  typeKey(window, ' ');
  EXPECT_FALSE(program().frame.tumbling);
  steps(20);
  EXPECT_EQ(currentStation(), 62);
  steps(60);
  EXPECT_FALSE(program().lesson.growing);
  EXPECT_FALSE(frameStepHasWork());
  typeKey(window, ' ');
  EXPECT_TRUE(program().frame.tumbling);
}

// The Random type reads its walks at every call: what the lesson view keeps
// must not call them once more, nor change a bit of the stations.
TEST_F(Lesson, KeepingTheValuesLeavesTheStationsBitwise) {
  command(window, IDM_TYPE_RANDOM);
  const RandomGenerator generator = program().curve.randomGenerator;
  const double kw = program().curve.kappaWalk, tw = program().curve.tauWalk;
  frameStep(window);
  const int n = program().curve.curveParams.steps;
  const std::vector<RibbonStation> kept(program().built.ribbon, program().built.ribbon + n);
  const std::vector<double> keptKappa = stationKappa();
  program().curve.randomGenerator = generator;
  program().curve.kappaWalk = kw;
  program().curve.tauWalk = tw;
  ASSERT_TRUE(buildRibbon(window, n, program().curve.curveParams.stepSize,
                          program().curve.curveParams.width, program().curve.curveParams.kappa,
                          program().curve.curveParams.tau));
  EXPECT_EQ(std::memcmp(kept.data(), program().built.ribbon, sizeof(RibbonStation) * n), 0);
  ASSERT_EQ(keptKappa.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(stationCount(), n);
}

// The program's step reads kappa and tau at the stations: the graphs are the
// stations' values. The accurate integrator follows the curve between the
// stations: the graphs get the functions sampled eight times finer.
TEST_F(Lesson, GraphsSampleFinelyWhenTheBuildReadsBetweenStations) {
  const int n = program().curve.curveParams.steps;
  EXPECT_EQ(graphStep(), program().curve.curveParams.stepSize);
  EXPECT_EQ(graphKappa().size(), static_cast<std::size_t>(n));
  EXPECT_EQ(graphTau()[10], stationTau()[10]);

  command(window, IDM_ACCURATE_INTEGRATOR);
  frameStep(window);
  const double length = (n - 1) * program().curve.curveParams.stepSize;
  ASSERT_EQ(graphKappa().size(), static_cast<std::size_t>(8 * (n - 1) + 1));
  EXPECT_DOUBLE_EQ(graphStep(), length / (8 * (n - 1)));
  EXPECT_EQ(graphTau()[80], program().curve.curveParams.tau(80 * graphStep()));
  EXPECT_EQ(stationCount(), n);
}

// The graphs' window opens beside the main window, not over it: to its
// right where the screen has room, else where it covers the least of it,
// and on the screen.
TEST(PlaceBeside, RightElseLeftBelowAboveElseWhereItCoversLeast) {
  struct Case {
    RECT owner;
    RECT expected;
  };
  const Case cases[] = {
      {{100, 100, 700, 500}, {700, 100, 1340, 520}},     // right
      {{1200, 700, 1900, 1000}, {560, 660, 1200, 1080}},  // left, moved up onto the screen
      {{0, 0, 1900, 600}, {0, 600, 640, 1020}},           // below
      {{0, 500, 1900, 1000}, {0, 80, 640, 500}},          // above
      // No side has room for it whole: smaller on the first with room for
      // 400 x 280, 420 wide on the right, 380 high below.
      {{0, 0, 1500, 900}, {1500, 0, 1920, 420}},
      {{0, 0, 1700, 700}, {0, 700, 640, 1080}},
      // Nor for that: where it covers least, 640 x 40 below.
      {{0, 0, 1700, 820}, {0, 660, 640, 1080}},
  };
  for (const Case& c : cases) {
    const RECT r = placeBeside(c.owner, 640, 420, 1920, 1080);
    EXPECT_EQ(r.left, c.expected.left) << c.owner.right << "," << c.owner.bottom;
    EXPECT_EQ(r.top, c.expected.top) << c.owner.right << "," << c.owner.bottom;
    EXPECT_EQ(r.right, c.expected.right) << c.owner.right << "," << c.owner.bottom;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.owner.right << "," << c.owner.bottom;
  }
  // The owner's caption and menu bar count ten times: below, covering
  // 640 x 310 of it, not on the left over its menus (427 x 420).
  const RECT owner{213, 133, 1068, 690};
  const RECT clear = placeBeside(owner, 640, 420, 1280, 800, 60);
  EXPECT_EQ(clear.left, 213);
  EXPECT_EQ(clear.top, 380);
  EXPECT_EQ(placeBeside(owner, 640, 420, 1280, 800).left, 0);
  // Larger than the screen: at its top left.
  const RECT big = placeBeside(RECT{0, 0, 100, 100}, 640, 420, 320, 240);
  EXPECT_EQ(big.left, 0);
  EXPECT_EQ(big.top, 0);
}

TEST_F(Lesson, TheGraphsWindowOpensBesideTheMainWindowNotOverIt) {
  const auto covers = [](const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Where the user put the main window, with room on its right.
  ASSERT_GT(screenWidth, 640 + 100);
  standin::feed::frameMoved(window, 40, 30, screenWidth - 640 - 60, screenHeight / 2);
  RECT main{}, graphs{};
  ASSERT_TRUE(GetWindowRect(window, &main));
  command(window, IDM_CURVATURE_WINDOW);
  ASSERT_NE(program().graphs.curvatureWindow, nullptr);
  ASSERT_TRUE(GetWindowRect(program().graphs.curvatureWindow, &graphs));
  EXPECT_FALSE(covers(main, graphs));
  EXPECT_EQ(graphs.left, main.right);
  EXPECT_EQ(graphs.top, main.top);
  EXPECT_LE(graphs.right, screenWidth) << screenWidth << " x " << screenHeight;
}

TEST_F(Lesson, GraphsWindowResizesRepaintsAndClosesWithTheMainWindow) {
  command(window, IDM_CURVATURE_WINDOW);
  const HWND graphs = program().graphs.curvatureWindow;
  ASSERT_NE(graphs, nullptr);
  EXPECT_TRUE(frameShown());
  standin::feed::clientResized(graphs, 320, 240, false);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  const standin::Image image = standin::clientImage(graphs);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 240);
  const GraphLayout g = graphLayout(320, 240);
  int kappaPixels = 0;
  const std::uint32_t kappa =
      standin::rgbPixel(GetRValue(kappaGraphColour), GetGValue(kappaGraphColour),
                        GetBValue(kappaGraphColour));
  for (int x = g.left; x <= g.right; ++x)
    for (int y = g.top; y <= g.bottom; ++y) kappaPixels += image.pixel(x, y) == kappa;
  EXPECT_GT(kappaPixels, (g.right - g.left) / 2);

  standin::feed::closeRequest(window);
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT)
    DispatchMessageA(&message);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsWindow(graphs));
  EXPECT_EQ(program().graphs.curvatureWindow, nullptr);
}

// View > Osculating Circle marks its item, is redrawn as s* moves without
// the arrows shown, and adds its radius to the graphs' readout.
TEST_F(Lesson, OsculatingCircleFollowsSStarAndShowsItsRadius) {
  const auto readout = [this] {
    command(window, IDM_CURVATURE_WINDOW);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    const standin::Image image = standin::clientImage(program().graphs.curvatureWindow);
    closeCurvatureWindow();
    return image.pixels;
  };
  const auto plain = readout();
  typeKey(window, 'C');
  EXPECT_TRUE(isChecked(window, IDM_OSCULATING_CIRCLE));
  EXPECT_FALSE(frameShown());
  frameStep(window);
  EXPECT_FALSE(program().frame.redrawPending);
  stepCurrentStation(10);
  EXPECT_TRUE(program().frame.redrawPending);
  setCurrentStation(0);
  EXPECT_NE(readout(), plain);
  typeKey(window, 'C');
  EXPECT_FALSE(isChecked(window, IDM_OSCULATING_CIRCLE));
  EXPECT_EQ(readout(), plain);
}

}  // namespace

namespace {

// Every station's centre and edge inside the main window, and the frame's
// arrows where they show; and how near the nearest comes to an edge, in
// pixels.
bool wholeInView(HWND window, int& nearest) {
  RECT client{};
  GetClientRect(window, &client);
  nearest = client.right + client.bottom;
  const auto inside = [&](int x, int y) {
    nearest = std::min({nearest, x, y, static_cast<int>(client.right) - x,
                        static_cast<int>(client.bottom) - y});
    return x >= 0 && y >= 0 && x <= client.right && y <= client.bottom;
  };
  bool all = true;
  for (int i = 0; i < definedStationCount(); ++i)
    for (const Vector3& p : {program().built.ribbon[i].centre, program().built.ribbon[i].edge}) {
      const Vector3 v = program().view.viewer.toView(p);
      int x = 0, y = 0;
      all = all && program().view.viewer.project(v.x, v.y, v.z, x, y) == ClipCode::inside &&
            inside(x, y);
    }
  POINT arrows[4];
  if (frameShown()) {
    all = all && frameArrowPoints(program().view.viewer, currentStation(), arrows);
    for (const POINT& a : arrows) all = all && inside(a.x, a.y);
  }
  return all;
}

// Reset View and the gallery's opening views show the whole ribbon, the
// arrows at s* too, in a wide and a tall window, close to the edge that
// limits it.
TEST_F(Lesson, ResetViewAndTheOpeningViewsShowTheWholeCurve) {
  const struct {
    const char* name;
    char type;  // its key, or 0: kappa 1, tau s
    bool byReset;
  } cases[] = {
      {"Pseudobaseball", '1', true}, {"Helix", '2', true},         {"kappa 1, tau s", 0, true},
      {"Conical Helix", '9', false}, {"Trefoil Knot", 'e', false}, {"Conical Helix", '9', true},
  };
  const struct {
    int width, height;
  } sizes[] = {{1500, 400}, {360, 800}};
  for (const auto& size : sizes)
    for (const auto& c : cases)
      for (bool arrows : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.name << " in " << size.width << "x" << size.height
                                        << (c.byReset ? " after r" : " opening")
                                        << (arrows ? " with the arrows" : ""));
        standin::feed::clientResized(window, size.width, size.height, false);
        if (program().lesson.showFrame != arrows) typeKey(window, 'f');
        setCurrentStation(80);  // of every curve here
        if (c.type) {
          typeKey(window, c.type);
        } else {
          Formula kappa, tau;
          std::string error;
          ASSERT_TRUE(compileFormula("1", kappa, error));
          ASSERT_TRUE(compileFormula("s", tau, error));
          useKappaFormula(kappa);
          useTauFormula(tau);
          program().frame.rebuildPending = true;
        }
        program().frame.tumbling = false;
        frameStep(window);
        ASSERT_EQ(currentStation(), 80);
        if (c.byReset) {
          program().view.viewer.rotate(0.4, 1.1, 0.2);  // as tumbling leaves it
          typeKey(window, 'r');
        }
        int nearest = 0;
        EXPECT_TRUE(wholeInView(window, nearest));
        EXPECT_GT(nearest, 0);
        EXPECT_LT(nearest, std::min(size.width, size.height) / 8);
      }
}

}  // namespace

namespace {

// The graphs' window hands its keys to the main window: a character typed
// there runs its command, and F11 (a key that types nothing) turns full
// screen on and off, its mark with it; a key that is no command's is the
// graphs' window's own.
TEST_F(Lesson, KeysInTheGraphsWindowActAsInTheMainWindow) {
  typeKey(window, 'c');
  ASSERT_NE(program().graphs.curvatureWindow, nullptr);
  SendMessageA(program().graphs.curvatureWindow, WM_CHAR, 'N', 0);
  EXPECT_EQ(program().curve.curveParams.steps, 187);
  for (bool on : {true, false}) {
    EXPECT_EQ(SendMessageA(program().graphs.curvatureWindow, WM_KEYDOWN, VK_F11, 0), 0);
    EXPECT_EQ(program().window.fullScreen, on);
    EXPECT_EQ(isChecked(window, IDM_FULL_SCREEN), on);
  }
  const int steps = program().curve.curveParams.steps;
  SendMessageA(program().graphs.curvatureWindow, WM_KEYDOWN, 'N', 0);
  EXPECT_EQ(program().curve.curveParams.steps, steps);
  EXPECT_NE(program().graphs.curvatureWindow, nullptr);
}

// The graphs' window closed by its own close box takes the arrows that came
// with it, and Show Frame's mark.
TEST_F(Lesson, ClosingTheGraphsWindowItselfTakesShowFramesMark) {
  typeKey(window, 'c');
  ASSERT_TRUE(isChecked(window, IDM_SHOW_FRAME));
  SendMessageA(program().graphs.curvatureWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(program().graphs.curvatureWindow, nullptr);
  EXPECT_FALSE(frameShown());
  EXPECT_FALSE(isChecked(window, IDM_SHOW_FRAME));
}

// Show Frame is checked whenever the arrows show: opening the graphs checks
// it, closing them takes it back unless the user had it or chose it since;
// `c` opens and closes them.
TEST_F(Lesson, ShowFrameIsCheckedWheneverTheArrowsShow) {
  const struct {
    const char* keys;  // f: Show Frame, c: the graphs
    bool shown;
  } cases[] = {
      {"c", true}, {"cc", false}, {"fc", true}, {"fcc", true}, {"cf", false},
      {"cfc", false}, {"cff", true}, {"cffc", true}, {"f", true}, {"ff", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    for (const char* k = c.keys; *k; ++k) typeKey(window, *k);
    EXPECT_EQ(frameShown(), c.shown);
    EXPECT_EQ(isChecked(window, IDM_SHOW_FRAME), c.shown);
    EXPECT_EQ(program().graphs.curvatureWindow != nullptr,
              std::count(c.keys, c.keys + std::strlen(c.keys), 'c') % 2 == 1);
    // Back to neither.
    if (program().graphs.curvatureWindow) typeKey(window, 'c');
    if (program().lesson.showFrame) typeKey(window, 'f');
    ASSERT_FALSE(isChecked(window, IDM_SHOW_FRAME));
  }
}

// SetWindowPos and MoveWindow as Win32 has them: the frame where asked,
// the place or the size kept where the flags say.
TEST_F(Lesson, SetWindowPosAndMoveWindowPlaceTheFrame) {
  command(window, IDM_CURVATURE_WINDOW);
  const HWND graphs = program().graphs.curvatureWindow;
  ASSERT_NE(graphs, nullptr);
  ASSERT_TRUE(MoveWindow(graphs, 30, 40, 500, 300, TRUE));
  const struct {
    int x, y, width, height;
    UINT flags;
    RECT expected;
  } cases[] = {
      {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE, {30, 40, 530, 340}},
      {70, 80, 1, 1, SWP_NOSIZE, {70, 80, 570, 380}},
      {5, 5, 320, 240, SWP_NOMOVE | SWP_NOZORDER, {70, 80, 390, 320}},
      {10, 20, 400, 200, 0, {10, 20, 410, 220}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SetWindowPos(graphs, HWND_TOP, c.x, c.y, c.width, c.height, c.flags));
    RECT r{};
    ASSERT_TRUE(GetWindowRect(graphs, &r));
    EXPECT_EQ(r.left, c.expected.left) << c.flags;
    EXPECT_EQ(r.top, c.expected.top) << c.flags;
    EXPECT_EQ(r.right, c.expected.right) << c.flags;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.flags;
  }
  DestroyWindow(graphs);
  EXPECT_FALSE(SetWindowPos(graphs, HWND_TOP, 0, 0, 1, 1, 0));
  EXPECT_FALSE(MoveWindow(graphs, 0, 0, 1, 1, FALSE));
}

}  // namespace

namespace {

// How tall the text below the plot is (the s axis's numbers and name and the
// readout, first dark row to last) in the graphs window at this size.
int textRowsBelowThePlot(HWND graphs, int width, int height) {
  standin::feed::clientResized(graphs, width, height, false);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  const standin::Image image = standin::clientImage(graphs);
  const GraphLayout g = graphLayout(width, height);
  int first = -1, last = -1;
  for (int y = g.bottom + 2; y < image.height; ++y) {
    bool ink = false;
    for (int x = 0; x < image.width && !ink; ++x) {
      // Dark, the text's edges too (the toolkit smooths them).
      const std::uint32_t p = image.pixel(x, y);
      ink = std::max({standin::redOf(p), standin::greenOf(p), standin::blueOf(p)}) < 160;
    }
    if (ink && first < 0) first = y;
    if (ink) last = y;
  }
  return first < 0 ? 0 : last - first + 1;
}

// The graphs' text grows with the display's resolution, with the window
// and with View > Larger Text, and shrinks with Smaller Text: measured in
// the pixels drawn.
TEST_F(Lesson, TheGraphsTextScalesWithTheResolutionTheWindowAndTheTextSize) {
  command(window, IDM_CURVATURE_WINDOW);
  const HWND graphs = program().graphs.curvatureWindow;
  ASSERT_NE(graphs, nullptr);
  const int base = textRowsBelowThePlot(graphs, 640, 420);
  ASSERT_GT(base, 30);
  const struct {
    const char* what;
    int dpi, width, height, textSteps;
    double factor;
  } cases[] = {
      {"192 dpi, the same size in inches", 192, 1280, 840, 0, 2.0},
      {"192 dpi, the same pixels", 192, 640, 420, 0, 2.0},
      {"96 dpi, twice the size", 96, 1280, 840, 0, 2.0},
      {"96 dpi, a wider window only", 96, 1280, 420, 0, 1.0},
      {"three steps larger", 96, 640, 420, 3, 1.953125},
      {"two steps smaller", 96, 640, 420, -2, 0.64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    standin::setDeviceResolution(c.dpi, c.dpi);
    for (int i = 0; i < std::abs(c.textSteps); ++i)
      command(window, c.textSteps > 0 ? IDM_LARGER_TEXT : IDM_SMALLER_TEXT);
    const double ratio =
        static_cast<double>(textRowsBelowThePlot(graphs, c.width, c.height)) / base;
    EXPECT_NEAR(ratio, c.factor, 0.2 * c.factor);
    for (int i = 0; i < std::abs(c.textSteps); ++i)
      command(window, c.textSteps > 0 ? IDM_SMALLER_TEXT : IDM_LARGER_TEXT);
    standin::setDeviceResolution(96, 96);
  }
}

// The frame's arrows are at least two pixels wide at 96 dpi, and wider at
// a higher resolution.
TEST_F(Lesson, TheArrowsAreAtLeastTwoPixelsWideAndScale) {
  program().frame.tumbling = false;
  typeKey(window, 'f');
  setCurrentStation(40);
  const auto widest = [this](int dpi) {
    standin::setDeviceResolution(dpi, dpi);
    program().frame.redrawPending = true;
    frameStep(window);
    const standin::Image image = standin::clientImage(window);
    const std::uint32_t red = standin::rgbPixel(GetRValue(frameArrowColours[0]),
                                                GetGValue(frameArrowColours[0]),
                                                GetBValue(frameArrowColours[0]));
    // The longest run of T's colour across a row or down a column, at the
    // middle of the shaft.
    POINT a[4];
    EXPECT_TRUE(frameArrowPoints(program().view.viewer, 40, a));
    const int mx = (a[0].x + a[1].x) / 2, my = (a[0].y + a[1].y) / 2;
    int across = 0, down = 0;
    for (int x = mx - 12; x <= mx + 12; ++x)
      across += x >= 0 && x < image.width && image.pixel(x, my) == red;
    for (int y = my - 12; y <= my + 12; ++y)
      down += y >= 0 && y < image.height && image.pixel(mx, y) == red;
    standin::setDeviceResolution(96, 96);
    return std::min(across, down);
  };
  const int at96 = widest(96);
  EXPECT_GE(at96, 2);
  // Twice as wide, and a pixel more where the shaft runs aslant.
  EXPECT_GT(widest(192), 2 * at96) << at96;
}

// On the rotation-minimising ribbon the second and third arrows are M,
// across the ribbon to its edge, and T x M, the ribbon's normal: on the
// Trefoil Knot halfway round they are no longer N and B.
TEST_F(Lesson, TheArrowsShowTheFrameTheRibbonUses) {
  program().frame.tumbling = false;
  typeKey(window, 'e');
  typeKey(window, 'f');
  command(window, IDM_BISHOP_RIBBON);
  frameStep(window);
  const int station = 150;
  setCurrentStation(station);
  POINT a[4];
  ASSERT_TRUE(frameArrowPoints(program().view.viewer, station, a));
  StationFrame f;
  ASSERT_TRUE(stationFrame(station, f));
  const RibbonStation& st = program().built.ribbon[station];
  const double l = frameArrowLength(program().view.viewer);
  const auto at = [](const Vector3& p) {
    const Vector3 v = program().view.viewer.toView(p);
    int x = 0, y = 0;
    program().view.viewer.project(v.x, v.y, v.z, x, y);
    return POINT{x, y};
  };
  const Vector3 M = scale(1.0 / program().curve.curveParams.width, subtract(st.edge, st.centre));
  const POINT m = at(add(f.point, scale(l, M))), tm = at(add(f.point, scale(l, st.normal)));
  const POINT n = at(add(f.point, scale(l, f.N)));
  EXPECT_EQ(a[2].x, m.x);
  EXPECT_EQ(a[2].y, m.y);
  EXPECT_EQ(a[3].x, tm.x);
  EXPECT_EQ(a[3].y, tm.y);
  EXPECT_GT(std::abs(a[2].x - n.x) + std::abs(a[2].y - n.y), 10);
}

}  // namespace
