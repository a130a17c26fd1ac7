// Every allocation failure the program reports: its message box, the
// WM_DESTROY it sends, nothing drawn after it, the end of the loop with exit
// code 0, and nothing left behind.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/build_ribbon.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "fuzz/program_driver.h"
#include "platform/testing.h"
#include "state/program_state.h"
#include "support/sanitizers.h"
#ifdef SPIRELLE_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Makes one chosen allocation fail, at start-up or at a later rebuild, and follows the program
// from there to its exit. A bitmap failure is requested in the start options, since it has to
// strike inside driver::start; the other three are armed just before the frame that builds the
// ribbon. The observer fills a Record as messages arrive, the message box handler samples it while
// the box is up, and the checks read both afterwards.
enum class Failing { bitmap, ribbon, ladder, cornerBlock };

struct FailureCase {
  const char* name;
  Failing what;
  // Has no effect for Failing::bitmap, whose case skips the branch that reads it.
  bool onRebuild;  // at a later rebuild rather than at start-up
  const char* text;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

// What the window procedure was sent, and the client area when WM_DESTROY
// came.
struct Record {
  std::vector<UINT> messages;
  int destroys = 0;
  // Once false it stays false, and it is also true when no WM_DESTROY came, so the count is
  // checked beside it.
  bool destroyParamsZero = true;
  standin::Image atDestroy;
};

class AllocationFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(AllocationFailure, IsReportedAndEndsTheProgram) {
  const FailureCase c = GetParam();
  Record record;
  HWND window = nullptr;

  driver::StartOptions options;
  options.failBitmap = c.what == Failing::bitmap;
  options.observer = [&](UINT message, WPARAM wParam, LPARAM lParam) {
    record.messages.push_back(message);
    if (message != WM_DESTROY) return;
    ++record.destroys;
    record.destroyParamsZero = record.destroyParamsZero && wParam == 0 && lParam == 0;
    // During driver::start the handle is not yet assigned, so a bitmap failure leaves atDestroy
    // null and the picture comparison below is skipped.
    if (window) record.atDestroy = standin::clientImage(window);
  };
  // The box comes first; WM_DESTROY once it is dismissed.
  int destroysBeforeBox = -1;
  // Starting from -1 tells a box that never appeared from one that appeared before any WM_DESTROY,
  // which gives 0.
  options.messageBoxHandler = [&](const standin::MessageBoxRecord&) {
    destroysBeforeBox = record.destroys;
    return IDOK;
  };
  window = driver::start(options);
  ASSERT_NE(window, nullptr);

  if (c.what != Failing::bitmap) {
    if (c.onRebuild) {
      // These frames let the first ribbon be built, so the failure armed below meets a rebuild.
      for (int i = 0; i < 3; ++i) driver::frame(window);
      ASSERT_NE(program().built.ladder, nullptr);
      SendMessageA(window, WM_CHAR, 'W', 0);  // a wider ribbon: a rebuild
    }
    // Boxes are counted from here, so the single one expected below belongs to this failure.
    standin::clearMessageBoxes();
    failNextRibbonAllocation(c.what == Failing::ribbon   ? RibbonAllocation::ribbon
                             : c.what == Failing::ladder ? RibbonAllocation::ladder
                                                         : RibbonAllocation::cornerBlock,
                             0);
    driver::frame(window);
  }

  const auto& boxes = standin::messageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, window);
  EXPECT_EQ(boxes[0].text, c.text);
  EXPECT_EQ(boxes[0].caption, "Memory Problems!");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONWARNING | MB_OK));

  EXPECT_EQ(destroysBeforeBox, 0);
  EXPECT_EQ(record.destroys, 1);
  EXPECT_TRUE(record.destroyParamsZero);
  EXPECT_EQ(program().window.canvas == nullptr, c.what != Failing::bitmap)
      << "the Canvas is released unless it was still being made";
  // A failed corner block counts as a ladder failure: same text, and no ladder left.
  if (c.what == Failing::ladder || c.what == Failing::cornerBlock) {
    EXPECT_EQ(program().built.ladder, nullptr);
  }
  if (c.what == Failing::ribbon) {
    EXPECT_EQ(program().built.ribbon, nullptr);
  }

  // The loop takes the quit message next: no frame step, nothing drawn.
  const std::size_t seen = record.messages.size();
  for (int i = 0; i < 3; ++i) driver::frame(window);
  EXPECT_TRUE(driver::ended());
  EXPECT_EQ(driver::exitCode(), 0);
  if (!record.atDestroy.isNull()) {
    EXPECT_TRUE(standin::clientImage(window) == record.atDestroy) << "drawn after WM_DESTROY";
  }
  if (c.what == Failing::bitmap) {
    EXPECT_EQ(program().built.ribbon, nullptr) << "no ribbon is ever built";
  }
  // Only messages from the three extra frames are searched, as the one expected WM_DESTROY lies
  // before seen.
  for (std::size_t i = seen; i < record.messages.size(); ++i)
    EXPECT_NE(record.messages[i], WM_DESTROY);

  driver::finish();
#ifdef SPIRELLE_ASAN
  // Runs after driver::finish so that what it releases is not counted; a leak gives a nonzero
  // result and fails this test without ending the process.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    EachAllocation, AllocationFailure,
    testing::Values(
        FailureCase{"Bitmap", Failing::bitmap, false, "Failure in Bitmap Allocation!"},
        FailureCase{"Ribbon", Failing::ribbon, false, "Failure in Ribbon Allocation!"},
        FailureCase{"Ladder", Failing::ladder, false, "Failure in Ladder Allocation!"},
        FailureCase{"CornerBlock", Failing::cornerBlock, false, "Failure in Ladder Allocation!"},
        FailureCase{"RibbonOnRebuild", Failing::ribbon, true, "Failure in Ribbon Allocation!"},
        FailureCase{"LadderOnRebuild", Failing::ladder, true, "Failure in Ladder Allocation!"},
        FailureCase{"CornerBlockOnRebuild", Failing::cornerBlock, true,
                    "Failure in Ladder Allocation!"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
