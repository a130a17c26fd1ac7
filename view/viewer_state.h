#pragma once

// The Viewer's whole view as one line of text, to hand a view from the window
// to spirelle-render exactly: the target, the eye, the three axes, the
// distance, the extent, the two half-sizes, the field of view and the focal
// length, 21 numbers separated by commas, each with all the digits that read
// back to the same double, in any locale. What depends on the window (its size,
// its centre and scales) is not part of it.

#include <string>

#include "view/viewer.h"

std::string viewerStateText(const Viewer& viewer);

// Sets those fields of `viewer` from such a text. False, with `problem`
// saying what is wrong and `viewer` unchanged, unless the text is exactly 21
// finite numbers.
bool readViewerState(const std::string& text, Viewer& viewer, std::string& problem);
