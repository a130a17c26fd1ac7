/*
 * Runs the modal page on which a curve is typed as three formulas of t and a range. A change in a
 * field checks the whole page again into a fresh curve, and OK is enabled only while that check
 * succeeds. OK checks once more, installs the curve and asks for a rebuild, while the way to the
 * formula page stores the typed texts in the caller's draft instead. The draft's pointer is set as
 * the dialog starts and cleared once it has returned.
 */
#include "app/parametric_dialog.h"

#include <cstddef>
#include <iterator>
#include <string>

#include "app/dialog_fields.h"
#include "app/menu_ids.h"
#include "app/program_context.h"
#include "curve/custom_curve.h"
#include "curve/formula.h"
#include "curve/parametric_curve.h"
#include "state/program_state.h"
#include "text/numbers.h"

namespace {

// The draft of the page while it is open (the dialog is modal: one at a time).
CustomPageDraft* openDraft = nullptr;
// A draft's texts are put back by their position in this table, so its order and length must agree
// with the draft.
constexpr int parametricFields[] = {IDC_X, IDC_Y, IDC_Z, IDC_T_FROM, IDC_T_TO};

bool readBound(const std::string& text, const char* name, double& value, std::string& error) {
  if (readNumber(text, value) == NumberStatus::ok) return true;
  error = std::string(name) + ": '" + text + "' is not a number";
  return false;
}

// Reads the fields into `curve`; the first mistake, or why the curve cannot
// be drawn, goes under them, and OK waits for a curve that can.
bool checkFields(HWND dialog, ParametricCurve& curve) {
  std::string error;
  // Each row points into the caller's curve, so a check that fails can leave that curve partly
  // filled; it is to be used only after true.
  const struct {
    int field;
    const char* name;
    Formula* formula;
  } coordinates[] = {{IDC_X, "x", &curve.x}, {IDC_Y, "y", &curve.y}, {IDC_Z, "z", &curve.z}};
  bool good = true;
  for (const auto& c : coordinates) {
    if (!compileFormula(formulaFieldText(dialog, c.field), *c.formula, error, 't')) {
      error = std::string(c.name) + ": " + error;
      good = false;
      break;
    }
  }
  // The chain stops at the first bound that fails, so a later field cannot overwrite its message.
  good = good && readBound(formulaFieldText(dialog, IDC_T_FROM), "t from", curve.t0, error) &&
         readBound(formulaFieldText(dialog, IDC_T_TO), "t to", curve.t1, error);
  // The arc length is built only to learn whether the curve can be measured, and why not; the
  // result itself is dropped.
  if (good) {
    ParametricArcLength arc;
    good = arc.build(curve, error);
  }
  SetDlgItemTextA(dialog, IDC_PARAMETRIC_ERROR, good ? "" : error.c_str());
  EnableWindow(GetDlgItem(dialog, IDOK), good);
  return good;
}

INT_PTR onInitDialog(HWND dialog, LPARAM param) {
  openDraft = reinterpret_cast<CustomPageDraft*>(param);
  for (int id : {IDC_X, IDC_Y, IDC_Z})
    SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, Formula::maxLength + 1, 0);
  // A draft with another number of texts, such as an empty one, is passed over, and the page
  // starts from the curve in use or the helix.
  if (openDraft && openDraft->fields.size() == std::size(parametricFields)) {
    for (std::size_t i = 0; i < std::size(parametricFields); ++i)
      SetDlgItemTextA(dialog, parametricFields[i], openDraft->fields[i].c_str());
  } else {
    const bool inUse = program().curve.curveParams.kappaSource == CurveSource::parametric;
    const ParametricCurve& c = program().curve.parametricCurve;
    SetDlgItemTextA(dialog, IDC_X, inUse ? c.x.text().c_str() : "cos(t)");
    SetDlgItemTextA(dialog, IDC_Y, inUse ? c.y.text().c_str() : "sin(t)");
    SetDlgItemTextA(dialog, IDC_Z, inUse ? c.z.text().c_str() : "t/2");
    SetDlgItemTextA(dialog, IDC_T_FROM, inUse ? exactNumber(c.t0).c_str() : "0");
    SetDlgItemTextA(dialog, IDC_T_TO, inUse ? exactNumber(c.t1).c_str() : "20");
  }
  ParametricCurve curve;
  // Run for its effect on the error line and the OK button; the curve it fills is thrown away.
  checkFields(dialog, curve);
  return TRUE;  // the focus goes to the first field
}

INT_PTR onCommand(HWND dialog, WORD id, WORD notification) {
  ParametricCurve curve;
  switch (id) {
    case IDC_X:
    case IDC_Y:
    case IDC_Z:
    case IDC_T_FROM:
    case IDC_T_TO:
      if (notification == EN_CHANGE) checkFields(dialog, curve);
      return TRUE;
    case IDOK:
      // Enter reaches here even while OK is disabled.
      if (checkFields(dialog, curve)) {
        std::string why;
        // The dialog ends only once the curve is installed. The ribbon is not rebuilt here: the
        // flag leaves that to a later frame step.
        if (useParametric(curve, why)) {
          coverParametricWithSteps();
          // Laid on the curve it came from, the ribbon is held to the true curve.
          program().curve.integrator = Integrator::accurate;
          program().frame.rebuildPending = true;
          EndDialog(dialog, IDOK);
        }
      }
      return TRUE;
    case IDC_FORMULA_WAY:
      keepDraft(dialog, openDraft, parametricFields);
      EndDialog(dialog, IDC_FORMULA_WAY);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

INT_PTR CALLBACK parametricCurveDialogProc(HWND dialog, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return onInitDialog(dialog, lParam);
    case WM_COMMAND:
      return onCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    default:
      return FALSE;
  }
}

INT_PTR showParametricPage(HWND window, CustomPageDraft& draft) {
  const INT_PTR answer =
      DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_PARAMETRIC_CURVE), window,
                      parametricCurveDialogProc, reinterpret_cast<LPARAM>(&draft));
  // DialogBoxParamA returns after the dialog has ended, so the pointer is dropped before the
  // caller's draft can go out of scope.
  openDraft = nullptr;
  return answer;
}
