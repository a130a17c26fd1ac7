#pragma once

// spirelle-render's option parser on a command line made from bytes (its
// arguments separated by NUL bytes), for the option fuzzer and the test that
// replays its corpus: it must answer 0 or 2 and draw or write nothing; any
// other answer aborts.

#include <cstddef>
#include <cstdint>

namespace fuzzing {

void playRenderOptions(const std::uint8_t* data, std::size_t size);

}  // namespace fuzzing
