#include "timing/frame_timer.h"
