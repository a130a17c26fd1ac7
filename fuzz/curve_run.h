#pragma once

// Whole spirelle-render runs of the user's own curves, for the curve fuzzer
// and the test that replays its corpus: the input's text becomes the
// formulas (--kappa, --tau), a sample file (--curve) or a view (--view), with
// every output and a report. The run must end with 0, 1 or 2, a 0 with every
// file whole, and anything else with none of them made.

#include <cstddef>
#include <cstdint>

namespace fuzzing {

void playCurveRun(const std::uint8_t* data, std::size_t size);

}  // namespace fuzzing
