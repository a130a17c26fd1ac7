#include "curve/curve_params.h"
