#include "state/program_state.h"

// Defined together, in this order: the viewer first, then the light. The
// light is a constant and is ready even before the viewer's constructor runs;
// nothing depends on which comes first.
Viewer viewer(4.0);
Vector3 light(0.0, 1.0, 0.0);

bool rebuildPending = true;
bool redrawPending = false;
bool tumbling = true;
