#include "fuzz/input_sequence.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/build_ribbon.h"
#include "app/commands.h"
#include "app/menu_ids.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "fuzz/program_driver.h"
#include "platform/qt/qt_testing.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "state/program_state.h"

namespace fuzzing {
namespace {

// Reads the input front to back; past its end every read is 0.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t word() {
    const std::uint16_t low = byte();
    return static_cast<std::uint16_t>(low | (byte() << 8));
  }
  std::uint32_t dword() {
    const std::uint32_t low = word();
    return low | (static_cast<std::uint32_t>(word()) << 16);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Every id of the menu, then neighbours and others that (today) name no
// command.
const std::vector<UINT>& commandIds() {
  static const std::vector<UINT> ids = [] {
    std::vector<UINT> all = menuCommandIds();
    for (UINT other :
         {0, 1, 4, 100, 108, 110, 115, 122, 126, 130, 133, 140, 299, 301, 665, 667, 0x7fff, 0xffff})
      all.push_back(other);
    return all;
  }();
  return ids;
}

// The two presses the program answers, and some it leaves to the default.
constexpr UINT middleButtonDown = 0x0207;
const UINT mouseMessages[] = {WM_LBUTTONDOWN,   WM_RBUTTONDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN,
                              middleButtonDown, WM_LBUTTONUP,   WM_RBUTTONUP,   WM_MOUSEMOVE};

struct Screen {
  int width, height;
};
// Small screens mostly, since every frame clears a surface of the screen's
// size; some of them give scroll bars a range of nothing or less.
const Screen screens[] = {{160, 120}, {320, 240}, {640, 480}, {1, 1},
                          {2, 2},     {17, 3},    {0, 0},     {1024, 64}};

// A size from the message's 16 bits, weighted toward the degenerate ones.
std::uint16_t clientSide(Reader& in) {
  const std::uint8_t pick = in.byte();
  if (pick < 64) return pick % 4;  // 0, 1, 2, 3
  if (pick < 128) return static_cast<std::uint16_t>(pick * 8);
  return in.word();
}

class Player {
 public:
  explicit Player(Reader& in) : in_(in) {}

  void run() {
    const std::uint8_t setup = in_.byte();
    driver::StartOptions options;
    const Screen& screen = screens[setup % 8];
    options.screenWidth = screen.width;
    options.screenHeight = screen.height;
    options.failBitmap = (setup & 0x18) == 0x18;
    window_ = driver::start(options);
    if (!window_) std::abort();

    while (!in_.done() && !driver::ended()) {
      step();
      driver::dispatchWaiting();
    }
    for (int i = 0; i < 2 && !driver::ended(); ++i) frame();

    const int code = driver::close(window_);
    if (code != 0) {
      std::fprintf(stderr, "the program ended with %d, not 0\n", code);
      std::abort();
    }
    driver::finish();
  }

 private:
  void send(UINT message, WPARAM wParam, LPARAM lParam) {
    // Half of them as the system sends them, half through the queue.
    if (in_.byte() & 1) {
      PostMessageA(window_, message, wParam, lParam);
    } else {
      SendMessageA(window_, message, wParam, lParam);
    }
  }

  void frame() {
    driver::dispatchWaiting();
    if (driver::ended()) return;
    if (program().curve.curveParams.steps > stepLimit) {
      program().curve.curveParams.steps = stepLimit;
      program().frame.rebuildPending = true;
    }
    armFailure();
    driver::frame(window_);
  }

  // An allocation failure waits for the next build, so that it always
  // happens and none is left over for the next run.
  void armFailure() {
    if (!pendingFailure_ || !program().frame.rebuildPending) return;
    const int which = pendingFailure_ - 1;
    pendingFailure_ = 0;
    if (which == 0) {
      failNextRibbonAllocation(RibbonAllocation::ribbon, 0);
    } else if (program().curve.curveParams.steps >= 2) {
      failNextRibbonAllocation(
          which == 1 ? RibbonAllocation::ladder : RibbonAllocation::cornerBlock, 0);
    }
  }

  // Fields are read in the order written: each op is its code byte, its
  // fields, then (for a message) one byte that picks sending or posting.
  void step() {
    switch (in_.byte() % 11) {
      case 0: {
        const UINT id = commandIds()[in_.byte() % commandIds().size()];
        send(WM_COMMAND, id, 0);
        break;
      }
      case 1: {  // any id, from a menu (high word 0) or an accelerator (1)
        const std::uint16_t id = in_.word();
        const std::uint16_t source = in_.byte() & 1;
        send(WM_COMMAND, MAKEWPARAM(id, source), 0);
        break;
      }
      case 2: {
        const WPARAM character = in_.byte();
        send(WM_CHAR, character, 0);
        break;
      }
      case 3: {  // characters no keyboard of ours types
        const WPARAM character = in_.dword();
        const LPARAM keyData = static_cast<LPARAM>(in_.dword());
        send(WM_CHAR, character, keyData);
        break;
      }
      case 4: {
        const UINT message = mouseMessages[in_.byte() % 8];
        const WPARAM buttons = in_.byte() & 3;
        const LPARAM position = static_cast<LPARAM>(in_.dword());
        send(message, buttons, position);
        break;
      }
      case 5: {
        const UINT bar = (in_.byte() & 1) ? WM_VSCROLL : WM_HSCROLL;
        const std::uint8_t code = in_.byte();
        const std::uint16_t position = in_.word();
        send(bar, MAKEWPARAM(code < 192 ? code % 12 : code, position), 0);
        break;
      }
      case 6: {
        const std::uint16_t width = clientSide(in_);
        const std::uint16_t height = clientSide(in_);
        send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
        break;
      }
      case 7: {
        const int frames = 1 + in_.byte() % 8;
        for (int i = 0; i < frames; ++i) frame();
        break;
      }
      case 8: {
        const BOOL erase = in_.byte() & 1;
        InvalidateRect(window_, nullptr, erase);
        break;
      }
      case 9:
        pendingFailure_ = 1 + in_.byte() % 3;
        break;
      case 10: {  // the window itself resized, as a user would
        const std::uint8_t how = in_.byte();
        const int width = in_.word() % 2048;
        const int height = in_.word() % 2048;
        resizeFrame(how, width, height);
        break;
      }
    }
  }

  void resizeFrame(std::uint8_t how, int width, int height) {
    bool shown;
    if (how % 4 == 0)
      shown = standin::showFrame(window_, SW_SHOWMAXIMIZED);
    else if (how % 4 == 1)
      shown = standin::showFrame(window_, SW_SHOWMINIMIZED);
    else
      shown = standin::resizeFrame(window_, width, height);
    if (shown) standin::runPlatformEvents();
  }

  Reader& in_;
  HWND window_ = nullptr;
  int pendingFailure_ = 0;
};

}  // namespace

void playInputs(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  Player(in).run();
}

}  // namespace fuzzing
