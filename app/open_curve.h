#pragma once

#include <string>

#include "platform/win32.h"

// File > Open Curve Data...: asks for a CSV file of samples (s,kappa,tau) in
// the platform's own Open dialog and shows its curve, read by the reader of
// --curve, marked Types > Custom...; a file that cannot be read is said in a
// message box and the curve stays as it was.
void openCurveData(HWND window);

// Opens `path` as openCurveData does once it is chosen; false, with the
// box shown, when it cannot be read.
bool openCurveFile(HWND window, const std::string& path);

// WM_DROPFILES: opens the first file dropped on the window as openCurveFile
// does (as the page takes the first of several), and releases the drop.
void openDroppedCurveFile(HWND window, HDROP drop);
