#pragma once

#include "app/custom_page.h"
#include "platform/win32.h"

// Types > Custom...: the Custom dialog, with its two ways in to a curve of
// the user's own, each a page of it: kappa and tau as formulas in s, and
// the curve as r(t) (app/parametric_dialog.h). It opens on the way of the
// curve in use; a button on each page shows the other in its place, with
// what was typed on either kept until the dialog closes. OK on a page,
// possible only while its curve can be drawn, installs that curve, marks its
// item in the Types menu and asks for a rebuild; Cancel changes nothing.
void showCustomCurveDialog(HWND window);

// The two ways, and the dialog opened on one of them.
enum class CustomWay { formulas, parametric };
void showCustomCurveDialog(HWND window, CustomWay way);
// Types > Parametric r(t)...: the Custom dialog opened on its r(t) way.
void showParametricCurveDialog(HWND window);


// The kappa and tau page, and the procedure for the platform's
// DialogBoxParam (its parameter a CustomPageDraft*). The page ends with IDOK
// (the formulas installed), IDCANCEL or IDC_PARAMETRIC_WAY (its draft kept).
INT_PTR CALLBACK customCurveDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR showFormulaPage(HWND window, CustomPageDraft& draft);
