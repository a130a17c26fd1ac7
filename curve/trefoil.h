#pragma once

// The Trefoil Knot type's samples of its curvature and torsion, compiled in
// (curve/trefoil_samples.h, made by scripts/make-trefoil-samples) and read
// like a file's samples: linear between two samples.

#include "curve/curve_samples.h"

// All the samples, s = i L / N for i = 0 .. N (L the knot's length, the last
// sample the first again), unfolded from the shipped sixth at the first call.
const CurveSamples& trefoilSamples();
