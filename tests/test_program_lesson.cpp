// The lesson view inside the program's loop: Grow at given times of a fake
// clock, the build's stations untouched by what the lesson view keeps, the
// graphs' window resized and closed with the main window. (The graphs'
// pixels, s*, the arrows and Reset View: tests/e2e/lesson_probe.cpp, on the
// stand-in and under Wine.)

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/lesson.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "curve/curve_params.h"
#include "curve/random_walk.h"
#include "platform/standin/toolkit.h"
#include "platform/testing.h"
#include "app/build_ribbon.h"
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
    ASSERT_NE(ribbon, nullptr);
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
  tumbling = true;
  typeKey(window, 'g');
  EXPECT_TRUE(isChecked(window, IDM_GROW));
  EXPECT_EQ(currentStation(), 0);
  steps(20);
  EXPECT_EQ(currentStation(), 31);
  EXPECT_EQ(drawnStations(curveParams.steps), 32);
  const standin::Image grown = standin::clientImage(window);
  // The same view with 32 stations drawn by hand, then the whole ribbon.
  canvas->renderFrame(viewer, light, ribbon, ladder->panels, 32);
  EXPECT_EQ(standin::clientImage(window).pixels, grown.pixels);
  canvas->renderFrame(viewer, light, ribbon, ladder->panels, curveParams.steps);
  EXPECT_NE(standin::clientImage(window).pixels, grown.pixels);

  // Paused with the tumbling; the keys step meanwhile.
  typeKey(window, ' ');
  steps(5);
  EXPECT_EQ(currentStation(), 31);
  typeKey(window, '>');
  EXPECT_EQ(currentStation(), 41);
  typeKey(window, ' ');

  // On to the end: the whole ribbon, and Grow is over.
  steps(80);
  EXPECT_FALSE(growing);
  EXPECT_FALSE(isChecked(window, IDM_GROW));
  EXPECT_EQ(currentStation(), 124);
  EXPECT_EQ(drawnStations(curveParams.steps), 125);
}

// The Random type reads its walks at every call: what the lesson view keeps
// must not call them once more, nor change a bit of the stations.
TEST_F(Lesson, KeepingTheValuesLeavesTheStationsBitwise) {
  command(window, IDM_TYPE_RANDOM);
  const RandomGenerator generator = randomGenerator;
  const double kw = kappaWalk, tw = tauWalk;
  frameStep(window);
  const int n = curveParams.steps;
  const std::vector<RibbonStation> kept(ribbon, ribbon + n);
  const std::vector<double> keptKappa = stationKappa();
  randomGenerator = generator;
  kappaWalk = kw;
  tauWalk = tw;
  ASSERT_TRUE(buildRibbon(window, n, curveParams.stepSize, curveParams.width, curveParams.kappa,
                          curveParams.tau));
  EXPECT_EQ(std::memcmp(kept.data(), ribbon, sizeof(RibbonStation) * n), 0);
  ASSERT_EQ(keptKappa.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(stationCount(), n);
}

// The program's step reads kappa and tau at the stations: the graphs are the
// stations' values. The accurate integrator follows the curve between the
// stations: the graphs get the functions sampled eight times finer.
TEST_F(Lesson, GraphsSampleFinelyWhenTheBuildReadsBetweenStations) {
  const int n = curveParams.steps;
  EXPECT_EQ(graphStep(), curveParams.stepSize);
  EXPECT_EQ(graphKappa().size(), static_cast<std::size_t>(n));
  EXPECT_EQ(graphTau()[10], stationTau()[10]);

  command(window, IDM_ACCURATE_INTEGRATOR);
  frameStep(window);
  const double length = (n - 1) * curveParams.stepSize;
  ASSERT_EQ(graphKappa().size(), static_cast<std::size_t>(8 * (n - 1) + 1));
  EXPECT_DOUBLE_EQ(graphStep(), length / (8 * (n - 1)));
  EXPECT_EQ(graphTau()[80], curveParams.tau(80 * graphStep()));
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
      // No side has room: at the screen's right edge it covers 220 x 420
      // of it, below 640 x 240, above 640 x 420.
      {{0, 0, 1500, 900}, {1280, 0, 1920, 420}},
      {{0, 0, 1700, 700}, {0, 660, 640, 1080}},  // 640 x 40 below
  };
  for (const Case& c : cases) {
    const RECT r = placeBeside(c.owner, 640, 420, 1920, 1080);
    EXPECT_EQ(r.left, c.expected.left) << c.owner.left << "," << c.owner.top;
    EXPECT_EQ(r.top, c.expected.top) << c.owner.left << "," << c.owner.top;
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(r.bottom - r.top, 420);
  }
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
  ASSERT_NE(curvatureWindow, nullptr);
  ASSERT_TRUE(GetWindowRect(curvatureWindow, &graphs));
  EXPECT_FALSE(covers(main, graphs));
  EXPECT_EQ(graphs.left, main.right);
  EXPECT_EQ(graphs.top, main.top);
  EXPECT_LE(graphs.right, screenWidth) << screenWidth << " x " << screenHeight;
}

TEST_F(Lesson, GraphsWindowResizesRepaintsAndClosesWithTheMainWindow) {
  command(window, IDM_CURVATURE_WINDOW);
  const HWND graphs = curvatureWindow;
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
  EXPECT_EQ(curvatureWindow, nullptr);
}

// View > Osculating Circle marks its item, is redrawn as s* moves without
// the arrows shown, and adds its radius to the graphs' readout.
TEST_F(Lesson, OsculatingCircleFollowsSStarAndShowsItsRadius) {
  const auto readout = [this] {
    command(window, IDM_CURVATURE_WINDOW);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    const standin::Image image = standin::clientImage(curvatureWindow);
    closeCurvatureWindow();
    return image.pixels;
  };
  const auto plain = readout();
  typeKey(window, 'C');
  EXPECT_TRUE(isChecked(window, IDM_OSCULATING_CIRCLE));
  EXPECT_FALSE(frameShown());
  frameStep(window);
  EXPECT_FALSE(redrawPending);
  stepCurrentStation(10);
  EXPECT_TRUE(redrawPending);
  setCurrentStation(0);
  EXPECT_NE(readout(), plain);
  typeKey(window, 'C');
  EXPECT_FALSE(isChecked(window, IDM_OSCULATING_CIRCLE));
  EXPECT_EQ(readout(), plain);
}

}  // namespace
