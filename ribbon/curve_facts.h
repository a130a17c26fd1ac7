#pragma once

// What a ribbon says about its curve, as pure functions of the curve's
// functions or of the stations: where the curve is undefined, how far a step
// turns the frame, and the numbers of a lesson on the geometry of curves.

#include <string>

#include "curve/curve_params.h"
#include "ribbon/frenet_step.h"
#include "ribbon/ribbon_core.h"

// --- values that are not finite numbers ---

// The steps (1 .. steps - 1, the arc lengths i * h that shape a station) at
// which one function's value is not a finite number.
struct NonFiniteSteps {
  int first = 0;         // the first such step; 0: none
  int count = 0;         // how many there are, the first included
  int finiteAgain = 0;   // the first step after `first` with a finite value; 0: none
  bool found() const { return count > 0; }
};

NonFiniteSteps findNonFinite(CurveFunction f, int steps, double h);

// "kappa is not a finite number at s = 0.1 (and at 49 more steps; first
// finite again at s = 5.1)"; `name` is "kappa" or "tau".
std::string nonFiniteMessage(const char* name, const NonFiniteSteps& where, double h);

// The message for the first of kappa and tau that is not finite somewhere,
// or empty when both are finite at every step. Functions that draw a new
// value at every call (the Random type's) are not called: a draw is always
// finite, and calling would move the walk.
std::string curveUndefinedMessage(CurveFunction kappa, CurveFunction tau, int steps, double h);

// The last station (0 .. steps - 1) before the first non-finite value of
// either function (whose arc length shapes its own station): the stations up
// to it are defined. steps - 1 when all are.
int lastDefinedStation(CurveFunction kappa, CurveFunction tau, int steps, double h);

// --- the turn of a step ---

// The largest turn of the frame in one step, h * sqrt(kappa^2 + tau^2) over
// the steps' values.
double largestStepTurn(CurveFunction kappa, CurveFunction tau, int steps, double h);
double stepTurn(double h, double kappa, double tau);

// --- the numbers of the lesson ---

struct CurveFacts {
  double length = 0;          // of the curve, (steps - 1) * h
  double totalCurvature = 0;  // integral of |kappa|, also between the stations
  double totalTorsion = 0;    // integral of tau, the same way
  double torsionBound = 0;    // the total torsion's own uncertainty (its sum's rounding)
  // Of the ribbon drawn: the Frenet ribbon's is the total torsion over 2 pi,
  // the rotation-minimising one's 0, a closed rotation-minimising one's
  // -holonomy / 2 pi; twistBound is its own uncertainty.
  RibbonFrame frame = RibbonFrame::frenet;
  double twist = 0;
  double twistBound = 0;
  bool writheKnown = false;   // false above writheLimit stations
  double writhe = 0;          // of the stations' polygon
  double writheBound = 0;     // the writhe's own uncertainty (its sum's rounding)
  double endGap = 0;          // between the first and the last station
  double frameAngle = 0;      // of the rotation from the first frame to the last
  bool closed = false;        // the curve closes: both below closedTolerance (for the Frenet frame)
  // On a closed curve, the angle the rotation-minimising ribbon's ends meet
  // turned by (the holonomy, -pi .. pi), and whether the ribbon drawn closes
  // (the Frenet ribbon's does with its curve; the rotation-minimising one's
  // where the holonomy was taken back).
  double holonomy = 0;
  bool ribbonClosed = false;
  // How far apart the ribbon's first and last rungs are (the larger of the
  // two edges' distances): a closed ribbon meets only as nearly as its curve
  // and frame come back.
  double ribbonEndsApart = 0;
  double linking = 0;         // twist + writhe, an integer when closed
  // Of the ribbon's two closed polygons (its centre line and its edge), when
  // closed and writheKnown: Gauss's linking number, a whole number.
  long linkingNumber = 0;
  // The stations are too coarse to stand for the smooth ribbon: a step
  // turns the frame by more than coarseStepAngle, or twist + writhe is not
  // within 0.1 of the polygons' linking number.
  bool linkingCoarse = false;
  double largestTurnRate = 0;  // the largest sqrt(kappa^2 + tau^2), also between the stations
  bool errorKnown = false;    // false where the curve has no single true shape
  double errorEstimate = 0;   // distance of the stations from the true curve
  // Whether the estimate can be trusted: false where a step of the build or
  // of the run it is checked against wanted more substeps than a step may
  // take, or where kappa or tau is not smooth (`unsmooth` names the place).
  bool estimateHolds = true;
  bool substepLimitReached = false;
  std::string unsmooth;  // "kappa is not smooth near s = 5.03"; empty: smooth
  bool stopped = false;  // its watch stopped the work: nothing here holds
};

