// buildRibbon: the build, the viewer fitted to it, and the message box a
// failed allocation shows.

#include "app/build_ribbon.h"

#include "curve/curve_catalogue.h"
#include "curve/curve_state.h"
#include "platform/memory.h"
#include "state/program_state.h"

namespace {

bool reportFailure(HWND window, const char* text) {
  MessageBoxA(window, text, "Memory Problems!", MB_ICONWARNING | MB_OK);
  SendMessageA(window, WM_DESTROY, 0, 0);
  return false;
}

}  // namespace

bool buildRibbon(HWND window, int steps, double stepSize, double width, CurveFunction kappa,
                 CurveFunction tau, BuildObserver* observer) {
  return buildRibbon(window, steps, stepSize, width, curveOf(kappa, tau), observer);
}

bool buildRibbon(HWND window, int steps, double stepSize, double width, const BoundCurve& curve,
                 BuildObserver* observer) {
  setBlockAdvice(adviseLargeBlock);
  const RibbonBuild made =
      makeRibbon(steps, stepSize, width, curve, memoryAllows, ribbonIntegrator, observer);
  switch (made.failure) {
    case RibbonFailure::ribbon:
      return reportFailure(window, "Failure in Ribbon Allocation!");
    case RibbonFailure::ladder:
      return reportFailure(window, "Failure in Ladder Allocation!");
    case RibbonFailure::none:
      break;
  }
  // Stopped: the ribbon before it stays, and so does the view of it.
  if (made.stopped) return false;
  viewer.aim(made.fit.centre);
  viewer.setExtent(made.fit.radius);
  applyOpeningView(openingViewPending);
  openingViewPending = false;
  return true;
}

void applyOpeningView(bool turn) {
  const CurveTypeRow* shown = curveTypeShown();
  if (!shown || !shown->opening.given()) return;
  const OpeningView& v = shown->opening;
  if (turn) {
    viewer.orientation = Viewer(1.0).orientation;
    viewer.rotate(v.ax, v.ay, v.az);
  }
  if (v.dolly != 0.0) viewer.dolly(v.dolly);
}
