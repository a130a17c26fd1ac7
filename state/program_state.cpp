#include "state/program_state.h"

#include "curve/curve_catalogue.h"
#include "curve/curve_state.h"

void applyCurveType(ProgramState& state, CurveType type) {
  installCurveType(type);
  // A type the catalogue has not (never passed) keeps the curve and its
  // integrator.
  const int index = static_cast<int>(type);
  if (index >= 0 && index < curveTypeCount) state.curve.integrator = curveTypeRow(type).integrator;
  state.view.openingViewPending = true;
  state.frame.rebuildPending = true;
}

void resetMultipliers(ProgramState& state) {
  state.curve.curveParams.kappaMultiplier = 1.0;
  state.curve.curveParams.tauMultiplier = 1.0;
  state.frame.rebuildPending = true;
}
