#pragma once

#include "app/custom_page.h"
#include "platform/win32.h"

// The r(t) page of the Custom dialog: the three coordinates of r(t) as
// formulas of t and the range of t, filled with the curve in use (or a
// helix to start from). It ends with IDOK (the curve installed, its steps
// covering it, the accurate integrator on), IDCANCEL or IDC_FORMULA_WAY
// (its draft kept). The procedure is for the platform's DialogBoxParam, its
// parameter a CustomPageDraft*.
INT_PTR CALLBACK parametricCurveDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR showParametricPage(HWND window, CustomPageDraft& draft);
