#pragma once

// The lesson view: the curve's kappa(s) and tau(s) as the last build used
// them, the point s* (a station) with its moving frame, the "Curvature and
// Torsion" window, the frame's arrows in the main window, growing the
// ribbon along the curve, and putting the view back as the build fitted it.

#include <string>
#include <vector>

#include "curve/curve_params.h"
#include "math/basis.h"
#include "math/vector3.h"
#include "platform/win32.h"
#include "ribbon/build_observer.h"
#include "state/program_state.h"
#include "view/viewer.h"

// What the curve is at one station of the last build.
struct StationFrame {
  double s = 0.0;
  double kappa = 0.0;
  double tau = 0.0;
  Vector3 point;  // the curve point
  Vector3 T;      // the frame as the build carried it there: the tangent,
  Vector3 N;      // the normal across the ribbon
  Vector3 B;      // and the binormal, the ribbon's normal
};

// --- the curve at the stations (lesson_curve.cpp) ---------------------------

// What keeps the curve at the stations of a build: hand it to the build
// (buildRibbon) that the lesson view is to show; each build it watches
// replaces the last one's values.
BuildObserver& lessonObserver();

// The stations of the last build (0 before one), the drawn length, and the
// curve at a station (false outside 0 .. stationCount() - 1).
int stationCount();
double drawnLength();
bool stationFrame(int station, StationFrame& frame);
// The stations' table, as File > Export Table... and --table write it: the
// header line "station,s,kappa,tau,x,y,z,Tx,Ty,Tz,Nx,Ny,Nz,Bx,By,Bz", then a
// row for each station drawn, every number as the double it is
// (text/numbers.h's exactNumber). A row is one line; false for a station
// the last build has not.
extern const char stationTableHeader[];
bool stationTableRow(int station, std::string& row);
// kappa and tau at every station, in order, as the build used them.
const std::vector<double>& stationKappa();
const std::vector<double>& stationTau();
// What the graphs draw: kappa and tau at s = 0, graphStep(), 2 graphStep()
// ... over the drawn length. The build's own values at its stations, or,
// with the accurate integrator, which follows the curve between its
// stations, the functions themselves sampled finely.
const std::vector<double>& graphKappa();
const std::vector<double>& graphTau();
double graphStep();

// --- s*, the frame, growing --------------------------------------------------

// The current point, a station; moving it redraws what shows it.
int currentStation();
void setCurrentStation(int station);
void stepCurrentStation(int stations);
// Whether the main window shows the frame's arrows: View > Show Frame
// checked. Opening the graphs checks it; closing them unchecks it again
// unless it was checked before or the user chose it since.
bool frameShown();
void showFrameWithGraphs(HWND mainWindow, bool open);
// Grow Along the Curve: the ribbon is drawn from s = 0 to s* only, s*
// advancing over the whole length in growSeconds while the view tumbles.
void startGrowing();
void stopGrowing();
// The frame step's part: advance s* by dt seconds.
void advanceGrowth(HWND mainWindow, double dt);
// Whether s* is growing now: growing and not paused.
bool growthMoving();
// Space: while growing, pauses what moves (the growth, the tumbling with
// it) or resumes what was paused; otherwise starts or stops the tumbling.
void pauseOrResume(HWND mainWindow);
// How many stations the frame draws of `steps`.
int drawnStations(int steps);
// The station nearest s along the last build (0 before one).
int stationNearest(double s);
// s* to the station nearest s: now when a build is there and none is
// pending, else after the next build.
void putCurrentStationAt(double s);

// While one lives, the frame's arrows show at `station` whatever the window
// shows: the frames of the growing ribbon carry the frame at their end.
// The window's own s* and Show Frame are back afterwards.
class FrameAtStation {
 public:
  explicit FrameAtStation(int station);
  ~FrameAtStation();
  FrameAtStation(const FrameAtStation&) = delete;
  FrameAtStation& operator=(const FrameAtStation&) = delete;

 private:
  int keptStation_;
  bool keptShowFrame_;
};

// --- the view as the build fitted it ----------------------------------------
void rememberFittedView(const Viewer& fitted);
// View > Reset View: the lens and extent of the last fit, the current type's
// opening orientation (app/build_ribbon.h) where it has one, and the whole
// drawn curve in the window (fitWholeCurve). False before the first build.
bool resetView();

// A fitted view by name, for the lesson's address: "opening-WxH", the view
// a build of this curve opens with, or "reset-WxH", Reset View's fit, each
// made as in a fresh window whose canvas is W x H (the start-up lens and
// orientation, then the type's opening turn where it has one) and then
// brought to the window's own canvas as a resize brings it; shown since in
// a canvas of another size, that size after it ("opening-983x558-541x558").
// In a canvas of the size it was shown in it is that view to the last bit;
// in another, the same fit made for that canvas. Turned since
// ("reset-WxH_X1_X2_..._Z3", the nine numbers of the view's axes), the
// view's eye goes round its target to the axes given.
struct FittedView {
  bool reset = false;
  int width = 0;
  int height = 0;
  int shownWidth = 0;  // 0: the fit's own canvas
  int shownHeight = 0;
  bool turned = false;
  Basis axes;
};
// False unless the text is such a name, each side from 2 to 32767 and each
// of the axes' numbers finite.
bool readFittedView(const std::string& text, FittedView& view);
std::string fittedViewText(const FittedView& view);
// Puts the view named on `viewer` (the ribbon built, s* and the frame as
// they are: Reset View's fit holds the arrows at s*); it is then the
// window's last fit, which the address names again. The window's canvas
// changing size while the view is untouched makes it again for that canvas.
void useFittedView(const FittedView& view);
void fittedViewCanvasChanged();
// The name of the view the window shows, where the last fit, made again by
// name, gives it exactly; empty where it does not (the user turned it).
std::string shownFittedViewText();

