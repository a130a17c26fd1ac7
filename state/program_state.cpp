#include "state/program_state.h"

#include "curve/curve_catalogue.h"
#include "curve/curve_state.h"

// The light is a constant and is ready even before the viewer's constructor
// runs; nothing depends on the order of the two.
ProgramState programState;

void resetProgramState() {
  // The Canvas belongs to the main window, which releases it at WM_DESTROY:
  // a reset while the window lives must not lose it.
  Canvas* const windowsCanvas = canvas;
  programState = ProgramState{};
  canvas = windowsCanvas;
  curveState = CurveState{};
}

void applyCurveType(CurveType type) {
  installCurveType(type);
  // A type the catalogue has not (never passed) keeps the curve and its
  // integrator.
  const int index = static_cast<int>(type);
  if (index >= 0 && index < curveTypeCount) curveState.integrator = curveTypeRow(type).integrator;
  openingViewPending = true;
  rebuildPending = true;
}

void resetMultipliers() {
  curveParams.kappaMultiplier = 1.0;
  curveParams.tauMultiplier = 1.0;
  rebuildPending = true;
}
