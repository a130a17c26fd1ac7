// Nothing is allocated per frame: the heap is watched across a thousand
// frame steps of a tumbling ribbon in each colour mode and shading. Closing
// the window then ends the program cleanly and leaves nothing behind.

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <ostream>

#include "app/build_ribbon.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "fuzz/program_driver.h"
#include "platform/qt/qt_testing.h"
#include "platform/standin/window.h"
#include "platform/testing.h"
#include "state/program_state.h"
#include "support/sanitizers.h"

namespace {

// Heap allocations made on the watched thread while counting is on.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
pthread_t watchedThread;

void noteAllocation() {
  if (counting.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), watchedThread))
    allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

#ifdef SPIRELLE_ASAN
#include <sanitizer/lsan_interface.h>

// The sanitizer owns malloc; it calls this for every allocation, operator new
// included.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void onMalloc(const volatile void*, std::size_t) {
  noteAllocation();
}
void onFree(const volatile void*) {}
[[maybe_unused]] const int hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
}  // namespace

#else
// Every allocation of the process goes through these, operator new and Qt's
// included, on to the C library's own allocator.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

void* malloc(std::size_t size) {
  noteAllocation();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  noteAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
  noteAllocation();
  return __libc_realloc(block, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  noteAllocation();
  return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  noteAllocation();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  noteAllocation();
  *block = __libc_memalign(alignment, size);
  return *block ? 0 : 12;  // ENOMEM
}
}
#endif

namespace {

struct Mode {
  const char* name;
  bool twoColour;
  UINT shading;
};
void PrintTo(const Mode& c, std::ostream* os) {
  *os << c.name;
}

class NoAllocationPerFrame : public testing::TestWithParam<Mode> {};

TEST_P(NoAllocationPerFrame, AThousandTumblingFrames) {
  const Mode mode = GetParam();
  HWND window = driver::start();
  ASSERT_NE(window, nullptr);
  if (mode.twoColour) SendMessageA(window, WM_COMMAND, IDM_TWO_COLOR, 0);
  SendMessageA(window, WM_COMMAND, mode.shading, 0);
  // The first frames build the ribbon and settle whatever is made once.
  for (int i = 0; i < 3; ++i) driver::frame(window);
  ASSERT_NE(program().built.ladder, nullptr);
  ASSERT_TRUE(program().frame.tumbling);
  ASSERT_EQ(program().window.canvas->twoColour, mode.twoColour);

  watchedThread = pthread_self();
  allocations = 0;
  counting = true;
  for (int i = 0; i < 1000; ++i) frameStep(window);
  counting = false;

  EXPECT_EQ(allocations.load(), 0) << mode.name << ": allocations in 1000 frames";
  EXPECT_EQ(driver::close(window), 0);
  driver::finish();
}

INSTANTIATE_TEST_SUITE_P(ColourModesAndShadings, NoAllocationPerFrame,
                         testing::Values(Mode{"GreyPretty", false, IDM_PRETTY_SHADING},
                                         Mode{"GreyFast", false, IDM_FAST_SHADING},
                                         Mode{"TwoColourPretty", true, IDM_PRETTY_SHADING},
                                         Mode{"TwoColourFast", true, IDM_FAST_SHADING}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NoAllocationPerFrame, TheCounterSeesAllocations) {
  watchedThread = pthread_self();
  allocations = 0;
  counting = true;
  void* volatile block = std::malloc(16);
  int* volatile value = new int(1);
  counting = false;
  std::free(block);
  delete value;
  EXPECT_GE(allocations.load(), 2);
}

// Closing the window releases the Canvas and ends the loop with 0; what the
// program still holds at its end (the Ribbon and the Ladder) is released too,
// and nothing is left unreachable.
TEST(CleanExit, ClosingTheWindowLeavesNoLeak) {
  HWND window = driver::start();
  for (int i = 0; i < 5; ++i) driver::frame(window);
  SendMessageA(window, WM_COMMAND, IDM_TYPE_RANDOM, 0);
  driver::frame(window);

  EXPECT_EQ(driver::close(window), 0);
  EXPECT_EQ(program().window.canvas, nullptr);
  driver::finish();
  EXPECT_EQ(program().built.ribbon, nullptr);
  EXPECT_EQ(program().built.ladder, nullptr);
#ifdef SPIRELLE_ASAN
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

// A window's pixels go with it: closed after a resize to a large size, or
// ended by a failure and then forgotten, it keeps no surface behind (runs in
// one process used to pile them up until memory ran out).
TEST(CleanExit, AnEndedWindowKeepsNoSurface) {
  for (bool closed : {true, false}) {
    HWND window = driver::start();
    ASSERT_TRUE(standin::resizeFrame(window, 1900, 1900));
    standin::runPlatformEvents();
    driver::frame(window);
    ASSERT_FALSE(window->client.empty());
    if (closed) {
      EXPECT_EQ(driver::close(window), 0);
    } else {
      failNextRibbonAllocation(RibbonAllocation::ribbon, 0);
      SendMessageA(window, WM_CHAR, 'W', 0);
      driver::frame(window);
      driver::frame(window);
      EXPECT_TRUE(driver::ended());
    }
    driver::finish();
    EXPECT_TRUE(window->client.empty()) << (closed ? "closed" : "ended by a failure");
  }
}

// A window forced far beyond the screen keeps a frame, a client area and a
// surface of no more than the screen's size: a 32000 x 32000 window once
// took 7.2 GB, most of it for pixels no screen could show.
TEST(ClientSurface, IsNoLargerThanTheScreen) {
  // Asked of Qt, which keeps to the frame's largest size, or forced past it.
  for (bool (*resize)(HWND, int, int) : {standin::resizeFrame, standin::forceFrameSize}) {
    HWND window = driver::start();
    ASSERT_TRUE(resize(window, 32000, 32000));
    standin::runPlatformEvents();
    driver::frame(window);
    RECT client{};
    GetClientRect(window, &client);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN),
              screenHeight = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_LE(client.right, screenWidth);
    EXPECT_LE(client.bottom, screenHeight);
    EXPECT_GT(client.right, screenWidth / 2);
    EXPECT_LE(window->client.width(), screenWidth);
    EXPECT_LE(window->client.height(), screenHeight);
    EXPECT_FALSE(window->client.empty());
    EXPECT_EQ(driver::close(window), 0);
    driver::finish();
  }
}

}  // namespace
