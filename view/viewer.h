#pragma once

#include "math/basis.h"
#include "math/vector3.h"

// Result of Viewer::project. The renderer tests the numeric values.
enum class ClipCode : int {
  inside = 0,    // the pixel lies within 0..windowWidth, 0..windowHeight (both inclusive)
  rejected = 1,  // too close to or behind the eye, or beyond +-32000 pixels; pixel is (0, 0)
  outside = 2,   // a pixel was computed but lies outside the client area
};

// The camera: target, distance, orientation, lens, and the mapping of the
// view window onto the pixels of the client area. The fields are read
// directly by the renderer and the commands.
class Viewer {
 public:
  explicit Viewer(double baseExtent);

  // The client area changed size. dpiX and dpiY are the device's horizontal
  // and vertical resolutions (LOGPIXELSX, LOGPIXELSY); the caller reads them.
  void resize(int dpiX, int dpiY, int width, int height);
  void aim(Vector3 newTarget);
  void setExtent(double newExtent);
  void setDistance(double newDistance);
  void setFieldOfView(double angle);

  void pan(int dx, int dy);
  void dolly(double delta);
  void rotate(double ax, double ay, double az);
  // Turns the view about its own horizontal axis (X, the window's right) by
  // ax and then about its own vertical axis (Y, the window's up) by ay, exact
  // turns followed by what rotate does after its turns. Unlike rotate, whose
  // axes are the world's, these follow the view wherever it has turned: a
  // drag across the window turns what is seen about the window's axes.
  void turnInView(double ax, double ay);

  Vector3 toView(const Vector3& p) const;
  ClipCode project(double x, double y, double z, int& px, int& py) const;
  bool facesViewer(const Vector3& point, const Vector3& normal) const;

  double extent;
  double halfWidth;
  double halfHeight;
  double distance;
  double fieldOfView;
  double focal;
  Vector3 target;
  Vector3 eye;
  Basis orientation;
  int windowWidth;
  int windowHeight;
  int scaleX;
  int scaleY;
  int centreX;
  int centreY;

 private:
  void splitHalfSizes();
};
