#include "state/program_state.h"

// Defined together, in this order, so that the viewer is constructed before
// the light is set.
Viewer viewer(4.0);
Vector3 light(0.0, 1.0, 0.0);

bool rebuildPending = true;
bool redrawPending = false;
bool tumbling = true;
