#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "curve/curve_catalogue.h"
#include "curve/curve_params.h"
#include "platform/win32.h"

// Menu commands (WM_COMMAND), typed characters (WM_CHAR) and keys pressed
// (WM_KEYDOWN), one table of them; mouse buttons and scroll bars. None of
// them builds or draws: they change state and raise rebuildPending or
// redrawPending for the next frame step.
void onCommand(HWND window, UINT id);
void onChar(HWND window, WPARAM character);
void onMouseButton(UINT message);
// The wheel moves nearer (turned away from the user) or farther, one click's
// worth a notch; dragging with the middle button held turns the view.
void onMouseWheel(WPARAM wParam);
void onMiddleButton(HWND window, UINT message, LPARAM lParam);
void onMouseMove(WPARAM wParam, LPARAM lParam);
void onScroll(HWND window, int bar, WPARAM wParam);
// A key pressed (WM_KEYDOWN): F11 turns full screen on or off, Escape
// leaves it. False for every other key, which the window leaves to the
// system.
bool onKeyDown(HWND window, WPARAM virtualKey);
// View > Full Screen: the window without its caption and border over the
// whole screen, or back to its frame before.
void toggleFullScreen(HWND window);
// View > Larger Text (1) and Smaller Text (-1): the graphs' text and lines
// and the frame's arrows and letters, 1.25 times a step, from
// smallestTextStep to largestTextStep; Ctrl+Plus and Ctrl+Minus.
constexpr int smallestTextStep = -3, largestTextStep = 8;
void changeTextSize(int steps);

// The id of every menu command, in the order of the command table.
const std::vector<UINT>& menuCommandIds();
// Whether `id` is a menu command's; if so, `asks` (where given) is why a
// run without a window cannot choose it (it asks the user in a dialog, or
// ends the window), null where it can.
bool isMenuCommand(UINT id, const char** asks = nullptr);

// The Types item of a type of the catalogue, and the type of an item (null
// for an item that is no type of the catalogue).
UINT typeMenuItem(CurveType type);
const CurveTypeRow* curveTypeOfMenuItem(UINT id);
// The Types item bearing the check mark (markedType, state/program_state.h).
UINT markedTypeItem();

// Every check mark of the window's menu as the state has it. Each command
// draws them after it runs; what changes the state otherwise sends the
// window WM_SHOW_MARKS (app/marks.h).
void showCommandMarks(HWND window);

// The text of File > Show Current Params, as long as its values need; for
// the user's own curve a second line gives its formulas or its file.
std::string parameterReport(const CurveParams& params);

// steps * factor, truncated toward zero; a product outside int saturates.
int scaledSteps(int steps, double factor);

extern const char aboutText[];
