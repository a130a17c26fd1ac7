#include <cmath>

#include "view/viewer.h"

void Viewer::pan(int dx, int dy) {
  // No pixel scale yet (a placeholder or unusable window): a pixel means
  // nothing in world units, so there is nothing to move by.
  if (scaleX < 1 || scaleY < 1) return;
  const Vector3 offset = subtract(eye, target);
  target = add(add(target, scale(dx * halfWidth / scaleX, orientation.X)),
               scale(dy * halfHeight / scaleY, orientation.Y));
  eye = add(target, offset);
}

void Viewer::dolly(double delta) {
  setDistance(distance + delta);
}

void Viewer::rotate(double ax, double ay, double az) {
  if (ax != 0.0) orientation.rotateX(ax);
  if (ay != 0.0) orientation.rotateY(ay);
  if (az != 0.0) orientation.rotateZ(az);
  orientation.reorthonormalise();
  eye = add(target, scale(distance, orientation.Z));
}

void Viewer::turnInView(double ax, double ay) {
  Basis& b = orientation;
  if (ax != 0.0) {  // Y toward Z
    const double c = std::cos(ax), s = std::sin(ax);
    const Vector3 y = b.Y;
    b.Y = add(scale(c, y), scale(s, b.Z));
    b.Z = subtract(scale(c, b.Z), scale(s, y));
  }
  if (ay != 0.0) {  // Z toward X
    const double c = std::cos(ay), s = std::sin(ay);
    const Vector3 z = b.Z;
    b.Z = add(scale(c, z), scale(s, b.X));
    b.X = subtract(scale(c, b.X), scale(s, z));
  }
  b.reorthonormalise();
  eye = add(target, scale(distance, b.Z));
}
