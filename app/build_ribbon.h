#pragma once

#include "curve/bound_curve.h"
#include "platform/win32.h"
#include "ribbon/ribbon_core.h"

// The program's ribbon build: makeRibbon (ribbon/ribbon_core.h) with the
// program's memory check, then the program's viewer fitted to the new
// ribbon (aimed at the mean curve point, its extent from the bounding box).
// On an allocation failure it reports it in a message box owned by
// `window`, sends WM_DESTROY to the window and returns false; the viewer is
// then left as it was.
//
// A type with an opening view (curve/curve_catalogue.h) has its dolly added
// to every fit; the build after the type was chosen (openingViewPending)
// turns the view to it instead and moves it to show the whole curve
// (fitWholeCurve).
//
// `observer`, when given, watches the build (ribbon/build_observer.h).
class BuildObserver;
bool buildRibbon(HWND window, int steps, double stepSize, double width, CurveFunction kappa,
                 CurveFunction tau, BuildObserver* observer = nullptr);
// The same for a curve value (the program's own: curve/bound_curve.h's
// currentCurve).
bool buildRibbon(HWND window, int steps, double stepSize, double width, const BoundCurve& curve,
                 BuildObserver* observer = nullptr);

// The current type's opening view on the viewer as it was just fitted: its
// dolly, or with `turn` its orientation, turned from the start-up one.
// Nothing, and false, for a curve without one (the first six types,
// formulas, samples).
bool applyOpeningView(bool turn);
bool hasOpeningView();

// The view slid and brought in or out (its orientation and lens kept) so
// that the first `count` stations, both edges of the ribbon, and the frame's
// arrows of `arrowLength` at `arrowStation` (none: -1) lie inside the window
// with a margin, whatever the window's shape. False when there is nothing to
// fit.
constexpr double wholeCurveMargin = 0.06;
bool fitWholeCurve(const RibbonStation* stations, int count, int arrowStation = -1,
                   double arrowLength = 0.0);
