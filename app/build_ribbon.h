#pragma once

#include "curve/bound_curve.h"
#include "platform/win32.h"
#include "ribbon/ribbon_core.h"

// The program's ribbon build: makeRibbon (ribbon/ribbon_core.h) with the
// program's memory check, then the program-wide viewer fitted to the new
// ribbon (aimed at the mean curve point, its extent from the bounding box).
// On an allocation failure it reports it in a message box owned by
// `window`, sends WM_DESTROY to the window and returns false; the viewer is
// then left as it was.
//
// A type with an opening view (curve/curve_catalogue.h) has its dolly added
// to every fit; the build after the type was chosen (openingViewPending)
// also turns the view to it.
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
// dolly, and with `turn` its orientation, turned from the start-up one.
// Nothing for a curve without one (the first six types, formulas, samples).
void applyOpeningView(bool turn);
