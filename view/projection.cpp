#include <cmath>

#include "view/viewer.h"

namespace {

// Nearer than this in front of the eye a point has no usable projection.
constexpr double nearestDepth = 0.0001;
// Beyond this in either coordinate a pixel is not handed to the drawing calls.
constexpr double farthestPixel = 32000.0;

}  // namespace

Vector3 Viewer::toView(const Vector3& p) const {
  return orientation.coordinates(subtract(p, target));
}

ClipCode Viewer::project(double x, double y, double z, int& px, int& py) const {
  const double depth = distance - z;
  if (depth < nearestDepth || std::isnan(depth)) {
    px = 0;
    py = 0;
    return ClipCode::rejected;
  }
  const double k = focal / depth;
  const double sx = (x * k / halfWidth) * scaleX + centreX;
  const double sy = centreY - (y * k / halfHeight) * scaleY;
  if (sx > farthestPixel || sy > farthestPixel || sx < -farthestPixel || sy < -farthestPixel ||
      std::isnan(sx) || std::isnan(sy)) {
    px = 0;
    py = 0;
    return ClipCode::rejected;
  }
  px = static_cast<int>(sx);
  py = static_cast<int>(sy);
  if (px > windowWidth || py > windowHeight || px < 0 || py < 0) return ClipCode::outside;
  return ClipCode::inside;
}

bool Viewer::facesViewer(const Vector3& point, const Vector3& normal) const {
  const Vector3 toEye = subtract(Vector3(0.0, 0.0, distance), point);
  return dot(toEye, normal) > 0.0;
}
