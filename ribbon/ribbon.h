#pragma once

#include "platform/win32.h"
#include "ribbon/ribbon_core.h"

// Integrates the Frenet frame, records the stations, makes a fresh Ladder and
// fits the program-wide viewer to the curve. On an allocation failure it
// reports it in a message box owned by `window`, sends WM_DESTROY to the
// window and returns false.
bool buildRibbon(HWND window, int steps, double stepSize, double width, CurveFunction kappa,
                 CurveFunction tau);
