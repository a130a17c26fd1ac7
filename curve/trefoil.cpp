#include "curve/trefoil.h"

#include "curve/trefoil_samples.h"

static_assert(trefoilIntervals % 6 == 0, "the samples are of a sixth of the knot");

// The knot turns into itself by a third of a turn about its axis and by a
// half turn that runs it backwards, so kappa and tau repeat after a third of
// its length and are even about s = 0: sample i repeats sample j of the
// first sixth, j = i mod N/3 mirrored about N/6.
const CurveSamples& trefoilSamples() {
  static const CurveSamples samples = [] {
    constexpr int third = trefoilIntervals / 3;
    constexpr int sixth = trefoilIntervals / 6;
    CurveSamples made;
    made.s.reserve(trefoilIntervals + 1);
    made.kappa.reserve(trefoilIntervals + 1);
    made.tau.reserve(trefoilIntervals + 1);
    for (int i = 0; i <= trefoilIntervals; ++i) {
      int j = i % third;
      if (j > sixth) j = third - j;
      made.s.push_back(trefoilLength * i / trefoilIntervals);
      made.kappa.push_back(trefoilKappaSixth[j]);
      made.tau.push_back(trefoilTauSixth[j]);
    }
    return made;
  }();
  return samples;
}
