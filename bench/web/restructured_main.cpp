// The program with its loop turned inside out for the browser, to measure
// against the page's program (whose own loop waits through Asyncify): the
// browser calls one pass per display frame, which hands out the messages
// waiting and then makes one frame step. Only for the measurement: WinMain
// (and so the command line) is not used, and a message box cannot hold the
// code after it.

#include <emscripten.h>

#include "app/program.h"
#include "platform/web/page_start.h"
#include "platform/web/web_loop.h"

// clang-format off
EM_JS(int, jsPageHeld, (), { return SpirelleUI.held() ? 1 : 0; });
// clang-format on

namespace {

HWND mainWindow = nullptr;

void onePass() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      emscripten_cancel_main_loop();
      web::programEnded(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (!jsPageHeld()) frameStep(mainWindow);
}

}  // namespace

int main() {
  web::letBrowserRunLoop();
  HINSTANCE instance = GetModuleHandleA(nullptr);
  registerMainWindowClass(instance);
  mainWindow = createMainWindow(instance, SW_SHOWDEFAULT);
  if (!mainWindow) return 1;
  emscripten_set_main_loop(onePass, 0, false);
  return 0;
}
