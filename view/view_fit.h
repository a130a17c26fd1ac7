#pragma once

#include <cstddef>

#include "math/vector3.h"
#include "view/viewer.h"

// The view moved (not turned, its lens kept) so that every one of `points`
// lies inside the window, a share `margin` of each half-size (0.05: five
// per cent) left free on every side, as near as it can: the target slides
// across the view and the eye comes as close as the points allow. Points
// that are not finite are left out. False, and the viewer untouched, when
// there is nothing to fit (no finite point, or a window too small to have
// a shape).
bool fitPointsInView(Viewer& viewer, const Vector3* points, std::size_t count, double margin);
