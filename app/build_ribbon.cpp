// buildRibbon: the build, the viewer fitted to it, and the message box a
// failed allocation shows.

#include "app/build_ribbon.h"

#include <algorithm>
#include <vector>

#include "app/program_context.h"
#include "curve/curve_catalogue.h"
#include "curve/curve_state.h"
#include "platform/memory.h"
#include "state/program_state.h"
#include "view/view_fit.h"

namespace {

// Gives back false so that buildRibbon can return its result directly. The box is modal, so
// WM_DESTROY goes out once the user has dismissed it, and SendMessageA has it handled before this
// returns.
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
  // The integrator and the frame are read from the program's state here, while the steps, step
  // size, width and curve come from the caller.
  const RibbonBuild made = makeRibbon(program().built, steps, stepSize, width, curve, memoryAllows,
                                      program().curve.integrator, observer, program().curve.frame);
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
  // Aimed and sized first, because the opening view's dolly, or its turn and fit, starts from the
  // viewer as this leaves it.
  program().view.viewer.aim(made.fit.centre);
  program().view.viewer.setExtent(made.fit.radius);
  if (program().view.openingViewPending && applyOpeningView(true)) {
    // A definedStations of 0 means no limit. With 500 stations built, 200 fits the first 200 and
    // 800 is cut to 500, so the fit never reads past the ribbon.
    const int count = program().window.definedStations > 0
                          ? std::min(program().window.definedStations, made.count)
                          : made.count;
    fitWholeCurve(made.stations, count);
  } else {
    applyOpeningView(false);
  }
  // Lowered only here: a failed or stopped build has returned above, so the next one still turns
  // to the opening view.
  program().view.openingViewPending = false;
  return true;
}

bool applyOpeningView(bool turn) {
  const CurveTypeRow* shown = curveTypeShown();
  if (!shown || !shown->opening.given()) return false;
  const OpeningView& v = shown->opening;
  if (turn) {
    // Only the orientation is taken from the fresh Viewer. Starting from it makes the result the
    // same however the view was turned before.
    program().view.viewer.orientation = Viewer(1.0).orientation;
    program().view.viewer.rotate(v.ax, v.ay, v.az);
  } else if (v.dolly != 0.0) {
    program().view.viewer.dolly(v.dolly);
  }
  return true;
}

bool hasOpeningView() {
  const CurveTypeRow* shown = curveTypeShown();
  return shown && shown->opening.given();
}

bool fitWholeCurve(const RibbonStation* stations, int count, int arrowStation,
                   double arrowLength) {
  if (!stations || count < 1) return false;
  std::vector<Vector3> points;
  // A centre and an edge for each station, plus three arrow tips: 100 stations reserve 203 points.
  points.reserve(2 * static_cast<std::size_t>(count) + 3);
  for (int i = 0; i < count; ++i) {
    points.push_back(stations[i].centre);
    points.push_back(stations[i].edge);
  }
  // The frame's arrows: T = N x B of the station's own frame.
  if (arrowStation >= 0 && arrowStation < count) {
    const RibbonStation& s = stations[arrowStation];
    Vector3 across = subtract(s.edge, s.centre);
    const Vector3 n = normalise(across);
    const Vector3 t = cross(n, s.normal);
    for (const Vector3& axis : {t, n, s.normal})
      points.push_back(add(s.centre, scale(arrowLength, axis)));
  }
  return fitPointsInView(program().view.viewer, points.data(), points.size(), wholeCurveMargin);
}
