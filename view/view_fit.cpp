#include "view/view_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double minimumSize = 0.001;

bool finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// One axis of the view: a point at view coordinate u and depth d in front
// of the eye shows inside when |u - c| <= reach * d for the centre c.
// Whether some c serves all at eye distance D, and the middle one then.
struct Axis {
  double reach = 1.0;
  bool fits(const std::vector<Vector3>& v, bool horizontal, double D, double& centre) const {
    double low = -HUGE_VAL, high = HUGE_VAL;
    for (const Vector3& p : v) {
      const double u = horizontal ? p.x : p.y;
      const double room = reach * (D - p.z);
      low = std::max(low, u - room);
      high = std::min(high, u + room);
    }
    centre = 0.5 * (low + high);
    return low <= high;
  }
};

}  // namespace

bool fitPointsInView(Viewer& viewer, const Vector3* points, std::size_t count, double margin) {
  if (viewer.windowWidth < 2 || viewer.windowHeight < 2 || viewer.scaleX < 1 ||
      viewer.scaleY < 1)
    return false;
  std::vector<Vector3> view;
  view.reserve(count);
  double nearest = -HUGE_VAL;
  Vector3 low(HUGE_VAL, HUGE_VAL, HUGE_VAL), high(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
  for (std::size_t i = 0; i < count; ++i) {
    if (!finite(points[i])) continue;
    const Vector3 v = viewer.toView(points[i]);
    if (!finite(v)) continue;
    view.push_back(v);
    nearest = std::max(nearest, v.z);
    low = Vector3(std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z));
    high = Vector3(std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z));
  }
  if (view.empty()) return false;
  // The points' own size; a single point is seen from a little way off.
  const double size =
      std::max({high.x - low.x, high.y - low.y, high.z - low.z, minimumSize});
  if (!std::isfinite(size)) return false;
  // A pixel's offset from the centre is u / (depth tan(lens / 2)) times the
  // scale across and (halfWidth / halfHeight) times the scale up; the room
  // on each side is the nearer edge's distance less the margin.
  const double t = std::tan(viewer.fieldOfView * 0.5);
  const double share = 1.0 - std::clamp(margin, 0.0, 0.9);
  const int roomX = std::min(viewer.centreX, viewer.windowWidth - viewer.centreX);
  const int roomY = std::min(viewer.centreY, viewer.windowHeight - viewer.centreY);
  Axis across, up;
  across.reach = share * roomX * t / viewer.scaleX;
  up.reach = share * roomY * t * viewer.halfHeight / (viewer.halfWidth * viewer.scaleY);
  if (!(across.reach > 0.0) || !(up.reach > 0.0) || !std::isfinite(across.reach) ||
      !std::isfinite(up.reach))
    return false;
  // Never nearer than a little in front of the nearest point.
  double lowD = nearest + std::max(0.01 * size, 0.01), highD = nearest + 2.0 * size;
  double cx = 0.0, cy = 0.0;
  for (int i = 0; i < 200 && !(across.fits(view, true, highD, cx) && up.fits(view, false, highD, cy));
       ++i)
    highD = nearest + 2.0 * (highD - nearest);
  if (!(across.fits(view, true, highD, cx) && up.fits(view, false, highD, cy))) return false;
  if (across.fits(view, true, lowD, cx) && up.fits(view, false, lowD, cy)) highD = lowD;
  // The nearest distance that fits, by halving.
  for (int i = 0; i < 100 && highD - lowD > 1e-12 * highD; ++i) {
    const double mid = 0.5 * (lowD + highD);
    double a = 0.0, b = 0.0;
    if (across.fits(view, true, mid, a) && up.fits(view, false, mid, b))
      highD = mid;
    else
      lowD = mid;
  }
  across.fits(view, true, highD, cx);
  up.fits(view, false, highD, cy);
  // Slide the target across the view (its depth stays) and bring the eye in.
  const Vector3 shift = add(scale(cx, viewer.orientation.X), scale(cy, viewer.orientation.Y));
  viewer.aim(add(viewer.target, shift));
  viewer.setDistance(highD);
  return true;
}
