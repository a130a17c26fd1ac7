#pragma once

#include <cstdint>

#include "curve/curve_params.h"
#include "platform/win32.h"
#include "render/canvas.h"
#include "state/program_state.h"

// The program-wide values (the canvas, the scroll ranges, the command state,
// the viewer, the light, the flags) are fields of the records in
// state/program_state.h.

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
// The frame step's timer starts again at the next step, as at start-up.
void resetFrameTimer();

// The pieces of WinMain, separately callable so that tests can drive the
// loop: register the class (a test may put its own procedure in front of
// mainWindowProc), create and show the window, run the loop until the quit
// message and return its code.
void registerMainWindowClass(HINSTANCE instance, WNDPROC procedure = mainWindowProc);
HWND createMainWindow(HINSTANCE instance, int showMode);
int runMessageLoop(HWND window);

// Every program-wide value back to its value at start-up: the records of
// state/program_state.h (resetProgramState, the curve's included) and the
// frame step's timer. For tests and the fuzzer, which run the program many
// times in one process; the Canvas, the Ribbon and the windows are theirs to
// release first.
void resetProgramValues();

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showMode);
