// The vector operations are inline in the header; this unit only makes sure
// that the header stands on its own.
#include "math/vector3.h"
