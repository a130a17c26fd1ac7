#include "curve/random_walk.h"