constexpr double closedTolerance = 1e-6;
// A closed ribbon whose ends are nearer than this meets without a seam (a
// curve closed by Close the Curve with the accurate integrator meets to
// rounding); farther apart, it is said how far.
constexpr double seamTolerance = 1e-9;
// The writhe sums over every pair of segments: above this many stations it
// is left out (about 0.2 s at the limit).
constexpr int writheLimit = 3000;

// The writhe of the polygon through the points (Gauss's double integral,
// exact for polygons, each pair of segments by its solid angle). With
// `loop`, the last point is the first one again and the first and last
// segments meet there.
// `magnitude`, when given, receives the same sum of the pairs' unsigned
// solid angles, the scale of its rounding.
double polygonWrithe(const Vector3* points, int count, bool loop = false,
                     double* magnitude = nullptr);

// Gauss's linking number of two closed polygons of `count` points each
// (the last point of each is its first again), each pair of segments by its
// solid angle: a whole number up to rounding.
double polygonLinking(const Vector3* a, const Vector3* b, int count);

// Where kappa's or tau's formula is not smooth over [0, length]: "kappa is
// not smooth near s = 5.03", or empty (also for a function that is no
// formula). Looked for on a grid of `resolution` points a unit of length.
std::string unsmoothPlace(CurveFunction kappa, CurveFunction tau, double length,
                          double resolution);

// A value printed as its uncertainty allows: "0 (below 1e-15)" where it is
// smaller than `bound` (rounded up to a power of ten), else as `format`
// prints it.
std::string valueAbove(double value, double bound, const char* format = "%.6g");
// The number a value stands for: 0 where it is smaller than its bound.
double valueOrZero(double value, double bound);

// The rotation angle between two frames (0 .. pi).
double frameAngle(const RibbonStation& a, const RibbonStation& b, double width);

// The integral over [0, (steps - 1) h] of f, or of |f|, by three-point
// Gauss-Legendre on every step.
double integrateOverSteps(CurveFunction f, int steps, double h, bool absolute);

// The largest distance of the stations from those the stepper makes of the
// same curve; `refine` > 1 compares with a run of `refine` times as many
// steps of 1 / refine the size, station by station.
double largestDistance(const RibbonStation* stations, int steps, double h, FrenetStepper step,
                       CurveFunction kappa, CurveFunction tau, int refine = 1);

// All of them for a ribbon built by `integrator` from kappa and tau.
// `turn` says how the ribbon's edge was turned (ribbonTurn after a build).
// The runs over the stations ask `watch`, when there is one, whether to go
// on (BuildObserver::goOn, every stationsBetweenAsks stations, `done` of the
// steps): where it says no, the facts are `stopped` and hold nothing more.
class BuildObserver;
CurveFacts curveFacts(const RibbonStation* stations, int steps, double h, double width,
                      CurveFunction kappa, CurveFunction tau, Integrator integrator,
                      const RibbonTurn& turn = RibbonTurn{}, BuildObserver* watch = nullptr);

// The twist of the ribbon `turn` describes, whose curve's total torsion is
// `totalTorsion`.
double ribbonTwist(double totalTorsion, const RibbonTurn& turn);

// What the twist of the ribbon they describe is.
std::string twistMeaning(const CurveFacts& facts);

// How the ends of a closed rotation-minimising ribbon meet: "ends meet
// (3.2e-13 apart)", or how far apart they are where the curve itself closes
// only that nearly.
std::string closedRibbonEnds(const CurveFacts& facts);

// The numbers as a box shows them, one a line.
std::string curveFactsText(const CurveFacts& facts, Integrator integrator);
