#pragma once

// A mistake the browser page found in its address before the program reads
// it (a control character in a value, "kappa: the value holds a control
// character (U+0000)"): shown in place of the options' own check, which is
// then not made. Empty elsewhere.

#include <string>

extern std::string addressProblem;
