/*
 * Asks for a period and a number of periods in a modal dialog and closes the program's curve with
 * them. showCloseCurveDialog turns away a curve without a period, then runs the dialog, whose
 * procedure checks both fields at each edit. OK stores the request and the typed texts in
 * program().closeDialog, and closeCurveInWindow works from that request after the dialog has
 * ended. The texts fill the fields the next time the dialog opens.
 */
#include "app/close_dialog.h"

#include <cstdio>
#include <string>

#include "app/close_the_curve.h"
#include "app/dialog_fields.h"
#include "app/marks.h"
#include "app/menu_ids.h"
#include "app/program_context.h"
#include "curve/bound_curve.h"
#include "state/program_state.h"

namespace {

// The boxes are the program's own, as Show Current Params'.
const char caption[] = "Spirelle";

std::string fieldText(HWND dialog, int id) {
  return dialogFieldText(dialog, id, 256);
}

// Reads both fields, shows the first mistake beneath them and enables OK
// only while there is none.
bool checkFields(HWND dialog, ClosingRequest& request) {
  std::string why;
  // The && stops at the first mistake, so a bad period is reported before the repeats are read. On
  // false the request may be half filled and must not be used.
  const bool good = readClosingPeriod(fieldText(dialog, IDC_CLOSE_PERIOD), request.period, why) &&
                    readClosingRepeats(fieldText(dialog, IDC_CLOSE_REPEATS), request.repeats, why);
  SetDlgItemTextA(dialog, IDC_CLOSE_ERROR, good ? "" : why.c_str());
  EnableWindow(GetDlgItem(dialog, IDOK), good);
  return good;
}

INT_PTR onCommand(HWND dialog, WORD id, WORD notification) {
  ClosingRequest request;
  switch (id) {
    case IDC_CLOSE_PERIOD:
    case IDC_CLOSE_REPEATS:
      // The request is thrown away here: an edit needs only the message and the state of OK
      // brought up to date.
      if (notification == EN_CHANGE) checkFields(dialog, request);
      return TRUE;
    case IDOK:
      // Enter reaches here even while OK is disabled.
      if (checkFields(dialog, request)) {
        program().closeDialog.asked = request;
        // Kept as typed, so "2*pi" comes back as the formula and not as 6.28319.
        program().closeDialog.periodText = fieldText(dialog, IDC_CLOSE_PERIOD);
        program().closeDialog.repeatsText = fieldText(dialog, IDC_CLOSE_REPEATS);
        EndDialog(dialog, IDOK);
      }
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

// A curve that draws afresh at every step has no period: said before the
// dialog asks for one.
bool canBeClosed(HWND window) {
  // Asked again by planClosing, which --close reaches without passing through here.
  if (currentCurve(program().curve).pure()) return true;
  MessageBoxA(window,
              "The Random type draws its curvature and torsion afresh at every step: they repeat "
              "with no period, so the curve cannot be closed.",
              caption, MB_OK | MB_ICONWARNING);
  return false;
}

// What was found, for the user.
std::string foundText(const ClosingPlan& plan) {
  char text[300];
  std::snprintf(text, sizeof text,
                "The curve closes after %d periods of %.6g, each turning %d/%d of a turn:\n"
                "Kappa Multiplier = %.15g, Tau Multiplier = %.15g",
                plan.request.repeats, plan.request.period, plan.result.turns, plan.request.repeats,
                plan.result.kappaMultiplier, plan.result.tauMultiplier);
  return text;
}

}  // namespace

INT_PTR CALLBACK closeCurveDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SetDlgItemTextA(dialog, IDC_CLOSE_PERIOD, program().closeDialog.periodText.c_str());
      SetDlgItemTextA(dialog, IDC_CLOSE_REPEATS, program().closeDialog.repeatsText.c_str());
      ClosingRequest request;
      // Checked once both fields are filled, so the message and OK fit the stored texts before the
      // first edit.
      checkFields(dialog, request);
      return TRUE;
    }
    case WM_COMMAND:
      return onCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    default:
      return FALSE;
  }
}

// Planning comes first and changes nothing, so a refusal can simply return. A plan that is found
// only sets parameters; rebuildPending leaves the build itself to the frame step.
void closeCurveInWindow(HWND window, double period, int repeats, bool tellFound) {
  ClosingRequest request;
  request.period = period;
  request.repeats = repeats;
  ClosingPlan plan;
  std::string why;
  if (!planClosing(request, plan, why)) {
    MessageBoxA(window, ("The curve was not closed: " + why + ".").c_str(), caption,
                MB_OK | MB_ICONWARNING);
    return;
  }
  applyClosing(plan);
  program().frame.rebuildPending = true;
  // The accurate integrator's mark, before the box that says what was found.
  showMarksOf(window);
  if (tellFound) MessageBoxA(window, foundText(plan).c_str(), caption, MB_OK | MB_ICONINFORMATION);
}

void showCloseCurveDialog(HWND window) {
  if (!canBeClosed(window)) return;
  const INT_PTR answer =
      DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CLOSE_CURVE), window,
                      closeCurveDialogProc, 0);
  // DialogBoxParamA returns 0 or -1 when the dialog cannot be opened; like Cancel, that is not
  // IDOK and leaves the curve alone.
  if (answer == IDOK) closeCurveInWindow(window, program().closeDialog.asked.period, program().closeDialog.asked.repeats, true);
}
