// Parameters driven to their ends, and client areas from nothing to the
// largest there is: the program keeps running (or, where memory runs out,
// ends cleanly), and comes back to the right picture.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <cmath>
#include <ostream>
#include <string>

#include "app/build_ribbon.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "fuzz/program_driver.h"
#include "platform/qt/qt_testing.h"
#include "platform/testing.h"
#include "state/program_state.h"
#include "support/sanitizers.h"

#ifdef SPIRELLE_ASAN
// A request too large to be met is an answer the program handles, not an
// error of the test.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=8192";
}
#endif

namespace {

void command(HWND window, UINT id) {
  SendMessageA(window, WM_COMMAND, id, 0);
}
void key(HWND window, char c) {
  SendMessageA(window, WM_CHAR, static_cast<unsigned char>(c), 0);
}
void size(HWND window, int w, int h) {
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w, h));
}

bool finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void expectFiniteViewer(const Viewer& v) {
  for (double d : {v.extent, v.halfWidth, v.halfHeight, v.distance, v.fieldOfView, v.focal})
    EXPECT_TRUE(std::isfinite(d)) << d;
  EXPECT_TRUE(finite(v.target));
  EXPECT_TRUE(finite(v.eye));
  EXPECT_TRUE(finite(v.orientation.X));
  EXPECT_TRUE(finite(v.orientation.Y));
  EXPECT_TRUE(finite(v.orientation.Z));
}

