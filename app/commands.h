#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "curve/curve_params.h"
#include "platform/win32.h"

// Menu commands (WM_COMMAND), typed characters (WM_CHAR), mouse buttons and
// scroll bars. None of them builds or draws: they change state and raise
// rebuildPending or redrawPending for the next frame step.
void onCommand(HWND window, UINT id);
void onChar(HWND window, WPARAM character);
void onMouseButton(UINT message);
// The wheel moves nearer (turned away from the user) or farther, one click's
// worth a notch; dragging with the middle button held turns the view.
void onMouseWheel(WPARAM wParam);
void onMiddleButton(HWND window, UINT message, LPARAM lParam);
void onMouseMove(WPARAM wParam, LPARAM lParam);
void onScroll(HWND window, int bar, WPARAM wParam);

// The command state (the marks, the pan positions, a middle drag) back to
// its values at start-up.
void resetCommandState();

// The id of every menu command, in the order of the command table.
const std::vector<UINT>& menuCommandIds();

// Moves the Types check mark to `item`.
void markTypeItem(HWND window, std::uint16_t item);
// View > Tumble: the tumbling on or off, its mark with it.
void toggleTumbling(HWND window);

// The text of File > Show Current Params, as long as its values need; for
// the user's own curve a second line gives its formulas or its file.
std::string parameterReport(const CurveParams& params);

// steps * factor, truncated toward zero; a product outside int saturates.
int scaledSteps(int steps, double factor);

extern const char aboutText[];
