#pragma once

// Times whole frames (clear, Panels, copy to the window) of one scene, the
// view turning a little before each as it does while tumbling.

#include "render/canvas.h"

struct FrameTimes {
  double medianMs = 0;
  double minMs = 0;
  double maxMs = 0;
  int frames = 0;
};

// Draws `frames` frames of the current ribbon (`steps` stations) with the
// program's viewer and light. `frames` must be at least 1.
FrameTimes timeFrames(Canvas& canvas, int steps, int frames);
