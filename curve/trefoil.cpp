#include "curve/trefoil.h"

#include <vector>

#include "curve/trefoil_samples.h"

static_assert(trefoilIntervals % 6 == 0, "the samples are of a sixth of the knot");

namespace {

constexpr int sixth = trefoilIntervals / 6;

// The shipped sixth's values: whole units, summed up twice from the second
// differences (exactly, in integers), then divided.
std::vector<double> sixthOf(const long long (&start)[2], const short (&differences)[sixth - 1]) {
  std::vector<double> values(sixth + 1);
  long long previous = start[0], current = start[1];
  values[0] = static_cast<double>(previous) / trefoilUnit;
  values[1] = static_cast<double>(current) / trefoilUnit;
  for (int i = 0; i + 2 <= sixth; ++i) {
    const long long next = 2 * current - previous + differences[i];
    values[i + 2] = static_cast<double>(next) / trefoilUnit;
    previous = current;
    current = next;
  }
  return values;
}

}  // namespace

// The knot turns into itself by a third of a turn about its axis and by a
// half turn that runs it backwards, so kappa and tau repeat after a third of
// its length and are even about s = 0: sample i repeats sample j of the
// first sixth, j = i mod N/3 mirrored about N/6.
const CurveSamples& trefoilSamples() {
  static const CurveSamples samples = [] {
    constexpr int third = trefoilIntervals / 3;
    const std::vector<double> kappa = sixthOf(trefoilKappaStart, trefoilKappaDifferences);
    const std::vector<double> tau = sixthOf(trefoilTauStart, trefoilTauDifferences);
    CurveSamples made;
    made.s.reserve(trefoilIntervals + 1);
    made.kappa.reserve(trefoilIntervals + 1);
    made.tau.reserve(trefoilIntervals + 1);
    for (int i = 0; i <= trefoilIntervals; ++i) {
      int j = i % third;
      if (j > sixth) j = third - j;
      made.s.push_back(trefoilLength * i / trefoilIntervals);
      made.kappa.push_back(kappa[static_cast<std::size_t>(j)]);
      made.tau.push_back(tau[static_cast<std::size_t>(j)]);
    }
    return made;
  }();
  return samples;
}
