#pragma once

#include "math/vector3.h"
#include "view/viewer.h"

// Program-wide state shared by the window, the commands and the frame step.
// It lives for the whole run and is touched only on the window's thread.

// The camera, constructed with base extent 4.0 before the entry point runs.
extern Viewer viewer;
// The light direction in world coordinates: (0, 1, 0) or (0, -1, 0).
extern Vector3 light;
// The curve changed: rebuild the ribbon before the next frame.
extern bool rebuildPending;
// The view changed: draw a frame.
extern bool redrawPending;
// The view turns a little at every frame step.
extern bool tumbling;
// Radians per second the view turns about the world's vertical axis while
// tumbling.
constexpr double tumbleRate = 0.78539816325;

// All of the above back to their values at start-up.
void resetProgramState();
