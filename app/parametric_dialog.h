#pragma once

#include "platform/win32.h"

// Types > Parametric r(t)...: a dialog with the three coordinates of r(t)
// as formulas of t and the range of t, filled with the curve in use (or a
// helix to start from). OK, possible only while the curve can be drawn,
// installs it (its steps covering it, the accurate integrator), marks the
// item in the Types menu and asks for a rebuild; Cancel changes nothing.
void showParametricCurveDialog(HWND window);

// The dialog's procedure, for the platform's DialogBoxParam.
INT_PTR CALLBACK parametricCurveDialogProc(HWND dialog, UINT message, WPARAM wParam,
                                           LPARAM lParam);