// --- the window ---------------------------------------------------------------
extern const char curvatureWindowClass[];
extern const char curvatureWindowCaption[];
LRESULT CALLBACK curvatureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Opens the window (or brings the one open to the top) owned by the main
// window, beside it (placeBeside); `c` opens it or closes the one open.
void openCurvatureWindow(HWND mainWindow);
void toggleCurvatureWindow(HWND mainWindow);
// Where a frame of width x height goes beside the frame `owner` on a
// screen of this size: to its right where the screen has room, else to
// its left, below or above it; where none has room for it whole, made
// smaller (not below smallestGraphsWidth x smallestGraphsHeight) on the
// first of those sides with room for that; else on the side where it
// covers the least of the owner, its top `ownerBand` pixels (caption and
// menu bar) counted ten times. On the screen wherever it fits there.
constexpr int smallestGraphsWidth = 400, smallestGraphsHeight = 280;
RECT placeBeside(const RECT& owner, int width, int height, int screenWidth, int screenHeight,
                 int ownerBand = 0);
void closeCurvatureWindow();
// The curve or s* changed: the graphs are painted again.
void curvatureWindowChanged();

// How large text and lines are drawn in a client area of width x height:
// the display's resolution over 96 dpi, times how much larger than base
// width x base height (at 96 dpi) the area is (from 1 to 3 times), times
// 1.25 for every step of View > Larger Text (less for Smaller Text).
double textScale(int width, int height, int baseWidth, int baseHeight);
// A length of `pixels` at 96 dpi in the default size, scaled so; at least 1.
int scaled(double scale, double pixels);

// Where the graphs go in a client area of this size, and the pixel of a
// value: for tests and the mouse.
struct GraphLayout {
  int left = 0, top = 0, right = 0, bottom = 0;  // the plot, inclusive
  double sMax = 1.0;
  double low = -1.0, high = 1.0;  // values at bottom and top
  int xOf(double s) const;
  int yOf(double value) const;
  double sAt(int x) const;
};
GraphLayout graphLayout(int width, int height);
// What the window paints into a client area of this size.
void paintCurvatureGraphs(HDC dc, int width, int height);
// The same painting as an SVG drawing: every line, graph and text as the
// window draws it, in its coordinates. `dc` (any DC) gives the font's
// measures; what is painted on it is of no use.
std::string curvatureGraphsSvg(HDC dc, int width, int height);
// The colours of the graphs and of the cursor, and of the arrows T, N, B.
extern const COLORREF kappaGraphColour;
extern const COLORREF tauGraphColour;
extern const COLORREF cursorLineColour;
extern const COLORREF frameArrowColours[3];

// A curve given as r(t), drawn over the panels on the ribbon built from it
// (app/given_curve.cpp); nothing for any other curve.
void drawGivenCurve(HDC memoryDC, const Viewer& viewer);
extern const COLORREF givenCurveColour;

// The arrows of the frame at s*, drawn over the panels into the Canvas's
// memory DC with the same view.
void drawFrameArrows(HDC memoryDC, const Viewer& viewer);
// The window points of the frame's arrows at a station: the point and the
// tips of T, N and B; false when they cannot be projected.
bool frameArrowPoints(const Viewer& viewer, int station, POINT points[4]);
// The arrows' length in world units.
double frameArrowLength(const Viewer& viewer);
// The same arrows, their letters and the point as SVG elements in window
// coordinates; empty when the window shows none.
std::string frameArrowsSvg(const Viewer& viewer);

// --- the osculating circle at s* (osculating_circle.cpp) ---------------------
// View > Osculating Circle: the circle of radius 1/|kappa| about
// P + N / kappa in the plane of T and N, drawn (with that plane as a faint
// hatch) by drawFrameArrows before the arrows, wherever they are drawn.
struct OsculatingCircle {
  Vector3 point, T, N;  // s* and its frame
  double kappa = 0.0;
  Vector3 centre;
  double radius = 0.0;
};
// The circle at a station; false where there is none (kappa = 0, or not a
// finite number) or no such station.
bool osculatingCircleAt(int station, OsculatingCircle& circle);
// The circle's point `angle` radians on from s*, in T's direction.
Vector3 osculatingPoint(const OsculatingCircle& circle, double angle);
// The readout's line: "radius 1/kappa = ..." or "no circle: kappa = 0".
std::string osculatingRadiusText(const StationFrame& frame);
void drawOsculatingCircle(HDC memoryDC, const Viewer& viewer);
void toggleOsculatingCircle(HWND mainWindow);
extern const COLORREF osculatingCircleColour;
extern const COLORREF osculatingPlaneColour;

// The keys and commands of the lesson view, for the command tables.
void toggleShowFrame(HWND mainWindow);
void toggleGrowing(HWND mainWindow);
