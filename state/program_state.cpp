#include "state/program_state.h"

namespace {

// The values at start-up.
constexpr double baseExtent = 4.0;
constexpr double lightX = 0.0, lightY = 1.0, lightZ = 0.0;
constexpr bool rebuildAtStart = true;
constexpr bool redrawAtStart = false;
constexpr bool tumblingAtStart = true;

}  // namespace

// Defined together, in this order: the viewer first, then the light. The
// light is a constant and is ready even before the viewer's constructor runs;
// nothing depends on which comes first.
Viewer viewer(baseExtent);
Vector3 light(lightX, lightY, lightZ);

bool rebuildPending = rebuildAtStart;
bool redrawPending = redrawAtStart;
bool tumbling = tumblingAtStart;

void resetProgramState() {
  viewer = Viewer(baseExtent);
  light = Vector3(lightX, lightY, lightZ);
  rebuildPending = rebuildAtStart;
  redrawPending = redrawAtStart;
  tumbling = tumblingAtStart;
}
