#pragma once

// spirelle-render's pictures for slides made from bytes, for the slides
// fuzzer and the test that replays its corpus: every format at sizes up to
// the largest window, within a memory bound; a size past what a format holds
// is refused before anything is drawn, no temporary is left, and a run that
// said 0 wrote a whole file. Any other end aborts.

#include <cstddef>
#include <cstdint>

namespace fuzzing {

void playSlides(const std::uint8_t* data, std::size_t size);

}  // namespace fuzzing
