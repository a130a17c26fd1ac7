#pragma once

#include <cstdint>

#include "curve/curve_params.h"
#include "platform/win32.h"
#include "render/canvas.h"

// The main window's Canvas: made at WM_CREATE, released at WM_DESTROY, null
// before and after (and when it could not be allocated).
extern Canvas* canvas;

// Full ranges of the two scroll bars, fixed at WM_CREATE from the screen.
extern int hScrollRange;
extern int vScrollRange;

// Command state: the Types item bearing the check mark, the Light on Top mark,
// and the pan positions of the two scroll bars.
extern std::uint16_t markedTypeItem;
extern bool lightOnTop;
extern std::int16_t hScrollPos;
extern std::int16_t vScrollPos;

// A drag with the middle button: whether one is under way, and where the
// pointer was when the view last turned for it (client coordinates).
extern bool middleDragging;
extern int middleDragX;
extern int middleDragY;

extern const char mainWindowClass[];
extern const char mainWindowCaption[];

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The body of the main loop, run whenever no message is waiting.
void frameStep(HWND window);
// Whether a frame step would do more than tick its timer: tumbling, or a
// rebuild or a redraw pending. Without, the loop waits for a message.
bool frameStepHasWork();
// The frame step's next interval runs from now (after such a wait).
void restartFrameTimer();
// The part of a frame step after the tumble: rebuilds the ribbon when the
// curve changed, then draws into `target` (when there is one) when anything
// changed, and clears both flags. False when there is no ribbon to draw.
// A caller may have the curve's functions read through wrappers of its own
// (`kappaThrough(curveParams.kappa)`, likewise tau).
using CurveWrapper = CurveFunction (*)(CurveFunction);
bool rebuildAndDraw(HWND window, Canvas* target, CurveWrapper kappaThrough = nullptr,
                    CurveWrapper tauThrough = nullptr);
// The frame step's timer starts again at the next step, as at start-up.
void resetFrameTimer();

// The pieces of WinMain, separately callable so that tests can drive the
// loop: register the class (a test may put its own procedure in front of
// mainWindowProc), create and show the window, run the loop until the quit
// message and return its code.
void registerMainWindowClass(HINSTANCE instance, WNDPROC procedure = mainWindowProc);
HWND createMainWindow(HINSTANCE instance, int showMode);
int runMessageLoop(HWND window);

// Every program-wide value back to its value at start-up: the viewer, the
// light, the flags, the curve parameters, the walks and the generator, the
// command state, the scroll ranges and the frame step's timer. For tests and the fuzzer, which run
// the program many times in one process; the Canvas, the Ribbon and the
// windows are theirs to release first.
void resetProgramValues();

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showMode);
