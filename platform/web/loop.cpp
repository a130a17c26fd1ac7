// The display's frames and the program loop's waits: how the program's own
// loop (WinMain's) meets the browser's (see web_loop.h).

#include <emscripten.h>

#include "platform/web/web_layer.h"
#include "platform/web/web_loop.h"

// clang-format off
EM_JS(int, jsHeld, (), { return SpirelleUI.held() ? 1 : 0; });
EM_JS(int, jsInModalLoop, (), { return SpirelleUI.inModalLoop() ? 1 : 0; });
EM_JS(int, jsFrameCount, (), { return SpirelleUI.frameCount(); });
EM_ASYNC_JS(void, jsWaitTurn, (int seen), { await SpirelleUI.waitTurn(seen); });
EM_ASYNC_JS(void, jsWaitInput, (int ms), { await SpirelleUI.waitInput(ms); });
// clang-format on

namespace standin::page {
namespace {

// The page's display frames that have been given to the program's loop.
int framesGiven = 0;

// The browser calls the loop once per display frame (see web_loop.h): then
// nothing here may wait.
bool theBrowserRunsLoop = false;

}  // namespace

bool browserRunsLoop() { return theBrowserRunsLoop; }
void letBrowserRunLoop() { theBrowserRunsLoop = true; }

void processEvents() {
  handOverDownload();
  presentShown();
  deliverWaiting();
  deliverDialogEvents();
}

// Nothing moves: the page wakes the program only for input (or when the
// time is up).
// Input handed over meanwhile may have changed what the program must do
// (a scroll bar's request is sent to the window at once, with nothing
// queued): then it looks again first.
void waitForEvents(int milliseconds) {
  processEvents();
  if (takeDelivered() || theBrowserRunsLoop) return;
  jsWaitInput(milliseconds);
  deliverWaiting();
  takeDelivered();
}

// A menu open or a scroll bar held: the core holds the frame steps, as
// Windows' menu and tracking loops do. (When the browser runs the loop, the
// pass itself holds them: nothing here may wait.)
bool inModalLoop() { return !theBrowserRunsLoop && jsInModalLoop() != 0; }

// The program's loop found nothing to do and is about to run a frame step:
// the browser gets its turn until the next display frame, unless one has
// come since the last step. Input that arrives meanwhile goes first (true:
// look at the queue again).
bool idle() {
  presentShown();
  if (theBrowserRunsLoop) return false;
  for (;;) {
    const int frames = jsFrameCount();
    if (frames > framesGiven && !jsHeld()) {
      framesGiven = frames;
      return false;
    }
    jsWaitTurn(framesGiven);
    if (deliverWaiting()) return true;
  }
}

}  // namespace standin::page

namespace web {

void letBrowserRunLoop() { standin::page::letBrowserRunLoop(); }

}  // namespace web
