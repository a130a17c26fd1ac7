#pragma once

#include <string>
#include <vector>

#include "curve/formula.h"
#include "math/vector3.h"

// A curve given by its position r(t) = (x(t), y(t), z(t)) over a range of t,
// the other way into the program: its arc length, curvature and torsion are
// derived from the formulas, exactly (derivatives by automatic
// differentiation, the length by Gauss-Legendre quadrature held to about
// 1e-14 of it), so that the ribbon built from kappa(s) and tau(s) can be laid
// on the curve it came from.
struct ParametricCurve {
  Formula x, y, z;
  double t0 = 0.0;
  double t1 = 1.0;
};

// r and its first three derivatives with respect to t.
struct ParametricPoint {
  Vector3 r, d1, d2, d3;
};
ParametricPoint parametricPoint(const ParametricCurve& curve, double t);

// Curvature |r' x r''| / |r'|^3 and torsion (r' x r'') . r''' / |r' x r''|^2.
double parametricKappa(const ParametricPoint& p);
double parametricTau(const ParametricPoint& p);
// The Frenet frame: T along r', N toward r'' within the osculating plane.
void parametricFrame(const ParametricPoint& p, Vector3& T, Vector3& N, Vector3& B);

// The rigid motion that lays the curve's start, r(t0) with its Frenet frame,
// on a point with the frame (T, N, B): where a ribbon built from the curve's
// kappa and tau starts, so that the two curves can be laid on each other.
struct ParametricPlacement {
  Vector3 from, T0, N0, B0;  // the curve's start
  Vector3 to, T, N, B;       // where it goes
  Vector3 apply(const Vector3& p) const;
};
ParametricPlacement placeParametric(const ParametricCurve& curve, const Vector3& origin,
                                    const Vector3& T, const Vector3& N, const Vector3& B);

// The arc length along the curve, from s = 0 at t0, and its inverse. The
// usable range ends where the curve stops having a Frenet frame (r' = 0, or
// r'' along r': a cusp, a straight piece, an inflection) or a value stops
// being a number; `stopped` then says where, and everything beyond is left out.
class ParametricArcLength {
 public:
  // False with `error` when nothing of the range is usable (the frame fails
  // at t0, or the range is empty or not finite).
  bool build(const ParametricCurve& curve, std::string& error);

  double length() const { return pieceS.empty() ? 0.0 : pieceS.back(); }
  double tEnd() const { return pieceT.empty() ? 0.0 : pieceT.back(); }
  // Empty, or e.g. "r(t) has no Frenet frame near t = 1.5 (r' = 0)".
  const std::string& stopped() const { return stop; }

  double sAt(double t) const;
  // t of arc length s, for s within [0, length()] (clamped).
  double tAt(double s) const;

  // kappa and tau at arc length s.
  double kappaAt(double s) const;
  double tauAt(double s) const;

 private:
  const ParametricCurve* curve = nullptr;
  std::vector<double> pieceT;  // piece ends, from t0
  std::vector<double> pieceS;  // arc length at each end
  std::string stop;

  double speed(double t) const;
  double lengthWithin(double a, double b) const;
};