void expectSameVector(const Vector3& a, const Vector3& b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

void expectSameViewer(const Viewer& a, const Viewer& b) {
  EXPECT_EQ(a.extent, b.extent);
  EXPECT_EQ(a.halfWidth, b.halfWidth);
  EXPECT_EQ(a.halfHeight, b.halfHeight);
  EXPECT_EQ(a.distance, b.distance);
  EXPECT_EQ(a.fieldOfView, b.fieldOfView);
  EXPECT_EQ(a.focal, b.focal);
  expectSameVector(a.target, b.target);
  expectSameVector(a.eye, b.eye);
  expectSameVector(a.orientation.X, b.orientation.X);
  expectSameVector(a.orientation.Y, b.orientation.Y);
  expectSameVector(a.orientation.Z, b.orientation.Z);
  EXPECT_EQ(a.windowWidth, b.windowWidth);
  EXPECT_EQ(a.windowHeight, b.windowHeight);
  EXPECT_EQ(a.scaleX, b.scaleX);
  EXPECT_EQ(a.scaleY, b.scaleY);
  EXPECT_EQ(a.centreX, b.centreX);
  EXPECT_EQ(a.centreY, b.centreY);
}

// The program started with tumbling off, so that its picture stands still.
HWND startStill() {
  HWND window = driver::start();
  key(window, ' ');
  size(window, 640, 480);
  driver::frame(window);
  return window;
}

// The first picture of a program that never saw anything unusual, after a
// rebuild: what every recovery below must show again.
struct Reference {
  standin::Image picture;
  Viewer viewer{4.0};
};

const Reference& reference() {
  static const Reference r = [] {
    Reference made;
    HWND window = startStill();
    command(window, IDM_RESET_PARAMS);
    driver::frame(window);
    made.picture = standin::clientImage(window);
    made.viewer = program().view.viewer;
    driver::finish();
    return made;
  }();
  return r;
}

// --- parameters ---

struct Extreme {
  const char* name;
  UINT id;
  double CurveParams::*value;  // of the program's curveParams
};
void PrintTo(const Extreme& c, std::ostream* os) {
  *os << c.name;
}

class ParameterExtreme : public testing::TestWithParam<Extreme> {};

// Each Increase or Decrease, again and again with a frame after each, until
// its value stops changing or reaches infinity or zero; then back to the
// preset and multipliers of 1, and the picture is the first one again.
TEST_P(ParameterExtreme, RepeatedUntilItSettlesThenRecovers) {
  const Extreme e = GetParam();
  const Reference& expected = reference();
  HWND window = startStill();

  double previous = program().curve.curveParams.*e.value;
  int presses = 0;
  bool settled = false;
  while (!settled && presses < 5000) {
    command(window, e.id);
    driver::frame(window);
    ++presses;
    const double now = program().curve.curveParams.*e.value;
    settled = now == previous || std::isinf(now) || now == 0.0 || std::isnan(now);
    previous = now;
  }
  ASSERT_TRUE(settled) << e.name << " still changing after " << presses << " presses";
  for (int i = 0; i < 3; ++i) driver::frame(window);
  ASSERT_FALSE(driver::ended()) << e.name;

  // The report holds numbers of any size.
  standin::clearMessageBoxes();
  command(window, IDM_SHOW_PARAMS);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_EQ(standin::messageBoxes()[0].text.rfind("Number of Steps = 125, Width = ", 0), 0u)
      << standin::messageBoxes()[0].text;

  command(window, IDM_TYPE_PSEUDOBASEBALL);
  command(window, IDM_RESET_PARAMS);
  driver::frame(window);
  expectSameViewer(program().view.viewer, expected.viewer);
  EXPECT_TRUE(standin::clientImage(window) == expected.picture) << e.name;
  EXPECT_EQ(driver::close(window), 0);
  driver::finish();
}

INSTANTIATE_TEST_SUITE_P(
    EachParameter, ParameterExtreme,
    testing::Values(Extreme{"WidthIncrease", IDM_WIDTH_INCREASE, &CurveParams::width},
                    Extreme{"WidthDecrease", IDM_WIDTH_DECREASE, &CurveParams::width},
                    Extreme{"StepSizeIncrease", IDM_STEP_SIZE_INCREASE, &CurveParams::stepSize},
                    Extreme{"StepSizeDecrease", IDM_STEP_SIZE_DECREASE, &CurveParams::stepSize},
                    Extreme{"KappaIncrease", IDM_KAPPA_INCREASE, &CurveParams::kappaMultiplier},
                    Extreme{"KappaDecrease", IDM_KAPPA_DECREASE, &CurveParams::kappaMultiplier},
                    Extreme{"TauIncrease", IDM_TAU_INCREASE, &CurveParams::tauMultiplier},
                    Extreme{"TauDecrease", IDM_TAU_DECREASE, &CurveParams::tauMultiplier}),
    [](const auto& info) { return std::string(info.param.name); });

// The lens stops at its clamps, from the menu and from the keys.
TEST(LensExtreme, EachLensCommandStopsAtItsClamp) {
  struct Lens {
    UINT id;
    char key;
    double limit;
  };
  for (const Lens& lens :
       {Lens{IDM_WIDE_ANGLE, 0, 2.8274333877}, Lens{IDM_TELEPHOTO, 0, 0.1963495408125},
        Lens{0, 'L', 2.8274333877}, Lens{0, 'l', 0.1963495408125}}) {
    HWND window = startStill();
    for (int i = 0; i < 40; ++i) {
      if (lens.id) {
        command(window, lens.id);
      } else {
        key(window, lens.key);
      }
      driver::frame(window);
    }
    EXPECT_EQ(program().view.viewer.fieldOfView, lens.limit);
    expectFiniteViewer(program().view.viewer);
    EXPECT_EQ(driver::close(window), 0);
    driver::finish();
  }
}

TEST(StepsExtreme, DecreaseStopsAtTen) {
  HWND window = startStill();
  for (int i = 0; i < 20; ++i) {
    command(window, IDM_STEPS_DECREASE);
    driver::frame(window);
  }
  EXPECT_EQ(program().curve.curveParams.steps, 10);
  ASSERT_NE(program().built.ladder, nullptr);
  EXPECT_EQ(program().built.ladder->length, 9);
  EXPECT_EQ(driver::close(window), 0);
  driver::finish();
}

// The curve behind the one shown, and how often it was read.
CurveFunction countedKappa = nullptr;
long long kappaReads = 0;
double countingKappa(double s) {
  ++kappaReads;
  return countedKappa(s);
}

// Past the range of int the product saturates; a Ribbon that large cannot be
// had, and the program says so and ends with 0 before reading the curve at
// all (not after looking at its 2^31 steps for undefined values).
TEST(StepsExtreme, IncreasePastIntSaturatesAndTheBuildFailsCleanly) {
#ifndef SPIRELLE_ASAN
  // However much memory the machine has, a Ribbon of INT_MAX stations must
  // not fit.
  rlimit before{};
  getrlimit(RLIMIT_AS, &before);
  rlimit bounded = before;
  bounded.rlim_cur = rlim_t{16} << 30;
  setrlimit(RLIMIT_AS, &bounded);
#endif
  HWND window = startStill();
  int presses = 0;
  int previous = program().curve.curveParams.steps;
  for (;;) {
    command(window, IDM_STEPS_INCREASE);
    ++presses;
    // Frames while a build is quick; beyond that only the presses.
    if (program().curve.curveParams.steps <= 20000) driver::frame(window);
    if (program().curve.curveParams.steps == previous) break;
    ASSERT_GT(program().curve.curveParams.steps, previous);
    previous = program().curve.curveParams.steps;
    ASSERT_LT(presses, 100);
  }
  EXPECT_EQ(program().curve.curveParams.steps, INT_MAX);
  standin::clearMessageBoxes();
  countedKappa = program().curve.curveParams.kappa;
  kappaReads = 0;
  program().curve.curveParams.kappa = countingKappa;
  driver::frame(window);
  program().curve.curveParams.kappa = countedKappa;
  EXPECT_EQ(kappaReads, 0);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_EQ(standin::messageBoxes()[0].text, "Failure in Ribbon Allocation!");
  EXPECT_EQ(standin::messageBoxes()[0].caption, "Memory Problems!");
  driver::frame(window);
  EXPECT_TRUE(driver::ended());
  EXPECT_EQ(driver::exitCode(), 0);
  driver::finish();
#ifndef SPIRELLE_ASAN
  setrlimit(RLIMIT_AS, &before);
#endif
}

// --- client areas ---

// 0 x 0 (minimised), 1 x 1, 1 x N, N x 1, the screen, the largest a size
// message can carry: pans, dollies and frames at each, then a normal size.
TEST(ClientAreaExtreme, DegenerateAndHugeSizesThenNormalAgain) {
  const Reference& expected = reference();
  HWND window = startStill();
  struct Size {
    int w, h;
  };
  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  for (const Size& s : {Size{0, 0}, Size{1, 1}, Size{1, 480}, Size{640, 1}, Size{0, 300},
                        Size{2, 2}, Size{screenW, screenH}, Size{65535, 65535}, Size{0, 0}}) {
    size(window, s.w, s.h);
    for (char c : {'+', '-', '*', '/'}) key(window, c);
    SendMessageA(window, WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), 0);
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0x8000), 0);
    SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
    driver::frame(window);
    SendMessageA(window, WM_RBUTTONDOWN, 0, 0);
    command(window, IDM_WIDTH_INCREASE);  // a rebuild at this size
    driver::frame(window);
    command(window, IDM_WIDTH_DECREASE);
    driver::frame(window);
  }
  ASSERT_FALSE(driver::ended());

  size(window, 640, 480);
  SendMessageA(window, WM_LBUTTONDOWN, 0, 0);  // recomputes focal
  expectFiniteViewer(program().view.viewer);
  EXPECT_EQ(program().view.viewer.windowWidth, 640);
  EXPECT_EQ(program().view.viewer.scaleX, 320);
  EXPECT_EQ(program().view.viewer.centreY, 240);

  command(window, IDM_RESET_PARAMS);
  driver::frame(window);
  expectSameViewer(program().view.viewer, expected.viewer);
  EXPECT_TRUE(standin::clientImage(window) == expected.picture);
  EXPECT_EQ(driver::close(window), 0);
  driver::finish();
}

