#include "ribbon/ribbon.h"
