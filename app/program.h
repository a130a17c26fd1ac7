#pragma once

#include <cstdint>

#include "curve/curve_params.h"
#include "platform/win32.h"
#include "render/canvas.h"
#include "state/program_state.h"

// What the program knows (the canvas, the scroll ranges, the command state,
// the viewer, the light, the flags) is its context's (app/program_context.h).

extern const char mainWindowClass[];
extern const char mainWindowCaption[];

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The body of the main loop, run whenever no message is waiting.
void frameStep(HWND window);
// Whether a frame step would do more than tick its timer: tumbling, or a
// rebuild or a redraw pending. Without, the loop waits for a message.
bool frameStepHasWork();
// The stations of the ribbon the window draws: all of them, or those up to
// the last defined one of a curve that is not a finite number further on.
// Saved pictures, animations and the curve's facts end there too.
int definedStationCount();
// The frame step's next interval runs from now (after such a wait).
void restartFrameTimer();
// The part of a frame step after the tumble: rebuilds the ribbon when the
// curve changed, then draws into `target` (when there is one) when anything
// changed, and clears both flags. False when there is no ribbon to draw.
// The lesson view watches every build; a caller may have `observer` watch
// it too (ribbon/build_observer.h).
class BuildObserver;
bool rebuildAndDraw(HWND window, Canvas* target, BuildObserver* observer = nullptr);
// The pieces of WinMain, separately callable so that tests can drive the
// loop: register the class (a test may put its own procedure in front of
// mainWindowProc), create and show the window, run the loop until the quit
// message and return its code.
void registerMainWindowClass(HINSTANCE instance, WNDPROC procedure = mainWindowProc);
HWND createMainWindow(HINSTANCE instance, int showMode);
int runMessageLoop(HWND window);

// The program proper in `context`, current while it runs: WinMain runs it
// in a context of its own, the page's entry in the one it prepared (with
// its address's problem).
struct Program;
int runProgram(Program& context, HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
               int showMode);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showMode);
