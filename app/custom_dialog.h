#pragma once

#include "platform/win32.h"

// Types > Custom...: a dialog with the two formulas, filled with the current
// ones (or "1" and "0" while a type's functions are on). OK, possible only
// while both formulas are good, installs them, marks Custom... in the Types
// menu and asks for a rebuild; Cancel changes nothing.
void showCustomCurveDialog(HWND window);

// The dialog's procedure, for the platform's DialogBoxParam.
INT_PTR CALLBACK customCurveDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
