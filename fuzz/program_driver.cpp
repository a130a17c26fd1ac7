#include "fuzz/program_driver.h"

#include "app/program.h"
#include "curve/curve_params.h"
#include "curve/random_walk.h"
#include "platform/testing.h"
#include "ribbon/ribbon.h"
#include "state/program_state.h"

namespace driver {
namespace {

MessageObserver observer;
bool quitTaken = false;
int quitCode = 0;

LRESULT CALLBACK observedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (observer) observer(message, wParam, lParam);
  return mainWindowProc(window, message, wParam, lParam);
}

}  // namespace

void resetProgram() {
  finish();
  standin::clearMessageBoxes();
  standin::setMessageBoxHandler([](const standin::MessageBoxRecord&) { return IDOK; });
  standin::clearHelpRequests();
  standin::setHelpHandler([](const std::string&) { return true; });
  // Save Picture is cancelled: no dialog, no file.
  standin::setSaveFileHandler([](const std::string&, const std::string&) { return std::string(); });
  standin::FakeTime time;
  time.counterStep = 2000;  // 2 ms per reading: no frame step ever waits
  standin::useFakeTime(time);

  resetProgramValues();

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
  if (canvas) {
    canvas->destroy();
    delete canvas;
    canvas = nullptr;
  }
  releaseRibbon();
  observer = nullptr;
  standin::resetWindows();
  standin::useRealTime();
}

}  // namespace driver
