#pragma once

// Whole spirelle-render runs made from bytes, for the file fuzzer and the
// test that replays its corpus: a command line of small sizes with outputs
// into a scratch folder (some that must fail: missing folders, a folder, a
// full device, two names for one file, an existing file), sometimes a
// planned failure of one step of writing. After each run every target is
// either its old self (or still absent) or a complete new file, and the exit
// status says which; any other end aborts.

#include <cstddef>
#include <cstdint>

namespace fuzzing {

void playRenderRun(const std::uint8_t* data, std::size_t size);

}  // namespace fuzzing
