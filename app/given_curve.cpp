// A curve given as r(t), drawn on the ribbon that was built from its
// curvature and torsion: r(t) laid by the rigid motion that takes its start
// and Frenet frame onto the ribbon's first station and frame. Where the two
// agree, the line runs along the ribbon's curve edge.

#include "app/lesson.h"
#include "app/program_context.h"
#include "curve/custom_curve.h"
#include "ribbon/frenet_step.h"
#include "ribbon/ribbon_core.h"

const COLORREF givenCurveColour = RGB(255, 128, 0);

void drawGivenCurve(HDC dc, const Viewer& viewer) {
  if (program().curve.curveParams.kappaSource != CurveSource::parametric || !program().built.ribbon)
    return;
  const int drawn = drawnStations(stationCount());
  if (drawn < 2) return;
  const FrenetFrame start = startFrame();
  const ParametricPlacement place = placeParametric(program().curve.parametricCurve, start.position,
                                                    start.tangent, start.normal, start.binormal);
  // As far along r(t) as the ribbon is drawn.
  const double length = static_cast<double>(drawn - 1) * program().curve.curveParams.stepSize;
  const double t0 = program().curve.parametricCurve.t0;
  const double t1 = program().curve.parametricArc.tAt(length);
  constexpr int pieces = 400;
  HPEN pen = CreatePen(PS_SOLID, 1, givenCurveColour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  bool drawing = false;
  for (int j = 0; j <= pieces; ++j) {
    const double t = t0 + (t1 - t0) * j / pieces;
    const Vector3 world = place.apply(Vector3(program().curve.parametricCurve.x.evaluate(t),
                                              program().curve.parametricCurve.y.evaluate(t),
                                              program().curve.parametricCurve.z.evaluate(t)));
    const Vector3 v = viewer.toView(world);
    int x = 0, y = 0;
    if (viewer.project(v.x, v.y, v.z, x, y) == ClipCode::rejected) {
      drawing = false;
      continue;
    }
    // Two pixels wide, so that it shows over the outlines.
    if (drawing) {
      LineTo(dc, x, y);
      MoveToEx(dc, x + 1, y, nullptr);
      LineTo(dc, x + 1, y + 1);
    }
    MoveToEx(dc, x, y, nullptr);
    drawing = true;
  }
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}
