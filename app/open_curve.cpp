/*
 * Turns a file of curve samples into the program's current curve. The Open dialog and a file
 * dropped on the window both end in openCurveFile, which touches the shared program state only
 * after the reader has succeeded, and asks for a rebuild through a flag instead of building here.
 */
#include "app/open_curve.h"

#include "app/marks.h"
#include "app/program_context.h"
#include "curve/curve_samples.h"
#include "curve/custom_curve.h"
#include "state/program_state.h"
#include "text/shown_text.h"

bool openCurveFile(HWND window, const std::string& path) {
  CurveSamples samples;
  std::string problem;
  if (!readCurveSampleFile(path, samples, problem)) {
    const std::string text = "The curve data was not opened: " + shownText(problem);
    MessageBoxA(window, text.c_str(), "Spirelle", MB_OK | MB_ICONWARNING);
    return false;
  }
  // The ribbon covers the samples at the step size it has.
  coverSamplesWithSteps(samples);
  useSamples(samples, path);
  program().window.markedType = customTypeMark;
  program().frame.rebuildPending = true;
  // Opened by a command, or by a file dropped on the window.
  showMarksOf(window);
  return true;
}

void openDroppedCurveFile(HWND window, HDROP drop) {
  std::string path;
  // Index 0xFFFFFFFF asks for the number of dropped files, so file 0 is looked up only when there
  // is one.
  if (DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0) > 0) {
    // The length excludes the closing null, which the copy writes too: a path of 10 characters is
    // resized to 11, then cut back to 10.
    path.resize(DragQueryFileA(drop, 0, nullptr, 0) + 1);
    path.resize(DragQueryFileA(drop, 0, &path[0], static_cast<UINT>(path.size())));
  }
  DragFinish(drop);
  if (path.empty()) {
    MessageBoxA(window, "The curve data was not opened: nothing dropped is a file.", "Spirelle",
                MB_OK | MB_ICONWARNING);
    return;
  }
  openCurveFile(window, path);
}

void openCurveData(HWND window) {
  char path[4096] = "";
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window;
  dialog.lpstrFilter = "Curve data (*.csv)\0*.csv\0All files (*.*)\0*.*\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path;
  dialog.nMaxFile = sizeof path;
  dialog.lpstrTitle = "Open Curve Data";
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameA(&dialog)) return;  // cancelled
  openCurveFile(window, path);
}
