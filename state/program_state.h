#pragma once

// The program's state: a few records, each for one concern, together a
// ProgramState. The running program owns one in its context
// (app/program_context.h), touched only on the window's thread.
//
// The curve itself (curveParams, the random walks and the generator, the
// user's formulas or samples) is curve/'s record, CurveState, read by the
// curve functions there (curve/curve_state.h, bindCurveState).
//
// Layers: math/, view/, curve/ and ribbon/ include nothing of this; they
// return what they made and the callers here and above store it.

#include <cstdint>
#include <string>

#include "curve/curve_params.h"
#include "curve/curve_state.h"
#include "curve/random_walk.h"
#include "math/vector3.h"
#include "view/viewer.h"

class Canvas;

// The camera and the light.
struct ViewState {
  // The camera, constructed with base extent 4.0 before the entry point runs.
  Viewer viewer{4.0};
  // The light direction in world coordinates: (0, 1, 0) or (0, -1, 0).
  Vector3 light{0.0, 1.0, 0.0};
  // A type was just chosen: the next build turns the view to the type's
  // opening view (curve/curve_catalogue.h), if it has one.
  bool openingViewPending = false;
};

// Radians per second the view turns about the world's vertical axis while
// tumbling.
constexpr double tumbleRate = 0.78539816325;

// What the next frame step must do; cleared by the frame step only.
struct FrameFlags {
  bool rebuildPending = true;  // the curve changed: rebuild the ribbon first
  bool redrawPending = false;  // the view changed: draw a frame
  bool tumbling = true;        // the view turns a little at every frame step
};

// markedType's values for Types > Custom... and Types > Parametric r(t)...
constexpr int customTypeMark = -1, parametricTypeMark = -2;

// The main window's own values: its Canvas, its scroll ranges and the state
// of its commands.
struct WindowState {
  // The main window's Canvas: made at WM_CREATE, released at WM_DESTROY,
  // null before and after (and when it could not be allocated).
  Canvas* canvas = nullptr;
  // Full ranges of the two scroll bars, fixed at WM_CREATE from the screen.
  int hScrollRange = 0;
  int vScrollRange = 0;
  // The Types item bearing the check mark: a type's (its row of the
  // catalogue, curve/curve_catalogue.h; Pseudobaseball's at start), or
  // customTypeMark or parametricTypeMark for the two dialogs' items. Then
  // the Light on Top mark, and the pan positions of the scroll bars.
  int markedType = 0;
  bool lightOnTop = true;
  std::int16_t hScrollPos = 0;
  std::int16_t vScrollPos = 0;
  // A drag with the middle button: whether one is under way, and where the
  // pointer was when the view last turned for it (client coordinates).
  bool middleDragging = false;
  int middleDragX = 0;
  int middleDragY = 0;
  // View > Dark Background: the Canvas and the graphs black with light
  // outlines and text.
  bool darkBackground = false;
  // View > Full Screen: whether the window covers the screen, and its frame
  // and style before, to go back to.
  bool fullScreen = false;
  // View > Larger Text and Smaller Text: steps of 1.25 times from the size
  // the display and the window give (app/lesson.h, textScale).
  int textStep = 0;
  int savedLeft = 0, savedTop = 0, savedRight = 0, savedBottom = 0;
  std::int32_t savedStyle = 0;
  // The shading the Canvas has now: 0 fast, 1 pretty (as the Canvas starts).
  std::uint8_t shadingMode = 1;
  // The generator as it was just before the current ribbon was built: what
  // a Random ribbon needs to be built again the same.
  RandomGenerator generatorAtLastBuild;
  // Raised by File > Copy View as Command: the frame step copies the command
  // once the frame it describes is drawn.
  bool viewCommandPending = false;
  // Where the curve is not a finite number: the warning last shown for it
  // (empty while the curve is defined everywhere), and the stations drawn,
  // those before the first undefined one (all of them: 0).
  std::string undefinedWarning;
  int definedStations = 0;
};

// The lesson view (app/lesson.h): the point s*, the frame's arrows, the
// growing ribbon, and the view as the last build fitted it.
struct LessonState {
  int currentStation = 0;   // s*, a station of the last build
  bool showFrame = false;   // View > Show Frame
  bool frameByGraphs = false; // Show Frame turned on by opening the graphs
  bool osculatingCircle = false;  // View > Osculating Circle
  bool growing = false;     // View > Grow Along the Curve
  double growSeconds = 8.0; // its time over the whole length (--grow-time)
  double growTime = 0.0;    // how far it has come, in seconds
  double pendingAt = -1.0;     // s* asked for before the build, or -1
  bool growthPaused = false;   // Space stopped it where it is
  bool pausedTumbling = false; // and the tumbling with it
  bool haveFittedView = false;
  Vector3 fittedTarget{0.0, 0.0, 0.0};
  double fittedExtent = 0.0;
  double fittedFieldOfView = 0.0;
  // The canvas that fit was made in, and whether Reset View made it (else
  // the build did).
  int fittedWidth = 0;
  int fittedHeight = 0;
  bool fittedByReset = false;
};

// The records together: the scene (the curve, the view, the lesson), the
// frame flags and the window's own values. The program's context
// (app/program_context.h) is made of them; a fresh one is the state at
// start-up.
struct ProgramState {
  CurveState curve;
  ViewState view;
  FrameFlags frame;
  WindowState window;
  LessonState lesson;
};

// The curve changes that the frame step must hear of: each changes the
// curve (curve/) and raises rebuildPending.
//
// Installs the type's functions and its steps, stepSize and width presets
// (its row of the catalogue, curve/curve_catalogue.h), keeps both
// multipliers, and the integrator the type opens with (the gallery's the
// accurate one); the next build opens the type's view.
void applyCurveType(ProgramState& state, CurveType type);
// Both multipliers back to 1.0.
void resetMultipliers(ProgramState& state);
