// A bitmap's drawing is kept as a list and drawn when it is read: whatever
// is drawn, and however it is read in between, the pixels are those of the
// same drawing done at once on a window.

#include <gtest/gtest.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>

#include <bit>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

constexpr int width = 300, height = 200;

LRESULT CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(w, m, wp, lp);
}

class DisplayList : public testing::Test {
 protected:
  void SetUp() override {
    standin::resetWindows();
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "DisplayListTest";
    RegisterClassA(&wc);
    direct = CreateWindowExA(0, "DisplayListTest", "", 0, 0, 0, width, height, nullptr, nullptr,
                             nullptr, nullptr);
    shown = CreateWindowExA(0, "DisplayListTest", "", 0, 0, 0, width, height, nullptr, nullptr,
                            nullptr, nullptr);
    directDC = GetDC(direct);
    shownDC = GetDC(shown);
    memoryDC = CreateCompatibleDC(shownDC);
    // A little larger than the windows, as the Canvas's surface is.
    bitmap = CreateCompatibleBitmap(shownDC, width + 70, height + 70);
    replaced = SelectObject(memoryDC, bitmap);
  }
  void TearDown() override {
    SelectObject(memoryDC, replaced);
    DeleteObject(bitmap);
    DeleteDC(memoryDC);
    ReleaseDC(direct, directDC);
    ReleaseDC(shown, shownDC);
    DestroyWindow(direct);
    DestroyWindow(shown);
  }

  // The same call on the window at once and on the bitmap through its list.
  template <typename Draw>
  void both(Draw draw) {
    draw(directDC);
    draw(memoryDC);
  }
  void fill(const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    both([&](HDC dc) {
      HGDIOBJ old = SelectObject(dc, brush);
      PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
      SelectObject(dc, old);
    });
    DeleteObject(brush);
  }
  void polygon(const std::vector<POINT>& points, COLORREF fillColour, COLORREF outline,
               bool outlined) {
    HBRUSH brush = CreateSolidBrush(fillColour);
    constexpr int nullPen = 5;  // PS_NULL in Windows: no outline
    HPEN pen = CreatePen(outlined ? PS_SOLID : nullPen, 1, outline);
    both([&](HDC dc) {
      HGDIOBJ oldBrush = SelectObject(dc, brush);
      HGDIOBJ oldPen = SelectObject(dc, pen);
      Polygon(dc, points.data(), static_cast<int>(points.size()));
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
    });
    DeleteObject(pen);
    DeleteObject(brush);
  }
  // Copies part of the bitmap to the window that shows it.
  void show(int x, int y, int w, int h) { BitBlt(shownDC, x, y, w, h, memoryDC, x, y, SRCCOPY); }
  void expectSame(const char* what) {
    show(0, 0, width, height);
    const standin::Image a = standin::clientImage(direct), b = standin::clientImage(shown);
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.width, b.width);
    int differ = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
    EXPECT_EQ(differ, 0) << what;
  }

  HWND direct = nullptr, shown = nullptr;
  HDC directDC = nullptr, shownDC = nullptr, memoryDC = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ replaced = nullptr;
};

// Frames as the Canvas draws them (a clear of the whole surface, then
// polygons), a few large ones and many small or large ones over each other, with
// partial copies, fills of a part and polygons reaching past the edges.
TEST_F(DisplayList, PixelsAreThoseOfDrawingAtOnce) {
  std::mt19937 random(7);
  const auto coordinate = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const auto colour = [&] { return static_cast<COLORREF>(random() & 0xFFFFFF); };
  const struct {
    const char* what;
    int polygons;
    int size;  // the largest extent of one
    int fewestPoints, mostPoints;
  } frames[] = {
      {"a few large shapes", 40, 250, 3, 6},
      {"many small shapes over each other", 6000, 12, 3, 6},
      {"many middling shapes", 3000, 60, 3, 6},
      {"shapes far past the edges", 2000, 2000, 3, 6},
      // Longer than the fill keeps room for on its stack, drawn by the
      // tile threads at the same time.
      {"many middling shapes of 17 to 24 points", 3000, 60, 17, 24},
      // Enough to draw for the helper threads to be woken.
      {"many large shapes over each other", 3000, 250, 3, 6},
      // Enough for the list to be sorted into its tiles in parts.
      {"more small shapes than one part bins", 40000, 12, 3, 6},
  };
  fill(RECT{0, 0, width, height}, RGB(9, 9, 9));  // the window's own pixels too
  for (const auto& f : frames) {
    SCOPED_TRACE(f.what);
    fill(RECT{0, 0, width + 70, height + 70}, RGB(255, 255, 255));
    for (int i = 0; i < f.polygons; ++i) {
      const int cx = coordinate(-20, width + 20), cy = coordinate(-20, height + 20);
      std::vector<POINT> points(
          static_cast<std::size_t>(coordinate(f.fewestPoints, f.mostPoints)));
      for (POINT& p : points)
        p = POINT{cx + coordinate(-f.size / 2, f.size / 2), cy + coordinate(-f.size / 2, f.size / 2)};
      polygon(points, colour(), colour(), i % 5 != 0);
      if (i % 997 == 500) {
        // A read of one part resolves that part; the rest stays listed.
        show(coordinate(0, width / 2), coordinate(0, height / 2), 70, 50);
        fill(RECT{coordinate(0, 100), coordinate(0, 100), coordinate(100, 250),
                  coordinate(100, 180)},
             colour());
      }
    }
    expectSame(f.what);
  }
}

