#include "fuzz/program_driver.h"

#include <optional>

#include "app/build_ribbon.h"
#include "app/lesson.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "curve/random_walk.h"
#include "platform/testing.h"
#include "state/program_state.h"

namespace driver {
namespace {

MessageObserver observer;
bool quitTaken = false;
int quitCode = 0;
int dialogsOpened = 0;

// Types > Custom... gets formulas typed in, in turn good ones, a bad one
// (OK then does nothing) and ones without a finite value, then OK or Cancel.
void workDialog(standin::DialogDriver& d) {
  static const struct {
    const char *kappa, *tau;
    int button;
  } turns[] = {{"2 + sin(3*s)", "s", IDOK},
               {"1 + 2*sine(s)", "s", IDOK},
               {"1e308*1e308", "log(0)", IDOK},
               {"s", "-s^2", IDCANCEL},
               {"", "sqrt(-1)", IDOK}};
  const auto& turn = turns[dialogsOpened++ % (sizeof turns / sizeof turns[0])];
  d.type(IDC_KAPPA, turn.kappa);
  d.type(IDC_TAU, turn.tau);
  d.press(turn.button);
}

LRESULT CALLBACK observedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (observer) observer(message, wParam, lParam);
  return mainWindowProc(window, message, wParam, lParam);
}

}  // namespace

namespace {

// The program a run drives: a fresh one for every run.
std::optional<OwnedProgram> context;

}  // namespace

void resetProgram() {
  // What the last run left is released by its own program.
  if (!context) context.emplace();
  finish();
  standin::clearMessageBoxes();
  standin::setMessageBoxHandler([](const standin::MessageBoxRecord&) { return IDOK; });
  standin::clearHelpRequests();
  standin::setHelpHandler([](const std::string&) { return true; });
  // Save Picture is cancelled: no dialog, no file.
  standin::setSaveFileHandler([](const std::string&, const std::string&) { return std::string(); });
  // Open Curve Data too.
  standin::setOpenFileHandler([](const std::string&) { return std::string(); });
  dialogsOpened = 0;
  standin::setDialogHandler(workDialog);
  standin::FakeTime time;
  time.counterStep = 2000;  // 2 ms per reading: no frame step ever waits
  standin::useFakeTime(time);

  closeCurvatureWindow();  // the last run's graphs go with it
  context.reset();
  context.emplace();

  quitTaken = false;
  quitCode = 0;
}

HWND start(const StartOptions& options) {
  resetProgram();
  standin::setScreenSize(options.screenWidth, options.screenHeight);
  if (options.failBitmap) standin::failNextBitmapAllocation();
  observer = options.observer;
  if (options.messageBoxHandler) standin::setMessageBoxHandler(options.messageBoxHandler);
  // The program's class, but with the observer in front of its procedure.
  registerMainWindowClass(nullptr, observedWindowProc);
  HWND window = createMainWindow(nullptr, SW_SHOWNORMAL);
  dispatchWaiting();
  return window;
}

void dispatchWaiting() {
  MSG msg;
  while (!quitTaken && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quitTaken = true;
      quitCode = static_cast<int>(msg.wParam);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void frame(HWND window) {
  dispatchWaiting();
  if (!quitTaken) frameStep(window);
}

int close(HWND window) {
  if (!quitTaken) PostMessageA(window, WM_CLOSE, 0, 0);
  for (int pass = 0; pass < 8 && !quitTaken; ++pass) frame(window);
  return quitTaken ? quitCode : -1;
}

bool ended() {
  return quitTaken;
}
int exitCode() {
  return quitCode;
}

void finish() {
  if (program().window.canvas) {
    program().window.canvas->destroy();
    delete program().window.canvas;
    program().window.canvas = nullptr;
  }
  releaseRibbon(program().built);
  observer = nullptr;
  standin::resetWindows();
  standin::useRealTime();
}

}  // namespace driver
