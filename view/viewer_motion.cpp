#include "view/viewer.h"
