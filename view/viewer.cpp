#include "view/viewer.h"

#include <cmath>
#include <limits>

namespace {

constexpr double narrowestLens = 0.1963495408125;
constexpr double widestLens = 2.8274333877;

// A client area narrower or lower than this gives no usable ratio or scale
// (a minimised window reports 0 x 0).
constexpr int smallestUsableSide = 2;

bool usable(int width, int height) {
  return width >= smallestUsableSide && height >= smallestUsableSide;
}

// Truncates toward zero like a plain conversion, but a value beyond int's
// range (or not a number) must not reach the conversion.
int saturatingInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace

Viewer::Viewer(double baseExtent)
    : extent(baseExtent),
      halfWidth(baseExtent),
      halfHeight(baseExtent),
      distance(1.5 * baseExtent),
      fieldOfView(0.0),
      focal(0.0),
      target(0.0, 0.0, 0.0),
      eye(0.0, 0.0, 0.0),
      orientation(),
      windowWidth(1),
      windowHeight(1),
      scaleX(1),
      scaleY(1),
      centreX(1),
      centreY(1) {
  setFieldOfView(1.047197551);
  target = Vector3(0.0, 0.0, 0.0);
  eye = Vector3(0.0, 0.0, distance);
  orientation = Basis({1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0});
}

// The smaller half-size is the extent; the other follows the window's ratio.
// In a window too small to give a ratio the half-sizes keep the ratio they
// had, scaled to the new extent, so nothing infinite enters the Viewer.
void Viewer::splitHalfSizes() {
  if (usable(windowWidth, windowHeight)) {
    if (windowWidth < windowHeight) {
      halfWidth = extent;
      halfHeight = extent * (static_cast<double>(windowHeight) / windowWidth);
    } else {
      halfHeight = extent;
      halfWidth = extent * (static_cast<double>(windowWidth) / windowHeight);
    }
    return;
  }
  if (halfWidth < halfHeight) {
    const double ratio = halfHeight / halfWidth;
    halfWidth = extent;
    halfHeight = extent * ratio;
  } else {
    const double ratio = halfWidth / halfHeight;
    halfHeight = extent;
    halfWidth = extent * ratio;
  }
  if (!std::isfinite(halfWidth) || !std::isfinite(halfHeight)) {
    halfWidth = extent;
    halfHeight = extent;
  }
}

// Below 2 x 2 pixels the window size and centre are stored, but the
// half-sizes and scales stay those of the last usable size, so that a pan
// while minimised moves by a finite amount and the next usable resize
// restores everything from the formulas.
void Viewer::resize(int dpiX, int dpiY, int width, int height) {
  windowWidth = width;
  windowHeight = height;
  centreX = width / 2;
  centreY = height / 2;
  if (!usable(width, height)) return;

  splitHalfSizes();
  scaleX = centreX;
  scaleY = centreY;
  // A device that reports no resolution cannot correct anything.
  if (dpiX <= 0 || dpiY <= 0) return;
  if (dpiX > dpiY) scaleX = saturatingInt(static_cast<double>(dpiX) * scaleX / dpiY);
  if (dpiY > dpiX) scaleY = saturatingInt(static_cast<double>(scaleY) * dpiY / dpiX);
}

void Viewer::aim(Vector3 newTarget) {
  target = newTarget;
}

void Viewer::setExtent(double newExtent) {
  extent = newExtent;
  splitHalfSizes();
  setDistance(1.5 * newExtent);
}

void Viewer::setDistance(double newDistance) {
  distance = newDistance;
  eye = add(target, scale(newDistance, orientation.Z));
  focal = halfWidth / std::tan(fieldOfView * 0.5);
}

void Viewer::setFieldOfView(double angle) {
  if (angle < narrowestLens || std::isnan(angle)) {
    angle = narrowestLens;
  } else if (angle > widestLens) {
    angle = widestLens;
  }
  fieldOfView = angle;
  focal = halfWidth / std::tan(angle * 0.5);
}
