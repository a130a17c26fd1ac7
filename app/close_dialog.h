#pragma once

#include "platform/win32.h"

// Parameters > Close the Curve...: a dialog asking the period of kappa and
// tau and the number of periods after which the curve is to close, filled
// with the last ones asked. OK, possible only while both read, finds the
// closing multipliers; found, they are set with the length and the accurate
// integrator and named in a message box; not found (or a curve that cannot
// be closed) a message box says why and nothing changes. Cancel changes
// nothing.
void showCloseCurveDialog(HWND window);

// The same without the dialog (the window's --close, without a box for
// what was found unless `tellFound`).
void closeCurveInWindow(HWND window, double period, int repeats, bool tellFound);

// The dialog's procedure, for the platform's DialogBoxParam.
INT_PTR CALLBACK closeCurveDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
