#include "app/custom_dialog.h"

#include <iterator>
#include <string>

#include "app/dialog_fields.h"
#include "app/menu_ids.h"
#include "app/parametric_dialog.h"
#include "app/program_context.h"
#include "curve/custom_curve.h"
#include "curve/formula.h"
#include "ribbon/curve_facts.h"
#include "state/program_state.h"

namespace {

// The draft of the page while it is open (the dialog is modal: one at a time).
CustomPageDraft* openDraft = nullptr;
constexpr int formulaFields[] = {IDC_KAPPA, IDC_TAU};

// The formula being checked, times its multiplier, as a curve function:
// the values the build would use.
const Formula* checkedFormula = nullptr;
double checkedMultiplier = 1.0;
double checkedValue(double s) { return checkedMultiplier * checkedFormula->evaluate(s); }

// Compiles one field and shows its mistake (or nothing) beneath it: a
// formula that is not a finite number at a station of the current steps and
// step size is a mistake too.
bool checkField(HWND dialog, int field, int errorText, Formula& formula, const char* name,
                double multiplier) {
  std::string error;
  bool good = compileFormula(formulaFieldText(dialog, field), formula, error);
  if (good) {
    checkedFormula = &formula;
    checkedMultiplier = multiplier;
    const NonFiniteSteps bad = findNonFinite(checkedValue, program().curve.curveParams.steps,
                                             program().curve.curveParams.stepSize);
    checkedFormula = nullptr;
    if (bad.found()) {
      error = nonFiniteMessage(name, bad, program().curve.curveParams.stepSize);
      good = false;
    }
  }
  SetDlgItemTextA(dialog, errorText, good ? "" : error.c_str());
  return good;
}

bool checkFields(HWND dialog, Formula& kappa, Formula& tau) {
  const bool kappaGood = checkField(dialog, IDC_KAPPA, IDC_KAPPA_ERROR, kappa, "kappa",
                                    program().curve.curveParams.kappaMultiplier);
  const bool tauGood = checkField(dialog, IDC_TAU, IDC_TAU_ERROR, tau, "tau",
                                  program().curve.curveParams.tauMultiplier);
  EnableWindow(GetDlgItem(dialog, IDOK), kappaGood && tauGood);
  return kappaGood && tauGood;
}

INT_PTR onInitDialog(HWND dialog, LPARAM param) {
  openDraft = reinterpret_cast<CustomPageDraft*>(param);
  // One character more than a formula may have: a longer paste is then
  // refused as too long, not cut into a formula the user never wrote.
  SendDlgItemMessageA(dialog, IDC_KAPPA, EM_LIMITTEXT, Formula::maxLength + 1, 0);
  SendDlgItemMessageA(dialog, IDC_TAU, EM_LIMITTEXT, Formula::maxLength + 1, 0);
  const bool drafted = openDraft && openDraft->fields.size() == std::size(formulaFields);
  SetDlgItemTextA(dialog, IDC_KAPPA,
                  drafted ? openDraft->fields[0].c_str() : currentKappaText().c_str());
  SetDlgItemTextA(dialog, IDC_TAU,
                  drafted ? openDraft->fields[1].c_str() : currentTauText().c_str());
  Formula kappa, tau;
  checkFields(dialog, kappa, tau);
  return TRUE;  // the focus goes to the first field
}

INT_PTR onCommand(HWND dialog, WORD id, WORD notification) {
  Formula kappa, tau;
  switch (id) {
    case IDC_KAPPA:
    case IDC_TAU:
      if (notification == EN_CHANGE) checkFields(dialog, kappa, tau);
      return TRUE;
    case IDOK:
      // Enter reaches here even while OK is disabled.
      if (checkFields(dialog, kappa, tau)) {
        useFormulas(kappa, tau);
        program().frame.rebuildPending = true;
        EndDialog(dialog, IDOK);
      }
      return TRUE;
    case IDC_PARAMETRIC_WAY:
      keepDraft(dialog, openDraft, formulaFields);
      EndDialog(dialog, IDC_PARAMETRIC_WAY);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

INT_PTR CALLBACK customCurveDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return onInitDialog(dialog, lParam);
    case WM_COMMAND:
      return onCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    default:
      return FALSE;
  }
}

INT_PTR showFormulaPage(HWND window, CustomPageDraft& draft) {
  const INT_PTR answer =
      DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CUSTOM_CURVE), window,
                      customCurveDialogProc, reinterpret_cast<LPARAM>(&draft));
  openDraft = nullptr;
  return answer;
}

void showCustomCurveDialog(HWND window, CustomWay way) {
  CustomPageDraft formulas, parametric;
  for (;;) {
    const bool onFormulas = way == CustomWay::formulas;
    const INT_PTR answer =
        onFormulas ? showFormulaPage(window, formulas) : showParametricPage(window, parametric);
    if (answer == IDC_PARAMETRIC_WAY || answer == IDC_FORMULA_WAY) {
      way = answer == IDC_PARAMETRIC_WAY ? CustomWay::parametric : CustomWay::formulas;
      continue;
    }
    if (answer != IDOK) return;
    program().window.markedType = onFormulas ? customTypeMark : parametricTypeMark;
    return;
  }
}

void showCustomCurveDialog(HWND window) {
  showCustomCurveDialog(window, program().curve.curveParams.kappaSource == CurveSource::parametric
                                    ? CustomWay::parametric
                                    : CustomWay::formulas);
}

void showParametricCurveDialog(HWND window) {
  showCustomCurveDialog(window, CustomWay::parametric);
}