// A batch of quadrilaterals, outlined in one colour or each in its own, as
// the same polygons drawn at once one call each, past the edges too.
TEST_F(DisplayList, QuadrilateralsInOneBatchAreThoseOfOnePolygonEach) {
  std::mt19937 random(11);
  const auto coordinate = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const COLORREF outline = RGB(1, 2, 3);
  for (const COLORREF* pen : {&outline, static_cast<const COLORREF*>(nullptr)}) {
    SCOPED_TRACE(pen ? "one outline" : "each its own outline");
    fill(RECT{0, 0, width, height}, RGB(255, 255, 255));
    const int quads = 5000;
    std::vector<POINT> points;
    std::vector<COLORREF> fills;
    for (int k = 0; k < quads; ++k) {
      const int cx = coordinate(-30, width + 30), cy = coordinate(-30, height + 30);
      for (int c = 0; c < 4; ++c)
        points.push_back(POINT{cx + coordinate(-25, 25), cy + coordinate(-25, 25)});
      fills.push_back(static_cast<COLORREF>(random() & 0xFFFFFF));
    }
    // One Polygon each on the window, the batch on the bitmap's list.
    for (int k = 0; k < quads; ++k) {
      HBRUSH brush = CreateSolidBrush(fills[static_cast<std::size_t>(k)]);
      HPEN own = CreatePen(PS_SOLID, 1, pen ? *pen : fills[static_cast<std::size_t>(k)]);
      HGDIOBJ oldBrush = SelectObject(directDC, brush);
      HGDIOBJ oldPen = SelectObject(directDC, own);
      Polygon(directDC, points.data() + 4 * k, 4);
      SelectObject(directDC, oldPen);
      SelectObject(directDC, oldBrush);
      DeleteObject(own);
      DeleteObject(brush);
    }
    drawQuadrilaterals(memoryDC, points.data(), fills.data(), quads, pen);
    expectSame("the batch");
  }
}

// Reads by other ways than a copy, and drawing that is not listed, see the
// list drawn first.
TEST_F(DisplayList, EveryReadAndDirectDrawingComesAfterTheList) {
  fill(RECT{0, 0, width + 70, height + 70}, RGB(255, 255, 255));
  polygon({{10, 10}, {200, 20}, {150, 150}}, RGB(200, 0, 0), RGB(0, 0, 0), true);
  // The bitmap copied onto itself, then onto the window.
  both([&](HDC dc) { BitBlt(dc, 50, 50, 100, 80, dc, 0, 0, SRCCOPY); });
  polygon({{100, 5}, {290, 190}, {20, 190}}, RGB(0, 0, 200), RGB(0, 255, 0), true);
  expectSame("after a copy of the bitmap onto itself");

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width + 70;
  info.bmiHeader.biHeight = -(height + 70);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  polygon({{0, 0}, {40, 0}, {40, 40}}, RGB(1, 2, 3), RGB(4, 5, 6), true);
  std::vector<std::uint32_t> bits(static_cast<std::size_t>((width + 70) * (height + 70)));
  ASSERT_EQ(GetDIBits(memoryDC, bitmap, 0, height + 70, bits.data(), &info, DIB_RGB_COLORS),
            height + 70);
  EXPECT_EQ(bits[static_cast<std::size_t>(1 * (width + 70) + 30)], 0x010203u) << "GetDIBits";
}

// The threads that draw tiles beside the caller follow the processors the
// process may use (taskset, a container's share), not all the machine has:
// a run pinned to one processor starts none. Each count is tried in a fresh
// process started pinned, in which this test checks its own helpers.
TEST(TileHelpers, FollowTheProcessorsTheProcessMayUse) {
  if (const char* expected = std::getenv("SPIRELLE_EXPECTED_TILE_HELPERS")) {
    DWORD_PTR mine = 0, all = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &mine, &all));
    EXPECT_EQ(mine & ~all, 0u);
    EXPECT_EQ(std::popcount(mine), std::atoi(std::getenv("SPIRELLE_PINNED_PROCESSORS")));
    EXPECT_EQ(standin::tileHelpers(), std::atoi(expected));
    return;
  }
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  std::vector<int> processors;
  for (int i = 0; i < 64; ++i)
    if (CPU_ISSET(i, &allowed)) processors.push_back(i);
  const std::string filter =
      std::string("--gtest_filter=") +
      testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
      testing::UnitTest::GetInstance()->current_test_info()->name();
  for (const int pinned : {1, 2, 3, 8, 9, 12}) {
    if (pinned > static_cast<int>(processors.size())) continue;
    cpu_set_t set;
    CPU_ZERO(&set);
    // The last ones, so that processor 0 is not always among them.
    for (int i = 0; i < pinned; ++i) CPU_SET(processors[processors.size() - 1 - i], &set);
    std::vector<std::string> env{"SPIRELLE_EXPECTED_TILE_HELPERS=" +
                                     std::to_string(std::min(pinned - 1, 7)),
                                 "SPIRELLE_PINNED_PROCESSORS=" + std::to_string(pinned)};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", flag = filter;
    char* argv[] = {self.data(), flag.data(), nullptr};
    // The child starts with this thread's processors.
    ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp.data());
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << pinned << " processors";
  }
}

}  // namespace