// The same through the window itself: the smallest the frame allows, a thin
// one each way, maximised (the largest the screen gives) and larger still,
// then a normal size: the picture is the one a program shows that went
// straight to that size.
TEST(ClientAreaExtreme, RealResizesThenNormalAgain) {
  auto resize = [](HWND window, int w, int h) {
    ASSERT_TRUE(standin::resizeFrame(window, w, h));
    standin::runPlatformEvents();
  };
  auto pictureAtNormalSize = [&](bool throughExtremes) {
    HWND window = startStill();
    if (throughExtremes) {
      for (int i = 0; i < 6; ++i) {
        if (i == 4) {
          EXPECT_TRUE(standin::showFrame(window, SW_SHOWMAXIMIZED));
          standin::runPlatformEvents();
        } else {
          const int sizes[][2] = {{1, 1}, {1, 600}, {800, 1}, {0, 0}, {0, 0}, {5000, 5000}};
          resize(window, sizes[i][0], sizes[i][1]);
        }
        for (char c : {'+', '*'}) key(window, c);
        SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
        command(window, IDM_WIDTH_INCREASE);
        driver::frame(window);
        driver::frame(window);
      }
      command(window, IDM_WIDTH_DECREASE);
      command(window, IDM_WIDTH_DECREASE);
      command(window, IDM_WIDTH_DECREASE);
      command(window, IDM_WIDTH_DECREASE);
      command(window, IDM_WIDTH_DECREASE);
    }
    resize(window, 640, 480);
    expectFiniteViewer(program().view.viewer);
    command(window, IDM_TYPE_PSEUDOBASEBALL);
    driver::frame(window);
    const Viewer seen = program().view.viewer;
    const standin::Image picture = standin::clientImage(window);
    EXPECT_FALSE(driver::ended());
    EXPECT_EQ(driver::close(window), 0);
    driver::finish();
    return std::make_pair(seen, picture);
  };
  const auto straight = pictureAtNormalSize(false);
  const auto through = pictureAtNormalSize(true);
  expectSameViewer(through.first, straight.first);
  EXPECT_TRUE(through.second == straight.second);
  EXPECT_GT(straight.first.windowWidth, 100);
}

}  // namespace
